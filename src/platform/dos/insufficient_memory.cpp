#include "platform/dos/insufficient_memory.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dos {

namespace {

// The heap is what ran out, so the line is written straight to the descriptor.
void WriteAll(const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = write(STDERR_FILENO, text, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace

int ReportInsufficientMemory(const char* program, const char* lineEnd) {
    WriteAll(program);
    WriteAll(": insufficient memory");
    WriteAll(lineEnd);
    return kInsufficientMemory;
}

}  // namespace dos
