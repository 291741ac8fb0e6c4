#pragma once
// Runs a command line of the test's own making in a directory, as a user at a terminal
// would, and keeps its exit status and both outputs.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_tree.h"

namespace testsupport {

struct RunResult {
    int status = -1;  // the exit status; -1 when the program did not exit by itself
    std::string out, err;
};

// `command` runs in `dir` with its outputs in dir/out.txt and dir/err.txt.
inline RunResult RunIn(const std::filesystem::path& dir, const std::string& command) {
    const std::string line = "cd '" + dir.string() + "' && " + command + " >out.txt 2>err.txt";
    RunResult r;
    const int raw = std::system(line.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(dir / "out.txt");
    r.err = Slurp(dir / "err.txt");
    return r;
}

}  // namespace testsupport
