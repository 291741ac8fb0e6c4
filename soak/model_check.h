#pragma once
// The soak's check of a model at rest: it saves, loads back equal, and every weight
// interval the program holds is what a fresh full recomputation gives.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/dos/file_system.h"
#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/hierarchy_layout.h"

namespace soak {

struct CheckFigures {
    std::uint64_t checks = 0;
    std::uint64_t intervalChecks = 0;  // checks that compared the intervals
    std::uint64_t intervalsCompared = 0;
    std::uint64_t intervalsExact = 0;  // bit-equal to the fresh copy with the same bounds
    double largestDifference = 0;      // against the copy read from the file
    // Intervals recomputed by the soak itself from each goal's bounds and the intervals
    // held below it; of these, the ones the engine gave through its other path (vertex
    // list against none), and the largest difference from the held ones.
    std::uint64_t intervalsCrossChecked = 0;
    std::uint64_t intervalsOtherPath = 0;
    double largestPathDifference = 0;
};

// True when the program keeps every interval of the model current: the screen editor
// recomputes the whole model after a change only while the layout has a first column
// and a separate alternatives column (and a load or the end of a drag always does).
bool IntervalsKeptCurrent(const shell::HierarchyLayout& layout);

// Checks the model. The intervals of the goals below the top goal must equal, to the last
// bit, those of a fresh copy given the same bounds, and lie within the engine's tolerance
// of those of the copy read from the file (whose bounds have 11 digits). Both copies are
// computed as the program computes, so each goal's intervals are also recomputed from its
// bounds and the intervals held below it through the engine's other path (a goal whose
// matrix keeps a vertex list is computed without one; without one, a bottom goal's through
// the optimiser instead of the closed form, a composite goal's with a list where one fits
// in wider limits) and must lie within the engine's tolerance of those held.
// `files` is where the file is saved (never the program's own directory, whose listings
// the program shows), under `fileName`. `afterRecalculation`, when given, is called on
// each fresh copy once it is computed (tests plant an engine fault in it). Returns an
// empty text when all holds, otherwise a short report of the first difference.
std::string CheckModel(const model::AhpHierarchy& live, bool compareIntervals,
                       const dos::FileSystem& files, const std::string& fileName,
                       CheckFigures& figures,
                       const std::function<void(model::AhpHierarchy&)>& afterRecalculation = {});

}  // namespace soak
