#pragma once
// The group cycle on Linux: volink runs, and as long as it leaves a non-empty TAVCONV.BAT
// in the VOLINK directory (the current directory), the command processor runs that batch,
// which converts the group's models and starts volink again.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dos/file_system.h"
#include "platform/dos/process.h"

namespace doscmd {

struct CycleSettings {
    std::filesystem::path volink;              // host path of the analysis program
    std::filesystem::path doscmd;              // host path of the command processor
    std::vector<std::string> volinkArguments;  // options and DOS parameters, as given
};

// Runs volink with its arguments in the current directory, then "doscmd TAVCONV.BAT" for
// as long as the batch exists and is not empty. Returns 0 when the batch is empty or
// missing, and when the first volink run left it untouched (an earlier session's batch,
// which is not run); the exit code of volink or doscmd when one ends non-zero (128 +
// signal when killed; 1 when it cannot start), after a one-line message on err; 1 after a
// message when a run of the batch left it untouched (same file, size and modification
// time), since nothing then rewrote it and running it again would only repeat the same run
// forever.
int RunGroupCycle(const dos::FileSystem& files, dos::ProcessRunner& runner,
                  const CycleSettings& settings, std::ostream& err);

}  // namespace doscmd
