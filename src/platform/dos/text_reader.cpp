// Bounded line reading through the DOS names.

#include "platform/dos/text_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/io_error.h"
#include "platform/dos/own_links.h"

namespace dos {

namespace {
constexpr char kEndOfText = '\x1a';
}

TextReader::~TextReader() {
    Close();
}

bool TextReader::Open(const FileSystem& files, std::string_view dosName) {
    Close();
    auto path = files.Resolve(dosName);
    if (!path) return false;
    // Non-blocking so that a pipe cannot hang the open; only ordinary files are read, and
    // only through the user's own links: these files are shown, or written back.
    int fd = OpenThroughOwnLinks(*path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    fd_ = fd;
    name_ = std::string(dosName);
    pos_ = size_ = 0;
    ended_ = false;
    return true;
}

void TextReader::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    pos_ = size_ = 0;
    ended_ = true;
}

// Called once the buffer is used up; it returns with at least one byte or with ended_ set, so Peek
// may index the buffer afterwards.
void TextReader::Fill() {
    pos_ = size_ = 0;
    for (;;) {
        ssize_t n = read(fd_, buffer_, sizeof buffer_);
        if (n > 0) {
            size_ = static_cast<std::size_t>(n);
            return;
        }
        if (n == 0) {
            ended_ = true;
            return;
        }
        if (errno != EINTR) throw IoError(kDiskReadError, name_);
    }
}

int TextReader::Peek() {
    if (ended_ || fd_ < 0) return -1;
    if (pos_ == size_) Fill();
    if (ended_) return -1;
    if (buffer_[pos_] == kEndOfText) {
        // The marker is not consumed; ended_ makes the end last until the next Open, whatever
        // bytes follow.
        ended_ = true;
        return -1;
    }
    // Unsigned, so byte 255 cannot be mistaken for the -1 that means the end.
    return static_cast<unsigned char>(buffer_[pos_]);
}

bool TextReader::AtEnd() {
    return Peek() < 0;
}

bool TextReader::ReadLine(std::size_t maxLength, std::string& line, bool& cut) {
    line.clear();
    cut = false;
    // Separates the end of the text from an empty line, which returns true with an empty text.
    if (Peek() < 0) return false;
    bool pendingCr = false;  // a CR is held back until we know whether LF follows
    for (int c; (c = Peek()) >= 0;) {
        ++pos_;
        if (c == '\n') return true;
        if (pendingCr) {
            // The held CR was not part of a line end, so it is text: "A\r\r\n" gives "A\r".
            if (line.size() < maxLength)
                line += '\r';
            else
                cut = true;
        }
        pendingCr = c == '\r';
        if (pendingCr) continue;
        // Excess characters are consumed but dropped, so the next call starts on the next line.
        // With maxLength 3, "ABCDE" gives "ABC" and sets cut, while "ABC\r\n" is not cut because
        // its CR never reaches the line.
        if (line.size() < maxLength)
            line += static_cast<char>(c);
        else
            cut = true;
    }
    // The text ended right after a CR; it is kept, as SplitLines does.
    if (pendingCr) {
        if (line.size() < maxLength)
            line += '\r';
        else
            cut = true;
    }
    return true;
}

}  // namespace dos
