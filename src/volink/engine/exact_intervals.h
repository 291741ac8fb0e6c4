#pragma once
// Weight intervals computed straight from the bounds, without a vertex list: the extremes
// of linear functions over the region { w >= 0, sum w = 1, applied bounds }.

#include <array>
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

// Extremes of sum_t w_t * c[t] over the region of `applied`, by a small LP per call. The
// LP finds the optimal corner; its value is then taken at that corner rebuilt from the
// tight bounds by chain products, which stays accurate where nearly parallel bounds make
// the pivoted dictionary lose digits.
class RegionOptimiser {
  public:
    RegionOptimiser(const BoundTable& applied, int n);

    Real Maximum(const std::array<Real, kMaxGroup>& c) const;
    Real Minimum(const std::array<Real, kMaxGroup>& c) const;

      // One applied bound as an equality: w_c = v * w_r.
    struct Edge {
        int c;
        int r;
        Real v;
    };

private:
    void AddConeRows(SmallLp& lp) const;
    Real Polished(const LpResult& r, const std::array<Real, kMaxGroup>& c,
                  Real fallback) const;

    int n_;
    std::vector<Edge> edges_;  // in the order of the cone rows
};

}  // namespace engine
