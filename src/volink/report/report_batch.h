#pragma once
// The batch modes of the reports: "volink --report MODEL.TAV OUT.html" (or OUT.json) and
// the CSV forms of "--print-weights" and "--dominance". Models load as the LOAD command
// loads them, with the messages and exit codes of "--print-weights".

#include <optional>
#include <ostream>
#include <string_view>

#include "platform/dos/file_system.h"

namespace report {

enum class ReportKind { kHtml, kJson };

// From the output name's extension, in any letter case: ".html" or ".htm", ".json".
std::optional<ReportKind> ReportKindOf(std::string_view outName);

// Loads the model and replaces outName with its report, written whole before it takes the
// old file's place. Exit status: 0; 1 after the line of --print-weights when the model is
// missing or holds no hierarchy (outName untouched); when outName cannot be created, 3 (its
// directory is missing) or 5 after "Error in opening file 'OUT'."; 101 after "Error in
// writing file 'OUT'." when a write fails (the old file stays). The messages go to err. A
// malformed model throws dos::IoError as --print-weights does; an outName without a report
// extension is the caller's to refuse.
int WriteReport(const dos::FileSystem& fs, std::string_view modelName, std::string_view outName,
                std::ostream& err);

// As model::PrintWeights and model::PrintDominance, the lines in CSV (csv_lines.h).
int PrintWeightsCsv(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
                    std::ostream& err);
int PrintDominanceCsv(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
                      std::ostream& err);

}  // namespace report
