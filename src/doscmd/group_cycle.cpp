#include "doscmd/group_cycle.h"

#include <sys/stat.h>

#include <cstring>
#include <optional>

namespace doscmd {
namespace {

constexpr char kBatch[] = "TAVCONV.BAT";
constexpr int kFailure = 1;
constexpr int kSignalBase = 128;

// What tells one version of the batch from another.
struct Stamp {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;

    bool operator==(const Stamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

std::optional<Stamp> BatchStamp(const dos::FileSystem& files) {
    if (!files.FileExists(kBatch)) return std::nullopt;
    std::optional<std::filesystem::path> host = files.Resolve(kBatch);
    struct stat st;
    if (!host || stat(host->c_str(), &st) != 0) return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// Runs one step of the cycle; the exit status, with a message when it is not 0.
int RunStep(const dos::FileSystem& files, dos::ProcessRunner& runner,
            const std::filesystem::path& program, const std::vector<std::string>& arguments,
            const std::string& what, std::ostream& err) {
    dos::ProcessRequest request;
    request.program = program;
    request.arguments = arguments;
    request.workingDirectory = files.Resolve(files.CurrentDirectory());
    const dos::ProcessOutcome outcome = runner.Run(request);
    using Status = dos::ProcessOutcome::Status;
    switch (outcome.status) {
        case Status::kExited:
            if (outcome.code != 0)
                err << "volgroup: " << what << " ended with exit code " << outcome.code << '\n';
            return outcome.code;
        case Status::kKilled:
            err << "volgroup: " << what << " was ended by signal " << outcome.code << '\n';
            return kSignalBase + outcome.code;
        case Status::kNotStarted:
        case Status::kOutputNotCreated:
            break;
    }
    err << "volgroup: cannot run " << program.string() << ": " << std::strerror(outcome.code)
        << '\n';
    return kFailure;
}

}  // namespace

int RunGroupCycle(const dos::FileSystem& files, dos::ProcessRunner& runner,
                  const CycleSettings& settings, std::ostream& err) {
    // A batch that the first volink run did not write is an earlier session's (this run did
    // not enter group-link mode, or its batch was refused): running it would start a cycle
    // nobody asked for.
    const std::optional<Stamp> stale = BatchStamp(files);
    if (int status =
            RunStep(files, runner, settings.volink, settings.volinkArguments, "volink", err))
        return status;
    for (bool first = true;; first = false) {
        std::optional<Stamp> before = BatchStamp(files);
        if (!before || before->size == 0) return 0;
        if (first && stale && *stale == *before) return 0;
        if (int status = RunStep(files, runner, settings.doscmd, {kBatch}, kBatch, err))
            return status;
        std::optional<Stamp> after = BatchStamp(files);
        if (after && *after == *before) {
            err << "volgroup: " << kBatch
                << " was not rewritten by its run (no volink ended in it); stopping\n";
            return kFailure;
        }
    }
}

}  // namespace doscmd
