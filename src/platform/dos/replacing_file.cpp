// Writing a file beside its target and renaming it over the target when complete.

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <cerrno>

#include <cstdio>
#include <utility>

#include "platform/dos/file_system.h"
#include "platform/dos/io_error.h"
#include "platform/dos/own_links.h"
#include "platform/dos/temp_files.h"

namespace dos {
namespace fs = std::filesystem;

namespace {

constexpr size_t kBufferLimit = 64 * 1024;

// A new hidden file beside target, in dir, locked and listed (temp_files.h); the kernel
// applies the umask to 0666.
int CreateTemp(int dir, const fs::path& target, fs::path& temp) {
    return CreateTempFileAt(dir, target, 0666, temp);
}

void SyncDirectory(int dir) {
    int fd = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);  // best effort: the rename itself has succeeded
    close(fd);
}

}  // namespace

ReplacingFile::~ReplacingFile() {
    Discard();
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept {
    *this = std::move(other);
}

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept {
    if (this == &other) return *this;
    Discard();
    target_ = std::move(other.target_);
    temp_ = std::exchange(other.temp_, {});
    fd_ = std::exchange(other.fd_, -1);
    dir_ = std::move(other.dir_);
    name_ = std::move(other.name_);
    buffer_ = std::exchange(other.buffer_, {});
    return *this;
}

void ReplacingFile::Discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_.empty()) {
        unlinkat(dir_.Get(), temp_.filename().c_str(), 0);
        ForgetTempFile(temp_);
    }
    temp_.clear();
    dir_ = HostFd();
    buffer_.clear();
}

void ReplacingFile::Fail() {
    Discard();
    throw IoError(kDiskWriteError, name_);
}

bool ReplacingFile::Open(const FileSystem& fs, std::string_view dosName) {
    Discard();
    name_ = std::string(dosName);
    // DOS cannot create a name with a wildcard; on the host it would be a file no search
    // can name.
    if (HasWildcards(dosName)) return false;
    auto target = fs.ResolveForCreate(dosName);
    if (!target || target->filename().string().size() > NAME_MAX) return false;
    // The directory is reached through the user's own links only, and everything below
    // happens in that one directory, whatever its path comes to name meanwhile.
    std::optional<HostPlace> place = PlaceOf(*target, false);
    if (!place) return false;
    // The name itself is never followed: a link there is replaced like a file, and what it
    // points to is never opened, not even for its permission bits.
    struct stat st;
    const bool exists =
        fstatat(place->dir.Get(), place->leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return false;
    const bool keepMode = exists && S_ISREG(st.st_mode);
    dir_ = std::move(place->dir);
    int fd = CreateTemp(dir_.Get(), *target, temp_);
    if (fd < 0) {
        temp_.clear();
        dir_ = HostFd();
        return false;
    }
    fd_ = fd;
    target_ = *target;
    if (keepMode && fchmod(fd_, st.st_mode & 0777) != 0) {
        Discard();
        return false;
    }
    return true;
}

void ReplacingFile::Write(std::string_view text) {
    if (fd_ < 0) throw IoError(kFileNotOpen, name_);
    buffer_.append(text);
    if (buffer_.size() >= kBufferLimit) Flush();
}

void ReplacingFile::WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
}

void ReplacingFile::Flush() {
    size_t done = 0;
    while (done < buffer_.size()) {
        ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            Fail();
        }
    }
    buffer_.clear();
}

void ReplacingFile::Commit() {
    if (fd_ < 0) throw IoError(kFileNotOpen, name_);
    Flush();
    if (fsync(fd_) != 0) Fail();
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) Fail();
    // Over the name as it stands: a link there is replaced, never followed.
    if (renameat(dir_.Get(), temp_.filename().c_str(), dir_.Get(), target_.filename().c_str()) != 0)
        Fail();
    ForgetTempFile(temp_);  // only now: the lock guards the file until it has its name
    temp_.clear();
    SyncDirectory(dir_.Get());
    dir_ = HostFd();
}

}  // namespace dos
