// Reading whole files, or piece by piece, and splitting text into lines.

#include "platform/dos/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/dos/file_system.h"
#include "platform/dos/io_error.h"
#include "platform/dos/own_links.h"

namespace dos {

FileReader::~FileReader() {
    Close();
}

bool FileReader::Open(const FileSystem& files, std::string_view dosName, FileSystem::Links links) {
    Close();
    auto path = files.Resolve(dosName);
    if (!path) return false;
    // Non-blocking so that opening a pipe cannot hang; only ordinary files are read.
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    int fd = links == FileSystem::Links::kOwnOnly ? OpenThroughOwnLinks(*path, kFlags)
                                                  : open(path->c_str(), kFlags);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    fd_ = fd;
    name_ = std::string(dosName);
    return true;
}

void FileReader::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

std::size_t FileReader::Read(char* buffer, std::size_t size) {
    if (fd_ < 0) return 0;
    for (;;) {
        const ssize_t n = read(fd_, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw IoError(kDiskReadError, name_);
    }
}

std::uint64_t FileReader::SkipHole() {
    if (fd_ < 0) return 0;
    const off_t here = lseek(fd_, 0, SEEK_CUR);
    if (here < 0) return 0;
    off_t data = lseek(fd_, here, SEEK_DATA);
    if (data < 0) {
        // ENXIO: no data from here on, the rest is a hole or nothing. Any other error: the
        // host cannot tell, and the bytes are read as they come.
        if (errno != ENXIO) {
            lseek(fd_, here, SEEK_SET);
            return 0;
        }
        data = lseek(fd_, 0, SEEK_END);
        if (data < here) {
            lseek(fd_, here, SEEK_SET);
            return 0;
        }
    }
    return static_cast<std::uint64_t>(data - here);
}

std::optional<std::string> FileSystem::ReadFile(std::string_view dosName, Links links) const {
    FileReader reader;
    if (!reader.Open(*this, dosName, links)) return std::nullopt;
    // Grown as the bytes come, never sized by what the file claims: a sparse or growing
    // file must not have its claimed size reserved before a byte is read.
    std::string content;
    char chunk[65536];
    while (const std::size_t n = reader.Read(chunk, sizeof chunk))
        content.append(chunk, n);
    return content;
}

std::vector<std::string> SplitLines(std::string_view text) {
    if (auto eof = text.find('\x1a'); eof != std::string_view::npos) text = text.substr(0, eof);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // A last line without LF still counts, and a CR at its end stays: "A\r\nB\r" gives "A"
            // and "B\r". A final LF opens no further line.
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
