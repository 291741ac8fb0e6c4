#pragma once
// Running a program of the build as a child process with its own environment, its output
// in files, for the tests that drive whole programs.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace backends::testing {

using namespace std::chrono_literals;

inline bool HaveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A child process started with its own environment, its output in files.
class Child {
  public:
    Child(std::vector<std::string> args, std::vector<std::string> env,
          const std::filesystem::path& out, const std::filesystem::path& err, int keepFd = -1) {
        pid_ = ::fork();
        if (pid_ == 0) {
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(o, 1);
            ::dup2(e, 2);
            // Closes what the test has open, so the child does not inherit it. The default -1
            // matches no descriptor and so spares none.
            for (int fd = 3; fd < 256; ++fd)
                if (fd != keepFd) ::close(fd);
            std::vector<char*> argv, envp;
            for (auto& a : args)
                argv.push_back(a.data());
            // exec finds the end of both arrays by a null pointer. The entries point into args and
            // env, which live until exec replaces the process.
            argv.push_back(nullptr);
            for (auto& v : env)
                envp.push_back(v.data());
            envp.push_back(nullptr);
            ::execvpe(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
    }
    ~Child() { Stop(); }

    // The exit status, or -1 when it has not ended within the time.
    int Wait(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (pid_ > 0) {
            int status = 0;
            // With WNOHANG waitpid returns 0 while the child runs. Once collected, its id may be
            // reused, so it is forgotten at once and Stop cannot signal a stranger.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                // A signal is reported the shell's way: SIGKILL, number 9, gives 137.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > end) return -1;
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        // Statuses are never negative, so a result below 0 means the three seconds ran out.
        if (Wait(3s) < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    pid_t Pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
};

inline std::vector<std::string> BaseEnvironment() {
    std::vector<std::string> env;
    // A variable that is unset here is left out, not passed on empty.
    for (const char* name : {"PATH", "HOME", "LANG", "TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
    }
    return env;
}

// An X server of its own for a test: Xvfb on a display it picks itself, with one screen of
// `screen` ("1600x900x24"), its output in dir/xvfb.out and dir/xvfb.err. `display` (":N")
// is empty when it did not start.
struct VirtualDisplay {
    std::unique_ptr<Child> server;
    std::string display;
};

inline VirtualDisplay StartXvfb(const std::filesystem::path& dir, const std::string& screen) {
    VirtualDisplay x;
    // Xvfb writes the number of the display it took to the pipe.
    int fds[2];
    if (::pipe(fds) != 0) return x;
    x.server = std::make_unique<Child>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 screen, "-nolisten", "tcp"},
        BaseEnvironment(), dir / "xvfb.out", dir / "xvfb.err", fds[1]);
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number.push_back(c);
    ::close(fds[0]);
    if (!number.empty()) x.display = ":" + number;
    return x;
}

}  // namespace backends::testing
