#pragma once
// What the closed ratio bounds of a region give without a vertex list or an LP: the weight
// intervals of a goal without subgoals, the corner where one member is largest, and an
// outer bound of a linear function. `upper` is a closed table (row r, column c bounds
// w_c / w_r, infinite where unbounded) over members 0..n-1.

#include <array>
#include <optional>
#include <span>

#include "volink/engine/bound_table.h"
#include "volink/engine/weight_interval.h"

namespace engine {

// Interval of w_a (0-based). The maximum sets every other member at its implied lower
// ratio to a, the minimum at its implied upper ratio (0 when some ratio to a is unbounded);
// the closure makes both points feasible. n >= 1.
WeightInterval ClosedFormInterval(const BoundTable& upper, int n, int a);

// The point where w_a is largest, normalised to sum 1, computed relative to the smallest
// of the bounds on ratios to a, so that no reciprocal of a tiny bound overflows (the plain
// sum of reciprocals made a denormal largest weight 0). Nothing when one of those bounds
// underflowed to 0: w_a is then 0 throughout the region.
std::optional<std::array<Real, kMaxGroup>> LargestCornerScaled(const BoundTable& upper, int n,
                                                               int a);

// The largest (or smallest) value of c . w over the box of the members' intervals `box`
// cut by sum w = 1: the region lies in that set, so this bounds the value over the region
// from outside (to rounding). Members 0..box.size()-1.
Real BoxExtreme(std::span<const WeightInterval> box, const std::array<Real, kMaxGroup>& c,
                bool largest);

}  // namespace engine
