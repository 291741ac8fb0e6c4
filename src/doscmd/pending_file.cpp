#include "doscmd/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos/temp_files.h"

namespace doscmd {
namespace fs = std::filesystem;
PendingFile::~PendingFile() {
    Discard();
}

void PendingFile::Discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_.empty()) {
        unlink(temp_.c_str());
        dos::ForgetTempFile(temp_);
    }
    temp_.clear();
}

bool PendingFile::Create(const fs::path& target, mode_t createMode) {
    Discard();
    target_ = target;
    struct stat st;
    keepMode_ = stat(target.c_str(), &st) == 0;
    if (keepMode_) {
        if (!S_ISREG(st.st_mode)) return false;
        mode_ = st.st_mode & 07777;
        std::error_code ec;
        if (fs::is_symlink(target, ec)) {
            fs::path real = fs::canonical(target, ec);
            if (!ec) target_ = real;
        }
    }
    // Hidden, so that a directory search never sees it; O_EXCL makes the name ours. The
    // processor's own name in it, whatever the executable is called, so that every doscmd
    // sweeps the ones a dead doscmd left.
    fs::path temp;
    const int fd = dos::CreateTempFile(target_, createMode & 0777, temp, "doscmd");
    if (fd < 0) return false;
    fd_ = fd;
    temp_ = temp;
    if (keepMode_ && fchmod(fd_, mode_) != 0) {
        Discard();
        return false;
    }
    return true;
}

bool PendingFile::Write(std::string_view data) {
    if (fd_ < 0) return false;
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd_, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

off_t PendingFile::Size() const {
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
    return st.st_size;
}

bool PendingFile::Clear() {
    return fd_ >= 0 && ftruncate(fd_, 0) == 0;
}

bool PendingFile::Commit() {
    if (fd_ < 0) return false;
    // A program writing through the temporary file's path wrote into this same file, so
    // syncing this descriptor syncs its output too.
    bool ok = fsync(fd_) == 0;
    ok = close(fd_) == 0 && ok;
    fd_ = -1;
    if (!ok || rename(temp_.c_str(), target_.c_str()) != 0) {
        Discard();
        return false;
    }
    // Only now: a signal before the rename must still find the temporary file to remove.
    dos::ForgetTempFile(temp_);
    temp_.clear();
    int dir = open(target_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);  // best effort: the rename itself has succeeded
        close(dir);
    }
    return true;
}

}  // namespace doscmd
