// vo2tav: merges a group's point-valued model files into one interval model on
// standard output.

#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/ending_signals.h"
#include "platform/dos/file_system.h"
#include "platform/dos/insufficient_memory.h"
#include "platform/dos/io_error.h"
#include "vo2tav/converter.h"

int main(int argc, char** argv) {
    dos::EndCleanlyOnSignals();  // no half-written report left behind; the old one stays
    if (argc >= 2 && std::string_view(argv[1]) == "--help") {
        const std::string usage = vo2tav::UsageText();
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    try {
        const dos::FileSystem fs;
        vo2tav::Converter converter(fs, stdout, stderr);
        return converter.Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const dos::IoError& error) {
        std::fprintf(stderr, "%s\r\n", error.what());
        return error.Code();
    } catch (const std::bad_alloc&) {
        return dos::ReportInsufficientMemory("vo2tav", "\r\n");
    }
}
