/*
 * Finds out what a rebuild does with each stated bound by applying them one at a time to a second,
 * empty matrix of the same size and noting the implied range just before each step.
 */
#include "volink/engine/bound_outcomes.h"

#include <algorithm>

namespace engine {

std::vector<StatedBoundOutcome> RebuildOutcomes(const ConstraintMatrix& m) {
    std::vector<StatedBoundOutcome> out;
    const int n = m.Size();
    // The decisions depend on the closure alone, so the replay keeps no vertex list.
    ConstraintMatrix replay;
    replay.SetVertexListLimits({.vertices = 0});
    replay.Rebuild(n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const Real v = m.GetStatedBound(i, j);
            if (!IsBound(v)) continue;
            StatedBoundOutcome o{.i = i, .j = j, .value = v};
            // Both limits must be read before SetBound, which may narrow them.
            o.lowerBefore = replay.GetLowerBound(i, j);
            o.upperBefore = replay.GetUpperBound(i, j);
            if (replay.SetBound(i, j, v) == BoundEffect::kApplied) {
                o.outcome = BoundOutcome::kApplied;
                o.applied = std::max(v, o.lowerBefore);
            } else if (i == j) {
                o.outcome = BoundOutcome::kSelf;
            } else if (!(v > 0)) {
                // Stated 3,1 as 2 and 1,2 as 3, the pair 3,2 has an upper bound of 6 when its turn
                // comes, so a stated 8 is implied.
                o.outcome = BoundOutcome::kNotRatio;
            } else if (v > o.upperBefore) {
                o.outcome = BoundOutcome::kImplied;
            } else {
                o.outcome = BoundOutcome::kConflicting;
            }
            out.push_back(o);
        }
    }
    for (int i = 1; i <= kMaxGroup; ++i) {
        for (int j = 1; j <= kMaxGroup; ++j) {
            if (i <= n && j <= n) continue;
            // These entries never reach the replay and keep the default outcome, kOutsideGroup.
            if (const Real v = m.GetStatedBound(i, j); IsBound(v))
                out.push_back({.i = i, .j = j, .value = v});
        }
    }
    return out;
}

}  // namespace engine
