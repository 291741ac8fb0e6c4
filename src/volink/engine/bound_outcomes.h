#pragma once
// What a rebuild of a goal's region does with each of its stated bounds: applied, already
// implied by the bounds before it, refused as conflicting with them, or never applicable.
// A query over the public interface: the matrix asked about is left as it is.

#include <cstdint>
#include <vector>

#include "volink/engine/constraint_matrix.h"
#include "volink/engine/real.h"

namespace engine {

enum class BoundOutcome : std::uint8_t {
    kApplied,       // shapes the region, as `applied`
    kImplied,       // above the upper bound the bounds before it imply: holds, adds nothing
    kConflicting,   // below the lower bound the bounds before it imply: not applied
    kNotRatio,      // 0 or below, or NaN: never applied
    kSelf,          // a member bounded against itself
    kOutsideGroup,  // a member beyond the group of the last rebuild, which drops the entry
};

struct StatedBoundOutcome {
    int i = 0;  // w_i <= value * w_j, members 1-based
    int j = 0;
    Real value = 0;
    BoundOutcome outcome = BoundOutcome::kOutsideGroup;
    // The bound the region takes (kApplied): the value, or the implied lower bound when the
    // value lies within the slack below it.
    Real applied = 0;
    // The range of w_i / w_j the bounds applied before this one imply: GetLowerBound and
    // GetUpperBound at that moment (kNoBound for no upper bound). Set within the group.
    Real lowerBefore = 0;
    Real upperBefore = kNoBound;
};

// Every stated bound of m (a value below kBoundLimit) in the order a goal's rebuild applies
// them, row-major over i, then j, within the group of m.Size() members, followed by the
// entries outside the group in the same order; each with what the rebuild does with it. A
// matrix never rebuilt has an empty group, so all its entries lie outside it.
std::vector<StatedBoundOutcome> RebuildOutcomes(const ConstraintMatrix& m);

}  // namespace engine
