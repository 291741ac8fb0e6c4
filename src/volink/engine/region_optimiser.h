#pragma once
// The weight intervals of a goal with subgoals where the region keeps no vertex list: the
// extremes of linear functions over { w >= 0, sum w = 1, applied bounds }, by a small LP.

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "volink/engine/bound_table.h"
#include "volink/engine/small_lp.h"
#include "volink/engine/weight_interval.h"

namespace engine {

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
// the rebuilt corner itself where there is one. The plain LP would take a weight of 1e-300
// times a bound of 1 for a zero, and a minimum found as the complement of a maximum would
// lose every digit of a tiny result.
//
// An LP that ends without an optimal basis (the pivot limit, or a dictionary rounding has
// broken) gives the extreme over the box of the closed-form intervals cut by sum w = 1,
// which holds the region: a looser end, never a narrower one. Its slot starts over.
class RegionOptimiser {
  public:
    // `upper` is the closure of `applied`; bounds looser than it are never tight and are
    // left out of the LP. `pivotLimit` bounds each LP (tests force the safe path with a
    // small one).
    RegionOptimiser(const BoundTable& applied, const BoundTable& upper, int n, bool wide = false,
                    long pivotLimit = kPivotLimit);

    Real Maximum(const std::array<Real, kMaxGroup>& c, std::size_t slot);
    Real Minimum(const std::array<Real, kMaxGroup>& c, std::size_t slot);

    // False when the last Maximum or Minimum gave the box's outer bound.
    bool LastOptimal() const { return lastOptimal_; }

    // One applied bound as an equality: w_c = v * w_r.
    struct Edge {
        int c;
        int r;
        Real v;
    };

  private:
    using Point = std::array<Real, kMaxGroup>;
    struct Optimum {
        bool optimal = true;   // false: the LP stopped short, value and corner mean nothing
        bool rebuilt = false;  // the value is taken at a corner rebuilt from the basis
        Real value = 0;
        std::optional<Point> corner;  // wide regions: the rebuilt corner, sum 1
    };
    // max of c . w over the region for c >= 0.
    Optimum MaximumOfNonNegative(const Point& c, std::size_t slot);
    // One LP of the slot for `objective`, c scaled for the LP (by `unit` in a wide region).
    Optimum Solve(const Point& c, const Point& objective, Real unit, std::size_t slot);
    std::optional<Real> Polished(const LpResult& r, const Point& c) const;
    // The corner of the final basis, from the weights of the LP's point; see Polished.
    // Unnormalised, with its root member at 1.
    std::optional<Point> CornerOfBasis(const LpResult& r, const Point& weights) const;
    // The largest (or smallest) value of c . w over corners_.
    Real BestCorner(const Point& c, bool largest) const;

    int n_;
    bool wide_;
    long pivotLimit_;
    bool lastOptimal_ = true;
    std::array<WeightInterval, kMaxGroup> box_{};  // the closed-form intervals
    Point scale_{};            // wide regions: each member's largest weight, else 1
    std::vector<Edge> edges_;  // in the order of the cone rows
    SmallLp fresh_;            // the dictionary at the origin
    std::vector<SmallLp> slots_;
    std::vector<Point> points_;   // each slot's last optimal point
    std::vector<Point> corners_;  // known corners of the region
};

}  // namespace engine
