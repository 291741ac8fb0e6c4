#pragma once
// Batch modes: "volink --dominance MODEL.TAV" and "volink --rules MODEL.TAV" load the model
// as the LOAD command does and print its dominance ranges or its decision rules.

#include <ostream>
#include <string_view>

#include "platform/dos/file_system.h"

namespace model {

// Both print to out (nothing without a top goal or with fewer than two alternatives) and
// give the exit status as the weights' batch mode does: 0, or 1 after one line on err when
// the file is missing or holds no hierarchy. Fatal input/output errors are thrown as
// dos::IoError, a failing out among them.
int PrintDominance(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
                   std::ostream& err);
int PrintRules(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
               std::ostream& err);

}  // namespace model
