#pragma once
// A real program started by the test in a directory of its own choosing, for the tests that
// end programs by signals: its process id, how it ended, whether a process it started is
// gone, and the hidden files a run left.

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_tree.h"

namespace testsupport {

// How long a test waits for a program to react to a signal: far more than it needs, so a
// loaded machine or a sanitizer build cannot make it fail, finite so nothing hangs.
inline constexpr std::chrono::milliseconds kSignalWait{10000};

class StartedProgram {
  public:
    // Runs argv[0] with its arguments in dir, in a process group of its own (as a shell runs
    // a job), standard output into outFd (-1: the file dir/out.txt), standard error into
    // dir/err.txt, every ending signal at its default action.
    StartedProgram(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                   int outFd = -1)
        : err_(dir / "err.txt") {
        const std::string out = (dir / "out.txt").string();
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
                signal(s, SIG_DFL);
            if (chdir(dir.c_str()) != 0) _exit(126);
            const int o =
                outFd >= 0 ? outFd : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (o < 0 || e < 0) _exit(126);
            dup2(o, 1);
            dup2(e, 2);
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        if (pid_ > 0) setpgid(pid_, pid_);  // whichever of the two gets there first
    }
    ~StartedProgram() {
        if (pid_ > 0 && !status_) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    pid_t Pid() const { return pid_; }
    void Signal(int sig) const { kill(pid_, sig); }
    void SignalGroup(int sig) const { kill(-pid_, sig); }

    // The raw wait status once it has ended; nothing when it still runs after the wait.
    std::optional<int> Wait(std::chrono::milliseconds wait = kSignalWait) {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (!status_) {
            int status = 0;
            const pid_t got = waitpid(pid_, &status, WNOHANG);
            if (got == pid_) status_ = status;
            if (got != 0 || std::chrono::steady_clock::now() > end) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return status_;
    }
    bool EndedBy(int sig) {
        const std::optional<int> s = Wait();
        return s && WIFSIGNALED(*s) && WTERMSIG(*s) == sig;
    }
    bool ExitedWith(int code) {
        const std::optional<int> s = Wait();
        return s && WIFEXITED(*s) && WEXITSTATUS(*s) == code;
    }
    std::string Errors() const { return Slurp(err_); }

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::filesystem::path err_;
};

// Whether the process is gone (or only a zombie waiting for a parent that is not the test)
// within the wait.
inline bool GoneWithin(pid_t pid, std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    for (;;) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const std::size_t close = text.rfind(')');
        if (!stat || close == std::string::npos || close + 2 >= text.size() ||
            text[close + 2] == 'Z')
            return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The "PID PARENT" lines the stand-in program wrote into the file, once there are `count`.
inline std::vector<std::pair<pid_t, pid_t>> StandInPids(const std::filesystem::path& file,
                                                        std::size_t count) {
    std::vector<std::pair<pid_t, pid_t>> pids;
    const auto end = std::chrono::steady_clock::now() + kSignalWait;
    while (std::chrono::steady_clock::now() < end) {
        pids.clear();
        std::istringstream lines(Slurp(file));
        long pid, parent;
        while (lines >> pid >> parent)
            pids.emplace_back(static_cast<pid_t>(pid), static_cast<pid_t>(parent));
        if (pids.size() >= count) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pids;
}

// The hidden names in dir (temporary files), sorted.
inline std::vector<std::string> HiddenNames(const std::filesystem::path& dir) {
    std::vector<std::string> hidden;
    for (const std::string& name : Entries(dir))
        if (name.starts_with(".")) hidden.push_back(name);
    return hidden;
}

// Waits until dir holds a hidden file (a temporary file being written) that is not one of
// `known`; its name, or empty after the wait.
inline std::string NewHiddenName(const std::filesystem::path& dir,
                                 const std::vector<std::string>& known = {}) {
    const auto end = std::chrono::steady_clock::now() + kSignalWait;
    while (std::chrono::steady_clock::now() < end) {
        for (const std::string& name : HiddenNames(dir))
            if (std::find(known.begin(), known.end(), name) == known.end()) return name;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
}

}  // namespace testsupport
