#pragma once
// Running another program directly, as the command processor did: the program's own file
// with its arguments, never through a host shell, so no text of a batch line is ever
// interpreted by anything but the program itself.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dos {

struct ProcessRequest {
    std::filesystem::path program;       // host path of the executable; no search of PATH
    std::vector<std::string> arguments;  // passed as they stand, without the program name
    // Standard output into this host file (created, or emptied first; appended to with
    // appendOutput), otherwise the caller's standard output. Written in place, so never
    // through a symbolic link under its name, a planted link on the way (own_links.h) or
    // a file with a second name: the outcome is then kOutputNotCreated.
    std::optional<std::filesystem::path> standardOutput;
    bool appendOutput = false;
    std::optional<std::filesystem::path> workingDirectory;  // otherwise the caller's
    // When set: standard output and standard error together into this text (the first
    // kMaxCapturedOutput bytes; the rest is read and dropped), with standard input from
    // /dev/null, so a program run under a text screen can neither write past the screen
    // nor take its keys. The output counts until the program ends: a program it leaves
    // running in the background is not waited for. Not together with standardOutput.
    std::string* capturedOutput = nullptr;
};

inline constexpr std::size_t kMaxCapturedOutput = 64 * 1024;

struct ProcessOutcome {
    enum class Status {
        kExited,            // code: the exit code
        kKilled,            // code: the signal that ended it
        kNotStarted,        // code: errno of the start (missing, not executable, ...)
        kOutputNotCreated,  // code: errno of creating the output file; nothing was run
    };
    Status status;
    int code;
};

class ProcessRunner {
  public:
    virtual ~ProcessRunner() = default;
    // Runs the program to its end and reports how it ended. The caller's own buffered
    // standard output is flushed first, so the outputs keep their order.
    virtual ProcessOutcome Run(const ProcessRequest& request) = 0;
};

// Runs programs on the host (posix_spawn; the environment is passed on).
class HostProcessRunner final : public ProcessRunner {
  public:
    ProcessOutcome Run(const ProcessRequest& request) override;
};

// The directory of the running executable (/proc/self/exe), where the package's other
// programs are installed beside it; empty when it cannot be read.
std::filesystem::path OwnDirectory();

}  // namespace dos
