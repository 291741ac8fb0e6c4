#pragma once
// Batch modes: "volink --print-weights MODEL.TAV" loads the model as the LOAD command
// does and prints the lines a weights output file would hold for it; the other batch
// modes load and fail the same way.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/dos/file_system.h"
#include "volink/model/ahp_hierarchy.h"

namespace model {

// The model loaded as LOAD loads it, or nothing after one line on err when the file is
// missing or holds no hierarchy. Fatal input/output errors are thrown as dos::IoError.
std::unique_ptr<AhpHierarchy> LoadForBatch(const dos::FileSystem& fs, std::string_view fileName,
                                           std::ostream& err);

// Prints format(model) to out and gives the exit status: 0, or 1 when LoadForBatch fails.
// A failing out is the fatal write error (dos::IoError 101).
int PrintModelText(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
                   std::ostream& err, std::string (*format)(const AhpHierarchy&));

// The weights lines of the model's top goal (none without a top goal).
int PrintWeights(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
                 std::ostream& err);

}  // namespace model
