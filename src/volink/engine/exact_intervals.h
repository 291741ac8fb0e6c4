#pragma once
// Weight intervals computed straight from the bounds, without a vertex list: the extremes
// of linear functions over the region { w >= 0, sum w = 1, applied bounds }.

#include <array>
#include <cstddef>
#include <optional>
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
// Each call names a slot: a dictionary of its own (128 bytes per bound of the region)
// that starts where the slot's previous call ended, so a slot kept for one alternative's
// end finds its optimum again in a pivot or two when the objective has moved a little;
// a new slot starts from the slot whose last optimum scores best for its objective.
// The LP finds the optimal corner; the value is then taken at that corner rebuilt from
// the tight bounds by chain products, which stays accurate where nearly parallel bounds
// make the dictionary lose digits, and is checked against the corners known in closed
// form (where one member is largest or smallest), which the LP can miss by rounding in
// regions with extreme ratios.
//
// A wide region (an applied bound below kNarrowBound) has weights far apart in size: there
// the LP's unknowns are the weights divided by their largest values over the region, its
// objective is scaled to a largest coefficient of 1, and both ends are the objective at
// the rebuilt corner itself. The plain LP would take a weight of 1e-300 times a bound of
// 1 for a zero, and a minimum found as the complement of a maximum would lose every digit
// of a tiny result.
class RegionOptimiser {
  public:
    // `upper` is the closure of `applied`; bounds looser than it are never tight and are
    // left out of the LP.
    RegionOptimiser(const BoundTable& applied, const BoundTable& upper, int n, bool wide = false);

    Real Maximum(const std::array<Real, kMaxGroup>& c, std::size_t slot);
    Real Minimum(const std::array<Real, kMaxGroup>& c, std::size_t slot);

    // One applied bound as an equality: w_c = v * w_r.
    struct Edge {
        int c;
        int r;
        Real v;
    };

  private:
    using Point = std::array<Real, kMaxGroup>;
    struct Optimum {
        Real value = 0;
        std::optional<Point> corner;  // wide regions: the rebuilt corner, sum 1
    };
    // max of c . w over the region for c >= 0.
    Optimum MaximumOfNonNegative(const Point& c, std::size_t slot);
    Real Polished(const LpResult& r, const Point& c, Real fallback) const;
    // The corner of the final basis, from the weights of the LP's point; see Polished.
    // Unnormalised, with its root member at 1.
    std::optional<Point> CornerOfBasis(const LpResult& r, const Point& weights) const;
    // The largest (or smallest) value of c . w over corners_.
    Real BestCorner(const Point& c, bool largest) const;

    int n_;
    bool wide_;
    Point scale_{};            // wide regions: each member's largest weight, else 1
    std::vector<Edge> edges_;  // in the order of the cone rows
    SmallLp fresh_;            // the dictionary at the origin
    std::vector<SmallLp> slots_;
    std::vector<Point> points_;   // each slot's last optimal point
    std::vector<Point> corners_;  // known corners of the region
};

}  // namespace engine
