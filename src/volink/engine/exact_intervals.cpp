#include "volink/engine/exact_intervals.h"

#include <algorithm>

#include "volink/engine/small_lp.h"

namespace engine {

WeightInterval ClosedFormInterval(const BoundTable& upper, int n, int a) {
    // upper[r][c] bounds w_c / w_r.
    Real atMax = 1;  // sum of w_b / w_a at the maximum of w_a
    Real atMin = 1;  // the same at the minimum
    bool minIsZero = false;
    for (int b = 0; b < n; ++b) {
        if (b == a) continue;
        if (IsFinite(upper[b][a])) atMax += 1 / upper[b][a];
        if (IsFinite(upper[a][b])) {
            atMin += upper[a][b];
        } else {
            minIsZero = true;
        }
    }
    return {minIsZero ? 0 : 1 / atMin, 1 / atMax};
}

namespace {

// The cone { w >= 0, applied bounds }: every row w_c - v * w_r <= 0.
void AddConeRows(const BoundTable& applied, int n, SmallLp& lp) {
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (r == c || !IsFinite(applied[r][c])) continue;
            LpRow row;
            row.g[c] = 1;
            row.g[r] = -applied[r][c];
            lp.AddRow(row);
        }
    }
}

Real Smallest(const std::array<Real, kMaxGroup>& c, int n) {
    return *std::min_element(c.begin(), c.begin() + n);
}

// c - shift * 1; as sum w = 1 this moves the optimum by exactly shift.
std::array<Real, kMaxGroup> Shifted(const std::array<Real, kMaxGroup>& c, int n, Real shift) {
    std::array<Real, kMaxGroup> out{};
    for (int k = 0; k < n; ++k)
        out[k] = c[k] - shift;
    return out;
}

}  // namespace

RegionOptimiser::RegionOptimiser(const BoundTable& applied, int n) : applied_(applied), n_(n) {}

// Objectives are shifted to be non-negative with a zero entry. Over the cone cut by
// sum w <= 1 the maximum of such an objective lies on sum w = 1.
Real RegionOptimiser::Maximum(const std::array<Real, kMaxGroup>& coef) const {
    const Real shift = Smallest(coef, n_);
    const std::array<Real, kMaxGroup> c = Shifted(coef, n_, shift);
    if (*std::max_element(c.begin(), c.begin() + n_) == 0) return shift;
    SmallLp lp(n_);
    AddConeRows(applied_, n_, lp);
    LpRow total;
    for (int k = 0; k < n_; ++k)
        total.g[k] = 1;
    total.h = 1;
    lp.AddRow(total);
    return shift + lp.Maximise(c).value;
}

// min { c.w : sum w = 1 } = 1 / max { sum w : c.w <= 1 } over the cone, by homogeneity;
// an unbounded sum means a point of the region where c.w = 0.
Real RegionOptimiser::Minimum(const std::array<Real, kMaxGroup>& coef) const {
    const Real shift = Smallest(coef, n_);
    const std::array<Real, kMaxGroup> c = Shifted(coef, n_, shift);
    if (*std::max_element(c.begin(), c.begin() + n_) == 0) return shift;
    SmallLp lp(n_);
    AddConeRows(applied_, n_, lp);
    LpRow bound;
    bound.g = c;
    bound.h = 1;
    lp.AddRow(bound);
    std::array<Real, kMaxGroup> ones{};
    for (int k = 0; k < n_; ++k)
        ones[k] = 1;
    const LpResult r = lp.Maximise(ones);
    if (!r.bounded || r.value <= 0) return shift;
    return shift + 1 / r.value;
}

}  // namespace engine
