#pragma once
// Host paths walked so that nobody else's symbolic link can send a read or a write of ours
// somewhere else. In a shared directory every member can plant a link under the name of a
// file the programs write or read; a link is the user's own when the user running the
// program or root owns it (nobody else can have made it), and planted otherwise.
//
// Every walk goes from "/" one component at a time through descriptors, so a link swapped
// in while we walk is seen as what it is: a component is never looked up by its path twice.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace dos {

// An open descriptor, closed with its holder.
class HostFd {
  public:
    HostFd() = default;
    explicit HostFd(int fd) : fd_(fd) {}
    HostFd(HostFd&& other) noexcept : fd_(other.Release()) {}
    HostFd& operator=(HostFd&& other) noexcept;
    HostFd(const HostFd&) = delete;
    HostFd& operator=(const HostFd&) = delete;
    ~HostFd();

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_ = -1;
};

// A name in an opened directory.
struct HostPlace {
    HostFd dir;  // an O_PATH descriptor, good for the *at calls
    std::string leaf;
};

// The directory that holds `path` (absolute, or relative to the current directory),
// opened, and the last component's name. Links in the directory components are followed
// when they are the user's own; a planted one fails with EACCES, too many links with
// ELOOP. With `followLast`, an own link in the last component is followed too (the place is
// then the one the link leads to); without it, the last component is named as it stands,
// a link or not. A last component that does not exist is named all the same.
std::optional<HostPlace> PlaceOf(const std::filesystem::path& path, bool followLast);

// Opens `path` with `flags` (without O_CREAT) through own links only: -1 with errno set
// otherwise, also when the last component is a planted link.
int OpenThroughOwnLinks(const std::filesystem::path& path, int flags);

}  // namespace dos
