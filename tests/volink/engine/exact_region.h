#pragma once
// The exact reference of the engine tests: optima of linear functions over a region
// { w >= 0, sum w = 1, w_i <= v * w_j } in exact arithmetic. Every bound is taken at the
// exact value of its double, or at the exact implied lower bound of its ratio where that
// is larger: the engine applies a bound no lower than its double's implied lower bound,
// which pins the ratio, while the exact one can lie a rounding above it, and the cycle's
// product a hair below 1 would force every member on it to 0. The simplex runs on integers
// with Bland's rule, which cannot cycle there, so the optimum has no rounding and no
// tolerance at all.

#include <gmpxx.h>

#include <vector>

#include "brute_force.h"

namespace engine::testing {

using Rational = mpq_class;
using RationalVector = std::vector<Rational>;

class ExactRegion {
  public:
    // The region of the bounds a matrix applied since its last rebuild, in their order,
    // over n members.
    ExactRegion(int n, const std::vector<Applied>& applied);

    // The largest and smallest value of c . w over the region (c has n entries). One
    // dictionary is kept from call to call, so a series of objectives costs few pivots.
    Rational Maximum(const RationalVector& c);
    Rational Minimum(const RationalVector& c);

    // Whether some ratio is bounded both ways within a factor of 1 + 1e-6 without being
    // pinned to rounding: u_ij * u_ji - 1 between 1e-14 and 1e-6.
    bool HasThinRatio() const { return thin_; }

  private:
    // Over the cone of the bounds cut by sum w <= 1, whose origin is feasible: the maximum
    // of a non-negative objective, which lies on sum w = 1.
    Rational MaximumOfNonNegative(const RationalVector& c);
    void Pivot(int leave, int enter);

    int n_;
    int m_;
    // Fraction-free dictionary: x_B[r] = (b[r] - sum_k a[r][k] x_N[k]) / d, all integers
    // and d > 0 (the last pivot), so each pivot's division is exact and needs no gcd. Ids
    // below n are weights, n + r the slack of row r.
    std::vector<std::vector<mpz_class>> a_;
    std::vector<mpz_class> b_;
    mpz_class d_ = 1;
    std::vector<int> basic_;
    std::vector<int> nonbasic_;
    bool thin_ = false;
};

// A double's exact value.
inline Rational Exact(double v) {
    return Rational(v);
}

}  // namespace engine::testing
