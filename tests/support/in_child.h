#pragma once
// Runs part of a test in a forked child, for what must not touch the test process itself:
// a file-size limit that makes writes fail, or dropping the superuser's rights.

#include <errno.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace testsupport {

// The child's exit status (the body's result), or -1 when it did not exit normally.
inline int ExitStatusInChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        int result = 125;  // an exception escaped the body
        try {
            result = body();
        } catch (...) {
        }
        _exit(result);
    }
    int status = 0;
    pid_t reaped;
    while ((reaped = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (reaped != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// In a child: writes beyond `bytes` fail with an error instead of a signal, as on a full disk.
inline void LimitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// In a child: permissions do not bind the superuser, so become the unprivileged user.
inline bool BecomeOrdinaryUser() {
    return geteuid() != 0 ||
           (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0);
}

// Points TMPDIR, while it lives, at a fresh directory of mode 0755 under /tmp (or /dev/shm
// when /tmp takes none), so that the temporary trees made meanwhile can be handed to the
// unprivileged user: a TMPDIR of mode 0700, or a build tree under /root, would hide them.
class ReachableTempDir {
  public:
    ReachableTempDir() {
        if (const char* old = getenv("TMPDIR")) old_ = old;
        for (const char* base : {"/tmp", "/dev/shm"}) {
            std::string pattern = std::string(base) + "/volinkreach.XXXXXX";
            if (!mkdtemp(pattern.data())) continue;
            dir_ = pattern;
            chmod(pattern.c_str(), 0755);
            setenv("TMPDIR", pattern.c_str(), 1);
            break;
        }
    }
    ~ReachableTempDir() {
        if (old_)
            setenv("TMPDIR", old_->c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    ReachableTempDir(const ReachableTempDir&) = delete;
    ReachableTempDir& operator=(const ReachableTempDir&) = delete;

    // Empty when no such directory could be made (TMPDIR is then left as it was).
    const std::filesystem::path& Dir() const { return dir_; }

  private:
    std::optional<std::string> old_;
    std::filesystem::path dir_;
};

// Hands the tree at root to the unprivileged user (when running as root) with root itself
// of mode 0755 and its other directories as they are.
inline void HandToOrdinaryUser(const std::filesystem::path& root) {
    chmod(root.c_str(), 0755);
    if (geteuid() != 0) return;
    lchown(root.c_str(), 65534, 65534);
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        lchown(e.path().c_str(), 65534, 65534);
}

// Whether a read-only fault holds: in a child that became the ordinary user, `control`
// can be written and entered and `locked` can be entered but not written. Empty when it holds,
// otherwise why not, for the test to give as its reason to skip.
inline std::string WhyNoReadOnlyFault(const std::filesystem::path& control,
                                      const std::filesystem::path& locked) {
    const int status = ExitStatusInChild([&] {
        if (!BecomeOrdinaryUser()) return 1;
        if (access(control.c_str(), W_OK | X_OK) != 0) return 2;
        if (access(locked.c_str(), X_OK) != 0) return 3;
        if (access(locked.c_str(), W_OK) == 0) return 4;
        return 0;
    });
    switch (status) {
        case 0:
            return "";
        case 1:
            return "cannot become uid 65534";
        case 2:
            return "uid " + std::to_string(geteuid() == 0 ? 65534 : geteuid()) +
                   " cannot write the control directory " + control.string() +
                   " (is a directory above it closed to that user?)";
        case 3:
            return "uid " + std::to_string(geteuid() == 0 ? 65534 : geteuid()) + " cannot reach " +
                   locked.string();
        case 4:
            return "uid " + std::to_string(geteuid() == 0 ? 65534 : geteuid()) +
                   " can still write " + locked.string();
    }
    return "the probe child ended with status " + std::to_string(status);
}

}  // namespace testsupport
