#include "platform/dos/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace dos {

namespace {

// Closes what posix_spawn needs released on every path out.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    int output = -1;
    SpawnSetup() { posix_spawn_file_actions_init(&actions); }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        if (output >= 0) close(output);
    }
};

}  // namespace

ProcessOutcome HostProcessRunner::Run(const ProcessRequest& request) {
    using Status = ProcessOutcome::Status;
    SpawnSetup setup;
    if (request.standardOutput) {
        int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (request.appendOutput ? O_APPEND : O_TRUNC);
        setup.output = open(request.standardOutput->c_str(), flags, 0666);
        if (setup.output < 0) return {Status::kOutputNotCreated, errno};
        posix_spawn_file_actions_adddup2(&setup.actions, setup.output, STDOUT_FILENO);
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
    int error = posix_spawn(&pid, program.c_str(), &setup.actions, nullptr, argv.data(), environ);
    if (error != 0) return {Status::kNotStarted, error};

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return {Status::kNotStarted, errno};
    }
    if (WIFSIGNALED(status)) return {Status::kKilled, WTERMSIG(status)};
    return {Status::kExited, WEXITSTATUS(status)};
}

}  // namespace dos
