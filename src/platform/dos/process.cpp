#include "platform/dos/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/dos/ending_signals.h"
#include "platform/dos/own_links.h"

extern char** environ;

namespace dos {

namespace {

// Opens the output file in place (it is appended to or emptied, so a link cannot be
// replaced): through the user's own links only, never through a link under its own name,
// and never a file that has another name elsewhere. -1 with errno set otherwise.
int OpenOutput(const std::filesystem::path& file, bool append) {
    std::optional<HostPlace> place = PlaceOf(file, false);
    if (!place) return -1;
    // Emptied only after the check, so a file refused keeps its content.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : 0);
    int fd = openat(place->dir.Get(), place->leaf.c_str(), flags, 0666);
    if (fd < 0) return -1;
    struct stat st;
    int error = 0;
    if (fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISREG(st.st_mode) && st.st_nlink > 1)
        error = EMLINK;
    else if (!append && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0)
        error = errno;
    if (error != 0) {
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Closes what posix_spawn needs released on every path out.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    int output = -1;
    int pipeRead = -1, pipeWrite = -1;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        for (int fd : {output, pipeRead, pipeWrite})
            if (fd >= 0) close(fd);
    }
};

// While capturing, how often to look whether the program has ended although its output
// is still open.
constexpr int kChildCheckMs = 20;
// Enough reads of 4 KiB to empty the largest pipe buffer.
constexpr int kMaxDrainReads = 256;

}  // namespace

ProcessOutcome HostProcessRunner::Run(const ProcessRequest& request) {
    using Status = ProcessOutcome::Status;
    SpawnSetup setup;
    if (request.standardOutput) {
        setup.output = OpenOutput(*request.standardOutput, request.appendOutput);
        if (setup.output < 0) return {Status::kOutputNotCreated, errno};
        posix_spawn_file_actions_adddup2(&setup.actions, setup.output, STDOUT_FILENO);
    }
    if (request.capturedOutput) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return {Status::kNotStarted, errno};
        setup.pipeRead = fds[0];
        setup.pipeWrite = fds[1];
        posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&setup.actions, setup.pipeWrite, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&setup.actions, setup.pipeWrite, STDERR_FILENO);
    }
    if (request.workingDirectory)
        posix_spawn_file_actions_addchdir_np(&setup.actions, request.workingDirectory->c_str());

    std::string program = request.program.string();
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> arguments = request.arguments;
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::fflush(nullptr);
    pid_t pid = -1;
    RunningChild child;  // for a signal that ends this program: it ends the child first
    {
        EndingSignalsBlocked blocked;
        posix_spawnattr_setsigmask(&setup.attributes, &blocked.Previous());
        posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK);
        const int error = posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes,
                                      argv.data(), environ);
        if (error != 0) return {Status::kNotStarted, error};
        child.Started(pid);
    }

    int status = 0;
    bool reaped = false;
    if (request.capturedOutput) {
        // Only the child may hold the writing end, so the read ends when the child's
        // outputs close, or when the child has ended: a program it left running in the
        // background may keep the pipe open for as long as it likes.
        close(setup.pipeWrite);
        setup.pipeWrite = -1;
        fcntl(setup.pipeRead, F_SETFL, O_NONBLOCK);
        std::string& output = *request.capturedOutput;
        output.clear();
        char chunk[4096];
        auto keep = [&](ssize_t n) {
            const std::size_t room = kMaxCapturedOutput - output.size();
            output.append(chunk, std::min(room, static_cast<std::size_t>(n)));
        };
        for (;;) {
            pollfd p{setup.pipeRead, POLLIN, 0};
            const int ready = poll(&p, 1, kChildCheckMs);
            if (ready < 0 && errno != EINTR) break;
            if (ready > 0) {
                const ssize_t n = read(setup.pipeRead, chunk, sizeof chunk);
                if (n > 0)
                    keep(n);
                else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                    break;
            }
            // Also while output flows: a background program may write without end.
            const pid_t got = child.Reap(status, false);
            if (got == pid || (got < 0 && errno != EINTR)) {
                reaped = got == pid;
                // What the child wrote is in the pipe already; a bounded drain, as a
                // background program may go on writing.
                for (int i = 0; i < kMaxDrainReads; ++i) {
                    const ssize_t n = read(setup.pipeRead, chunk, sizeof chunk);
                    if (n < 0 && errno == EINTR) continue;
                    if (n <= 0) break;
                    keep(n);
                }
                break;
            }
        }
    }

    while (!reaped && child.Reap(status, true) < 0) {
        if (errno != EINTR) return {Status::kNotStarted, errno};
    }
    if (WIFSIGNALED(status)) return {Status::kKilled, WTERMSIG(status)};
    return {Status::kExited, WEXITSTATUS(status)};
}

std::filesystem::path OwnDirectory() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return self.parent_path();
}

}  // namespace dos
