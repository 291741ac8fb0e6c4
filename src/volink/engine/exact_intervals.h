#pragma once
// Weight intervals computed straight from the bounds, without a vertex list: the extremes
// of linear functions over the region { w >= 0, sum w = 1, applied bounds }.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "volink/engine/bound_table.h"
#include "volink/engine/small_lp.h"
#include "volink/engine/weight_interval.h"

namespace engine {

// Interval of w_a (0-based) from the closed bounds. The maximum sets every other member
// at its implied lower ratio to a, the minimum at its implied upper ratio (0 when some
// ratio to a is unbounded); the closure makes both points feasible. n >= 1.
WeightInterval ClosedFormInterval(const BoundTable& upper, int n, int a);

// Extremes of sum_t w_t * c[t] over the region of the applied bounds. Both are maxima of
// a non-negative objective over the cone of the bounds cut by sum w <= 1, one small LP.
// Each call names a slot: a dictionary of its own that starts where the slot's previous
// call ended, so a slot kept for one alternative's end finds its optimum again in a pivot
// or two when the objective has moved a little. The LP finds the optimal corner; the
// value is then taken at that corner rebuilt from the tight bounds by chain products,
// which stays accurate where nearly parallel bounds make the dictionary lose digits, and
// is checked against the corners known in closed form (where one member is largest or
// smallest), which the LP can miss by rounding in regions with extreme ratios.
class RegionOptimiser {
  public:
    // `upper` is the closure of `applied`; bounds looser than it are never tight and are
    // left out of the LP.
    RegionOptimiser(const BoundTable& applied, const BoundTable& upper, int n);

    Real Maximum(const std::array<Real, kMaxGroup>& c, std::size_t slot);
    Real Minimum(const std::array<Real, kMaxGroup>& c, std::size_t slot);

    // One applied bound as an equality: w_c = v * w_r.
    struct Edge {
        int c;
        int r;
        Real v;
    };

  private:
    // max of c . w over the region for c >= 0.
    Real MaximumOfNonNegative(const std::array<Real, kMaxGroup>& c, std::size_t slot);
    Real Polished(const LpResult& r, const std::array<Real, kMaxGroup>& c, Real fallback) const;
    // The largest (or smallest) value of c . w over corners_.
    Real BestCorner(const std::array<Real, kMaxGroup>& c, bool largest) const;

    int n_;
    std::vector<Edge> edges_;  // in the order of the cone rows
    SmallLp fresh_;            // the dictionary at the origin
    std::vector<SmallLp> slots_;
    std::vector<std::array<Real, kMaxGroup>> corners_;  // known corners of the region
};

}  // namespace engine
