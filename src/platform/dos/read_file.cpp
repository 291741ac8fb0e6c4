// Reading whole files and splitting text into lines.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/dos/file_system.h"
#include "platform/dos/io_error.h"
#include "platform/dos/own_links.h"

namespace dos {

std::optional<std::string> FileSystem::ReadFile(std::string_view dosName, Links links) const {
    auto path = Resolve(dosName);
    if (!path) return std::nullopt;
    // Non-blocking so that opening a pipe cannot hang; only ordinary files are read.
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    int fd =
        links == Links::kOwnOnly ? OpenThroughOwnLinks(*path, kFlags) : open(path->c_str(), kFlags);
    if (fd < 0) return std::nullopt;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n > 0) {
            content.append(chunk, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            close(fd);
            throw IoError(kDiskReadError, std::string(dosName));
        }
    }
    close(fd);
    return content;
}

std::vector<std::string> SplitLines(std::string_view text) {
    if (auto eof = text.find('\x1a'); eof != std::string_view::npos) text = text.substr(0, eof);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        size_t stop = (end > start && text[end - 1] == '\r') ? end - 1 : end;
        lines.emplace_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace dos
