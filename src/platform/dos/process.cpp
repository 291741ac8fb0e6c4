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
#include <optional>
#include <string>
#include <vector>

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
constexpr std::size_t kChunk = 4096;

// The file actions of a request: its output file, or the capture pipe with standard input
// from /dev/null, and its working directory. The outcome that ends the run when the output
// file or the pipe cannot be made, else nothing.
std::optional<ProcessOutcome> PrepareFiles(const ProcessRequest& request, SpawnSetup& setup) {
    using Status = ProcessOutcome::Status;
    if (request.standardOutput) {
        setup.output = OpenOutput(*request.standardOutput, request.appendOutput);
        if (setup.output < 0) return ProcessOutcome{Status::kOutputNotCreated, errno};
        posix_spawn_file_actions_adddup2(&setup.actions, setup.output, STDOUT_FILENO);
    }
    if (request.capturedOutput) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return ProcessOutcome{Status::kNotStarted, errno};
        setup.pipeRead = fds[0];
        setup.pipeWrite = fds[1];
        posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&setup.actions, setup.pipeWrite, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&setup.actions, setup.pipeWrite, STDERR_FILENO);
    }
    if (request.workingDirectory)
        posix_spawn_file_actions_addchdir_np(&setup.actions, request.workingDirectory->c_str());
    return std::nullopt;
}

// The program's argument vector: its path, then the request's arguments, then a null.
// Points into its own copies, so it is neither copied nor moved.
class ArgumentVector {
  public:
    explicit ArgumentVector(const ProcessRequest& request)
        : program_(request.program.string()), arguments_(request.arguments) {
        pointers_.push_back(program_.data());
        for (auto& a : arguments_)
            pointers_.push_back(a.data());
        pointers_.push_back(nullptr);
    }
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;
    const char* Program() const { return program_.c_str(); }
    char* const* Get() const { return pointers_.data(); }

  private:
    std::string program_;
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
};

// Starts the program and publishes it in child; posix_spawn's error, 0 when it started.
// The ending signals stay blocked from before the start until the child is published, so
// a handler never misses a child that runs; the child itself starts with the mask from
// before, not with them blocked.
int Spawn(SpawnSetup& setup, const ArgumentVector& argv, pid_t& pid, RunningChild& child) {
    EndingSignalsBlocked blocked;
    posix_spawnattr_setsigmask(&setup.attributes, &blocked.Previous());
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK);
    const int error =
        posix_spawn(&pid, argv.Program(), &setup.actions, &setup.attributes, argv.Get(), environ);
    if (error == 0) child.Started(pid);
    return error;
}

// Appends a read to output while it has room; the rest is dropped.
void Keep(std::string& output, const char* chunk, ssize_t n) {
    const std::size_t room = kMaxCapturedOutput - output.size();
    output.append(chunk, std::min(room, static_cast<std::size_t>(n)));
}

// What the child wrote is in the pipe already once it has ended; a bounded drain, as a
// program it left in the background may go on writing.
void Drain(int pipeRead, std::string& output) {
    char chunk[kChunk];
    for (int i = 0; i < kMaxDrainReads; ++i) {
        const ssize_t n = read(pipeRead, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        Keep(output, chunk, n);
    }
}

// Reads the capture pipe (non-blocking) into output until every writer has closed it or
// the child has ended: a program it left running in the background may keep the pipe open
// for as long as it likes. True when the child was reaped here (status set).
bool CaptureUntilEnd(int pipeRead, RunningChild& child, pid_t pid, std::string& output,
                     int& status) {
    output.clear();
    char chunk[kChunk];
    for (;;) {
        pollfd p{pipeRead, POLLIN, 0};
        const int ready = poll(&p, 1, kChildCheckMs);
        if (ready < 0 && errno != EINTR) return false;
        if (ready > 0) {
            const ssize_t n = read(pipeRead, chunk, sizeof chunk);
            if (n > 0)
                Keep(output, chunk, n);
            else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                return false;
        }
        // Also while output flows: a background program may write without end.
        const pid_t got = child.Reap(status, false);
        if (got == pid || (got < 0 && errno != EINTR)) {
            Drain(pipeRead, output);
            return got == pid;
        }
    }
}

}  // namespace

ProcessOutcome HostProcessRunner::Run(const ProcessRequest& request) {
    using Status = ProcessOutcome::Status;
    SpawnSetup setup;
    if (const auto failed = PrepareFiles(request, setup)) return *failed;
    const ArgumentVector argv(request);

    std::fflush(nullptr);
    pid_t pid = -1;
    RunningChild child;  // for a signal that ends this program: it ends the child first
    if (const int error = Spawn(setup, argv, pid, child); error != 0)
        return {Status::kNotStarted, error};

    int status = 0;
    bool reaped = false;
    if (request.capturedOutput) {
        // Only the child may hold the writing end, so that the read ends when its outputs
        // close.
        close(setup.pipeWrite);
        setup.pipeWrite = -1;
        fcntl(setup.pipeRead, F_SETFL, O_NONBLOCK);
        reaped = CaptureUntilEnd(setup.pipeRead, child, pid, *request.capturedOutput, status);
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
