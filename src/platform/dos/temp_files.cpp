#include "platform/dos/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dos/ending_signals.h"

namespace dos {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kMaxLeaf = 180;
constexpr std::size_t kMaxTag = 32;
constexpr int kAttempts = 100;
constexpr int kHostDigits = 8;

// The list a signal handler reads: fixed storage, since a handler may not allocate, and
// slots claimed with atomics, so a handler never reads one half written.
enum SlotState : int { kFree, kChanging, kListed };

struct Slot {
    std::atomic<int> state{kFree};
    pid_t owner = 0;
    int lockFd = -1;  // a second descriptor of the file, so the lock outlives the writer's
    dev_t device = 0;
    ino_t inode = 0;
    char path[PATH_MAX] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr std::size_t kSlots = 64;
std::array<Slot, kSlots> slots;

bool List(const fs::path& temp, int lockFd) {
    const std::string& text = temp.native();
    struct stat st;
    if (text.size() >= PATH_MAX || fstat(lockFd, &st) != 0) return false;
    for (Slot& slot : slots) {
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kChanging)) continue;
        slot.owner = getpid();
        slot.lockFd = lockFd;
        slot.device = st.st_dev;
        slot.inode = st.st_ino;
        std::memcpy(slot.path, text.c_str(), text.size() + 1);
        slot.state.store(kListed);
        return true;
    }
    return false;
}

bool IsListedHere(const struct stat& file) {
    for (const Slot& slot : slots)
        if (slot.state.load() == kListed && slot.owner == getpid() && slot.device == file.st_dev &&
            slot.inode == file.st_ino)
            return true;
    return false;
}

std::uint32_t Fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The host, as well as a name can tell it: the host name and the machine id together, so
// that two machines sharing a directory differ unless both are the same.
const std::string& HostMark() {
    static const std::string mark = [] {
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        std::string id = FirstLine("/etc/machine-id");
        if (id.empty()) id = FirstLine("/var/lib/dbus/machine-id");
        char digits[kHostDigits + 1];
        std::snprintf(digits, sizeof digits, "%08x",
                      static_cast<unsigned>(Fnv1a(std::string(host) + '\n' + id)));
        return std::string(digits);
    }();
    return mark;
}

std::string CleanTag(std::string_view name) {
    std::string tag;
    for (char c : name.substr(0, kMaxTag)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+';
        tag += plain ? c : '_';
    }
    return tag.empty() ? "program" : tag;
}

bool AllDigits(std::string_view s, std::size_t maxLength) {
    if (s.empty() || s.size() > maxLength) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Whether name is one of tag's temporary files made on this host.
bool IsOwnName(std::string_view name, std::string_view tag) {
    if (name.size() < 2 || name[0] != '.') return false;
    auto lastField = [&](std::string_view& rest) -> std::optional<std::string_view> {
        const std::size_t dot = rest.rfind('.');
        if (dot == std::string_view::npos) return std::nullopt;
        std::string_view field = rest.substr(dot + 1);
        rest = rest.substr(0, dot);
        return field;
    };
    std::string_view rest = name.substr(1);
    const auto attempt = lastField(rest);
    const auto host = lastField(rest);
    const auto pid = lastField(rest);
    const auto program = lastField(rest);
    return attempt && host && pid && program && !rest.empty() && AllDigits(*attempt, 2) &&
           *host == HostMark() && AllDigits(*pid, 10) && *program == tag;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether name in dir still is the file open as fd.
bool StillNamed(int dirFd, const char* name, int fd) {
    struct stat byName, byFd;
    return fstatat(dirFd, name, &byName, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &byFd) == 0 &&
           SameFile(byName, byFd);
}

// Directories swept already, by device, inode and birth time (an inode number alone comes
// back for a new directory once the old one is gone); the oldest forgotten first, so a
// program that writes in many directories keeps a bounded list (a second sweep costs only
// time).
class SweptDirectories {
  public:
    // False when dir was swept already or cannot be examined.
    bool Add(const fs::path& dir) {
        struct statx sx {};
        if (statx(AT_FDCWD, dir.c_str(), 0, STATX_TYPE | STATX_INO | STATX_BTIME, &sx) != 0 ||
            !S_ISDIR(sx.stx_mode))
            return false;
        const bool born = (sx.stx_mask & STATX_BTIME) != 0;
        const Key key{sx.stx_dev_major, sx.stx_dev_minor, sx.stx_ino,
                      born ? sx.stx_btime.tv_sec : 0, born ? sx.stx_btime.tv_nsec : 0u};
        for (std::size_t i = 0; i < count_; ++i)
            if (seen_[i] == key) return false;
        seen_[next_] = key;
        next_ = (next_ + 1) % seen_.size();
        if (count_ < seen_.size()) ++count_;
        return true;
    }

  private:
    struct Key {
        std::uint32_t major, minor;
        std::uint64_t inode;
        std::int64_t bornSeconds;
        std::uint32_t bornNanoseconds;
        bool operator==(const Key&) const = default;
    };
    std::array<Key, 64> seen_{};
    std::size_t count_ = 0, next_ = 0;
};

void SweepOnce(const fs::path& dir, std::string_view tag) {
    static SweptDirectories swept;
    if (swept.Add(dir)) SweepStaleTempFiles(dir, tag);
}

// Whether the file named name in dir is a stale temporary file: regular, one link, ours,
// not held by this process, readable, its lock free. Removed then.
bool RemoveIfStale(int dirFd, const std::string& name) {
    struct stat st;
    if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_nlink != 1 || st.st_uid != geteuid())
        return false;
    // Over a network file system a lock of this process's own would not stop its own probe.
    if (IsListedHere(st)) return false;
    const int fd =
        openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened;
    bool removed = false;
    // A shared lock is enough to see the creator's exclusive one, and needs only reading.
    if (fstat(fd, &opened) == 0 && SameFile(opened, st) && flock(fd, LOCK_SH | LOCK_NB) == 0 &&
        StillNamed(dirFd, name.c_str(), fd))
        removed = unlinkat(dirFd, name.c_str(), 0) == 0;
    close(fd);
    return removed;
}

}  // namespace

const std::string& ProgramTag() {
    static const std::string tag = [] {
        std::error_code ec;
        std::string name = fs::read_symlink("/proc/self/exe", ec).filename().string();
        constexpr std::string_view kDeleted = " (deleted)";  // the file was replaced meanwhile
        if (name.ends_with(kDeleted)) name.resize(name.size() - kDeleted.size());
        return CleanTag(name);
    }();
    return tag;
}

int CreateTempFile(const fs::path& target, mode_t mode, fs::path& temp, std::string_view tag) {
    return CreateTempFileAt(AT_FDCWD, target, mode, temp, tag);
}

int CreateTempFileAt(int dirFd, const fs::path& target, mode_t mode, fs::path& temp,
                     std::string_view tag) {
    const std::string program = tag.empty() ? ProgramTag() : CleanTag(tag);
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    SweepOnce(dir, program);
    const std::string leaf = target.filename().string().substr(0, kMaxLeaf);
    const std::string prefix =
        "." + leaf + "." + program + "." + std::to_string(getpid()) + "." + HostMark() + ".";
    // Until the file is listed, a signal waits: it would otherwise find nothing to remove.
    EndingSignalsBlocked blocked;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string name = prefix + std::to_string(attempt);
        temp = dir / name;
        const int fd = openat(dirFd, dirFd == AT_FDCWD ? temp.c_str() : name.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        const char* own = dirFd == AT_FDCWD ? temp.c_str() : name.c_str();
        // A sweep that opened the new file before its lock was taken may hold it or have
        // removed it: take another name. A file system without locks keeps the file
        // unlocked, and a sweep there can never tell it from a dead one's, so it stays.
        const bool taken = flock(fd, LOCK_EX | LOCK_NB) == 0;
        if ((!taken && errno == EWOULDBLOCK) || !StillNamed(dirFd, own, fd)) {
            unlinkat(dirFd, own, 0);
            close(fd);
            continue;
        }
        const int lockFd = fcntl(fd, F_DUPFD_CLOEXEC, 3);
        // Unlisted, the file still works; only a signal cannot remove it.
        if (lockFd >= 0 && !List(temp, lockFd)) close(lockFd);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

void ForgetTempFile(const fs::path& temp) noexcept {
    for (Slot& slot : slots) {
        if (slot.state.load() != kListed || slot.owner != getpid() || temp.native() != slot.path)
            continue;
        int expected = kListed;
        if (!slot.state.compare_exchange_strong(expected, kChanging)) continue;
        if (slot.lockFd >= 0) close(slot.lockFd);
        slot.lockFd = -1;
        slot.path[0] = '\0';
        slot.state.store(kFree);
        return;
    }
}

void RemoveListedTempFiles() noexcept {
    const int savedErrno = errno;
    const pid_t self = getpid();
    for (Slot& slot : slots)
        if (slot.state.load() == kListed && slot.owner == self) unlink(slot.path);
    errno = savedErrno;
}

int SweepStaleTempFiles(const fs::path& dir, std::string_view tag) {
    const std::string program = tag.empty() ? ProgramTag() : CleanTag(tag);
    DIR* listing = opendir(dir.c_str());
    if (!listing) return 0;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing))
        if (IsOwnName(entry->d_name, program)) names.emplace_back(entry->d_name);
    int removed = 0;
    for (const std::string& name : names)
        removed += RemoveIfStale(dirfd(listing), name) ? 1 : 0;
    closedir(listing);
    return removed;
}

}  // namespace dos
