#pragma once
// Dominance ranges: for every ordered pair of alternatives (i, j), the range [low, high] of
// w_i - w_j with respect to a goal, by the rule the weight intervals follow. A bottom goal's
// range is the minimum and maximum of w_i - w_j over its region; a composite goal's low is
// the minimum over its own region of sum_t v_t low_t(i, j) (high likewise with the maxima),
// the subgoals' ranges taken as given. Row i dominates column j where low(i, j) > 0.

#include <array>
#include <span>

#include "volink/engine/constraint_matrix.h"
#include "volink/engine/real.h"
#include "volink/engine/small_lp.h"
#include "volink/engine/weight_interval.h"

namespace engine {

struct DifferenceRange {
    Real low = 0;
    Real high = 0;
    friend bool operator==(const DifferenceRange&, const DifferenceRange&) = default;
};

// [i][j]: the range of w_i - w_j (0-based). Diagonal entries are [0, 0].
using DifferenceTable = std::array<std::array<DifferenceRange, kMaxGroup>, kMaxGroup>;

// [lower_i - upper_j, upper_i - lower_j] for the first intervals.size() (at most 13)
// entries: bounds every difference range holds, whatever the region.
DifferenceTable IntervalDifferences(std::span<const WeightInterval> intervals);

// The ranges of a goal without subgoals: min and max of w_i - w_j over the region of its
// n = m.Size() members, in closed form from the closed ratio bounds. Writes [0, n) x [0, n)
// and leaves the rest of `out` alone; false (out untouched) when the group is empty.
bool BottomDifferences(const ConstraintMatrix& m, DifferenceTable& out);

// The ranges of a goal with n = m.Size() subgoals, subgoal t giving subgoals[t], over
// `alternatives` (at most 13) alternatives: low(i, j) is the minimum over the region of
// sum_t v_t low_t(i, j), read off the vertex list when there is one and otherwise one small
// LP per pair, the composite intervals' optimiser on the applied bounds (scaled in a wide
// region); high(i, j) is -low(j, i), which is the maximum of sum_t v_t high_t(i, j)
// because every subgoal's ranges hold the same identity. An LP that ends without an optimal
// basis (after `pivotLimit` pivots, or broken by rounding) gives an outer bound instead:
// the largest of the minimum over the box of the closed-form intervals cut by sum v = 1,
// min_t low_t(i, j) and lower_i - upper_j, the interval term only when `intervals` (the
// goal's own, or empty) holds both alternatives. Never a range narrower than the true one.
// Writes [0, alternatives)^2; false (out untouched) when the group is empty or fewer than
// n tables, or a null one, are given.
bool CompositeDifferences(const ConstraintMatrix& m,
                          std::span<const DifferenceTable* const> subgoals, int alternatives,
                          std::span<const WeightInterval> intervals, DifferenceTable& out,
                          long pivotLimit = kPivotLimit);

}  // namespace engine
