#pragma once
// volink's batch command lines: a mode, optionally "--format text|csv" before or after it,
// then its file names. As with every option, "--" and the first argument that does not start
// with "--" end the options; "--format=csv" is the same as "--format csv".
//   volink --print-weights [--format F] MODEL.TAV
//   volink --dominance [--format F] MODEL.TAV
//   volink --rules MODEL.TAV
//   volink --report MODEL.TAV OUT.html|OUT.htm|OUT.json

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/file_system.h"

namespace report {

enum class BatchMode { kPrintWeights, kDominance, kRules, kReport };
enum class BatchFormat { kText, kCsv };

struct BatchCommand {
    BatchMode mode = BatchMode::kPrintWeights;
    BatchFormat format = BatchFormat::kText;
    std::vector<std::string> files;
};

struct BatchParse {
    std::optional<BatchCommand> command;
    // When there is no command: a line for standard error (empty when the usage alone says
    // it), to be followed by the usage.
    std::string error;
};

// True when the first argument starts a batch command line (a mode or --format).
bool StartsBatchCommand(std::string_view first);

// argv[0] is the program and is skipped.
BatchParse ParseBatchCommand(int argc, const char* const* argv);

// Runs the command and gives its exit status (fatal I/O errors are thrown as dos::IoError).
int RunBatchCommand(const BatchCommand& command, const dos::FileSystem& fs, std::ostream& out,
                    std::ostream& err);

}  // namespace report
