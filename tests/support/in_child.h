#pragma once
// Runs part of a test in a forked child, for what must not touch the test process itself:
// a file-size limit that makes writes fail, or dropping the superuser's rights.

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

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
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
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

}  // namespace testsupport
