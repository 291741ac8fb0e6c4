#include "doscmd/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos/own_links.h"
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
        unlinkat(dir_.Get(), temp_.filename().c_str(), 0);
        dos::ForgetTempFile(temp_);
    }
    temp_.clear();
    dir_ = dos::HostFd();
}

bool PendingFile::Create(const fs::path& target, mode_t createMode) {
    Discard();
    target_ = target;
    // The directory is reached through the user's own links only; the name itself is never
    // followed: a link there is replaced, and what it points to is never looked at.
    std::optional<dos::HostPlace> place = dos::PlaceOf(target, false);
    if (!place) return false;
    struct stat st;
    const bool exists =
        fstatat(place->dir.Get(), place->leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return false;
    keepMode_ = exists && S_ISREG(st.st_mode);
    if (keepMode_) mode_ = st.st_mode & 07777;
    dir_ = std::move(place->dir);
    // Hidden, so that a directory search never sees it; O_EXCL makes the name ours. The
    // processor's own name in it, whatever the executable is called, so that every doscmd
    // sweeps the ones a dead doscmd left.
    fs::path temp;
    const int fd = dos::CreateTempFileAt(dir_.Get(), target_, createMode & 0777, temp, "doscmd");
    if (fd < 0) {
        dir_ = dos::HostFd();
        return false;
    }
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
    // Over the name as it stands: a link there is replaced, never followed.
    if (!ok || renameat(dir_.Get(), temp_.filename().c_str(), dir_.Get(),
                        target_.filename().c_str()) != 0) {
        Discard();
        return false;
    }
    // Only now: a signal before the rename must still find the temporary file to remove.
    dos::ForgetTempFile(temp_);
    temp_.clear();
    int dir = openat(dir_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);  // best effort: the rename itself has succeeded
        close(dir);
    }
    dir_ = dos::HostFd();
    return true;
}

}  // namespace doscmd
