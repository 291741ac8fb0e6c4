#include "doscmd/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dos/own_links.h"

namespace doscmd {
namespace fs = std::filesystem;
namespace {

// Static: a signal handler can reach no program object, and may not allocate to read a path.
char currentTemporary[4096];
volatile std::sig_atomic_t haveCurrentTemporary = 0;

void Publish(const fs::path& temp) {
    haveCurrentTemporary = 0;
    const std::string& text = temp.native();
    if (text.size() >= sizeof currentTemporary) return;  // cannot be cleaned up on a signal
    std::memcpy(currentTemporary, text.c_str(), text.size() + 1);
    haveCurrentTemporary = 1;
}

void Unpublish(const fs::path& temp) {
    if (haveCurrentTemporary && temp.native() == currentTemporary) haveCurrentTemporary = 0;
}

}  // namespace

void PendingFile::RemoveCurrentTemporary() noexcept {
    if (haveCurrentTemporary) unlink(currentTemporary);
    haveCurrentTemporary = 0;
}

PendingFile::~PendingFile() {
    Discard();
}

void PendingFile::Discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_.empty()) {
        unlinkat(dir_.Get(), temp_.filename().c_str(), 0);
        Unpublish(temp_);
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
    // Hidden, so that a directory search never sees it; O_EXCL makes the name ours.
    const std::string leaf = target_.filename().string().substr(0, 200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".doscmd.%ld.%d", static_cast<long>(getpid()),
                      attempt);
        fs::path temp = target_.parent_path() / ("." + leaf + suffix);
        int fd = openat(dir_.Get(), temp.filename().c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode & 0777);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = temp;
            Publish(temp_);
            if (keepMode_ && fchmod(fd_, mode_) != 0) {
                Discard();
                return false;
            }
            return true;
        }
        if (errno != EEXIST) break;
    }
    dir_ = dos::HostFd();
    return false;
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
    Unpublish(temp_);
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
