#pragma once
// The soak: the whole of volink in-process on a headless host, fed by the event
// generator, restarted whenever it ends, with the model checked every so many events.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace soak {

struct Options {
    std::uint64_t seed = 1;
    std::uint64_t events = 100000;
    std::uint64_t checkEvery = 1000;
    std::filesystem::path examples;    // holds CAR.TAV and LARGE.TAV
    std::filesystem::path failureDir;  // where a failing run leaves its replay
    std::filesystem::path replay;      // a failure directory to run again instead
    // Called at every pass of the main loop with the events given so far, before the
    // check (tests make the program fail through it).
    std::function<void(std::uint64_t)> atMainLoop;
};

// Runs the soak and prints its figures; 0 when every check held, 1 on a mismatch or an
// unexpected exception from the program (its replay written to failureDir). The
// temporary directory it runs in is removed on every way out.
int RunSoak(const Options& options, std::ostream& out);

// Runs a failure directory's script in-process with the check at every pass of the main
// loop; 0 when every check held, 1 otherwise.
int RunReplay(const Options& options, std::ostream& out);

}  // namespace soak
