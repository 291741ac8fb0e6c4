#pragma once
// The options every graphical program takes before its DOS parameters:
//   --headless          no window; input from an event script, virtual clock
//   --script FILE       the event script (implies --headless)
//   --scale N           window size as a multiple of 640 x 350, 1..8 (default 2)
//   --help              the option list
// Options are recognised only before the first DOS parameter; "--" ends them, and the
// first argument that does not start with "--" is the first DOS parameter. Each option
// also takes the form --name=VALUE.

#include <string>
#include <vector>

namespace backends {

struct Options {
    bool headless = false;
    std::string scriptFile;  // empty: no script (the program gets 1,000 queries, then ends)
    int scale = 2;
    bool scaleGiven = false;  // --scale was on the command line
};

struct CommandLine {
    Options options;
    std::vector<std::string> dosArgs;  // the DOS parameters, in order
    bool help = false;                 // --help was given
    std::string error;                 // empty when the options were understood
};

// Splits argv (argv[0] is the program name and is skipped).
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The option list for a usage text, one option per line.
std::string OptionsHelp();

}  // namespace backends
