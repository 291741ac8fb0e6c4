#pragma once
// Memory that runs out: a program run, or the rest of a forked child, under an address-space
// limit (RLIMIT_AS), so that allocations beyond it fail as on a machine out of memory.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace testsupport {

// A sanitized build reserves terabytes of shadow memory at start, which no limit can hold.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressLimitsWork = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressLimitsWork = false;
#else
inline constexpr bool kAddressLimitsWork = true;
#endif
#else
inline constexpr bool kAddressLimitsWork = true;
#endif

inline constexpr const char* kNoAddressLimits =
    "an address-space limit cannot hold a sanitized program (its shadow memory alone is larger)";

inline constexpr rlim_t kMiB = 1024 * 1024;

struct Ending {
    int exitCode = -1;  // -1 when it did not exit by itself
    int signal = 0;     // the signal that ended it, if one did
    std::string out, err;
};

// Runs argv[0] (a path, no shell) in dir with its outputs in dir/out.txt and dir/err.txt,
// drive C mapped to dir, its address space limited to `limit` bytes.
inline Ending RunUnderAddressLimit(const std::filesystem::path& dir,
                                   const std::vector<std::string>& argv, rlim_t limit) {
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        setenv("VOLINK_DRIVE_C", dir.c_str(), 1);
        const rlimit rl{limit, limit};
        if (setrlimit(RLIMIT_AS, &rl) != 0) _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    Ending ending;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) ending.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
    ending.out = Slurp(dir / "out.txt");
    ending.err = Slurp(dir / "err.txt");
    return ending;
}

// In a forked child: from now on the address space may grow by `room` bytes and no more.
inline bool LimitAddressSpaceGrowth(rlim_t room) {
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    if (!(statm >> pages)) return false;
    const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const rlimit rl{now + room, now + room};
    return setrlimit(RLIMIT_AS, &rl) == 0;
}

}  // namespace testsupport
