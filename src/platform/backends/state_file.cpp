/*
 * Keeps one small text file in the user's state directory. The constructor settles the directory
 * and the name; if either is unusable, dir_ stays empty and both Read and Write stop at
 * OpenDirectory. That method checks the directory through its open descriptor, and every later
 * file call names the file relative to this descriptor, so the directory checked is the one used.
 * Write fills a temporary file there and renames it over the real name.
 */
#include "platform/backends/state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace backends {

namespace {

constexpr std::size_t kMaxStateBytes = 4096;

// No slash passes, so the name cannot lead out of the directory. Refusing a leading dot rules out
// "." and ".." and keeps the name apart from Write's temporary files, which start with one.
bool PlainName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string StateHome() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return state;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state";
    return {};
}

// mkdir -p with mode 0700 for the directories it makes.
void MakeDirectories(const std::string& path) {
    // The search starts at 1 to skip the root's slash: "/a/b" makes "/a", then find gives npos and
    // substr yields the whole path as the last step. Failures are not reported here; the open in
    // OpenDirectory then fails.
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
        if (at == std::string::npos) return;
    }
}

bool Mine(const struct stat& st) {
    return st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Closes now; false when closing reported a failure.
    bool Close() {
        const int fd = fd_;
        // Forgotten before closing, so the destructor cannot close the same number again after it
        // has been given to another file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, otherwise a write that makes no progress would loop forever.
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

StateFile::StateFile(const std::string& name) {
    if (!PlainName(name)) return;
    const std::string home = StateHome();
    if (home.empty()) return;
    dir_ = home + "/volink";
    name_ = name;
}

int StateFile::OpenDirectory(bool create) const {
    if (dir_.empty()) return -1;
    if (create) MakeDirectories(dir_);
    const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !Mine(st)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<std::string> StateFile::Read() const {
    const Fd dir(OpenDirectory(false));
    if (dir.Get() < 0) return std::nullopt;
    // O_NONBLOCK keeps the open from hanging on a pipe without a writer; the regular-file check
    // below then refuses it.
    const Fd file(::openat(dir.Get(), name_.c_str(),
                           O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.Get() < 0) return std::nullopt;
    struct stat st;
    if (::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return std::nullopt;
    std::string text(kMaxStateBytes, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(file.Get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return text;
}

bool StateFile::Write(std::string_view text) const {
    const Fd dir(OpenDirectory(true));
    if (dir.Get() < 0) return false;
    static std::atomic<unsigned> serial{0};
    const std::string temp =
        "." + name_ + "." + std::to_string(::getpid()) + "." + std::to_string(serial.fetch_add(1));
    Fd file(::openat(dir.Get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     0600));
    if (file.Get() < 0) return false;
    // The data must be on disk before the rename, or a crash could leave the real name on an
    // incomplete file.
    const bool written = WriteAll(file.Get(), text) && ::fsync(file.Get()) == 0 && file.Close();
    if (!written || ::renameat(dir.Get(), temp.c_str(), dir.Get(), name_.c_str()) != 0) {
        ::unlinkat(dir.Get(), temp.c_str(), 0);
        return false;
    }
    return true;
}

}  // namespace backends
