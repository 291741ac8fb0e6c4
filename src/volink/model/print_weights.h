#pragma once
// Batch mode: "volink --print-weights MODEL.TAV" loads the model as the LOAD command
// does and prints the lines a weights output file would hold for it.

#include <ostream>
#include <string_view>

#include "platform/dos/file_system.h"

namespace model {

// Prints the weights lines of the model's top goal to out (none without a top goal) and
// gives the exit status: 0, or 1 after one line on err when the file is missing or holds no
// hierarchy. Fatal input/output errors are thrown as dos::IoError.
int PrintWeights(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
                 std::ostream& err);

}  // namespace model
