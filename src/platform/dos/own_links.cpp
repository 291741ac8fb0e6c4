// Walking host paths through the user's own links only.

#include "platform/dos/own_links.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

namespace dos {

HostFd& HostFd::operator=(HostFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

HostFd::~HostFd() {
    if (fd_ >= 0) close(fd_);
}

namespace {

// As the kernel counts links in one lookup.
constexpr int kMaxLinks = 40;

bool IsOwn(const struct stat& link) {
    return link.st_uid == 0 || link.st_uid == geteuid();
}

std::vector<std::string> Components(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

bool ReadLink(int linkFd, std::string& target) {
    char buffer[PATH_MAX];
    const ssize_t n = readlinkat(linkFd, "", buffer, sizeof buffer);
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) == sizeof buffer) {
        errno = ENAMETOOLONG;
        return false;
    }
    target.assign(buffer, static_cast<std::size_t>(n));
    return true;
}

// `path` from `start` (a directory descriptor; "/" for an absolute path), `links` counting
// the links followed in the whole lookup.
std::optional<HostPlace> Walk(int start, std::string_view path, bool followLast, int& links) {
    HostFd dir(!path.empty() && path.front() == '/'
                   ? open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                   : openat(start, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return std::nullopt;
    const std::vector<std::string> parts = Components(path);
    if (parts.empty()) return HostPlace{std::move(dir), "."};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const bool last = i + 1 == parts.size();
        if (last && !followLast) return HostPlace{std::move(dir), part};
        // O_PATH with O_NOFOLLOW opens a link itself, so what is looked at is what is used.
        HostFd next(openat(dir.Get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            if (last && errno == ENOENT) return HostPlace{std::move(dir), part};
            return std::nullopt;
        }
        struct stat st;
        if (fstat(next.Get(), &st) != 0) return std::nullopt;
        if (S_ISLNK(st.st_mode)) {
            if (!IsOwn(st)) {
                errno = EACCES;
                return std::nullopt;
            }
            if (++links > kMaxLinks) {
                errno = ELOOP;
                return std::nullopt;
            }
            std::string target;
            if (!ReadLink(next.Get(), target)) return std::nullopt;
            std::optional<HostPlace> reached = Walk(dir.Get(), target, true, links);
            if (!reached || last) return reached;
            next = HostFd(openat(reached->dir.Get(), reached->leaf.c_str(),
                                 O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!next) return std::nullopt;
        } else if (last) {
            return HostPlace{std::move(dir), part};
        } else if (!S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            return std::nullopt;
        }
        dir = std::move(next);
    }
    return std::nullopt;  // not reached: the last part returns
}

}  // namespace

std::optional<HostPlace> PlaceOf(const std::filesystem::path& path, bool followLast) {
    int links = 0;
    return Walk(AT_FDCWD, path.native(), followLast, links);
}

int OpenThroughOwnLinks(const std::filesystem::path& path, int flags) {
    std::optional<HostPlace> place = PlaceOf(path, true);
    if (!place) return -1;
    // The last component was no link when the walk looked; should it be one now, it was
    // swapped in since, and the open fails.
    return openat(place->dir.Get(), place->leaf.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace dos
