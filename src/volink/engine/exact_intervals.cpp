#include "volink/engine/exact_intervals.h"

#include <algorithm>
#include <cmath>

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

RegionOptimiser::RegionOptimiser(const BoundTable& applied, int n) : n_(n) {
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (r != c && IsFinite(applied[r][c])) edges_.push_back({c, r, applied[r][c]});
        }
    }
}

// The cone { w >= 0, applied bounds }: every row w_c - v * w_r <= 0.
void RegionOptimiser::AddConeRows(SmallLp& lp) const {
    for (const Edge& e : edges_) {
        LpRow row;
        row.g[e.c] = 1;
        row.g[e.r] = -e.v;
        lp.AddRow(row);
    }
}

// The corner of the final basis rebuilt from the bounds: members at 0 in the LP's point
// stay 0, the others follow by chain products along the bounds that the point holds with
// equality (the basis's own first), scaled to a total of 1. `fallback` (the LP's value)
// is kept when those bounds do not fix the corner, the corner breaks a bound, or its
// value strays from the LP's.
Real RegionOptimiser::Polished(const LpResult& r, const std::array<Real, kMaxGroup>& c,
                               Real fallback) const {
    Real largest = 0;
    for (int k = 0; k < n_; ++k) largest = std::max(largest, r.x[k]);
    if (largest <= 0) return fallback;
    const Real tiny = kRelTolerance * largest;
    MemberSet positive = 0;
    for (int k = 0; k < n_; ++k) {
        if (r.x[k] > tiny) positive = static_cast<MemberSet>(positive | (1u << k));
    }
    std::vector<const Edge*> tight;
    for (int k = 0; k < n_; ++k) {
        const int id = r.nonbasic[k] - n_;
        if (id >= 0 && id < static_cast<int>(edges_.size())) tight.push_back(&edges_[id]);
    }
    for (const Edge& e : edges_) {
        if (std::abs(r.x[e.c] - e.v * r.x[e.r]) <= tiny * std::max<Real>(1, e.v))
            tight.push_back(&e);
    }
    int root = 0;
    while (!Contains(positive, root)) ++root;
    std::array<Real, kMaxGroup> w{};
    MemberSet reached = static_cast<MemberSet>(1u << root);
    w[root] = 1;
    for (bool grew = true; grew;) {
        grew = false;
        for (const Edge* e : tight) {
            if (!Contains(positive, e->c) || !Contains(positive, e->r)) continue;
            if (Contains(reached, e->r) && !Contains(reached, e->c)) {
                w[e->c] = e->v * w[e->r];
                reached = static_cast<MemberSet>(reached | (1u << e->c));
                grew = true;
            } else if (Contains(reached, e->c) && !Contains(reached, e->r)) {
                w[e->r] = w[e->c] / e->v;
                reached = static_cast<MemberSet>(reached | (1u << e->r));
                grew = true;
            }
        }
    }
    if (reached != positive) return fallback;
    for (const Edge& e : edges_) {
        if (w[e.c] > e.v * w[e.r] * (1 + 1e-7)) return fallback;
    }
    Real total = 0;
    for (int k = 0; k < n_; ++k) total += w[k];
    Real value = 0;
    for (int k = 0; k < n_; ++k) value += c[k] * w[k] / total;
    return std::abs(value - fallback) <= 1e-6 * std::max<Real>(1, std::abs(fallback)) ? value
                                                                                    : fallback;
}

// Objectives are shifted to be non-negative with a zero entry. Over the cone cut by
// sum w <= 1 the maximum of such an objective lies on sum w = 1.
Real RegionOptimiser::Maximum(const std::array<Real, kMaxGroup>& coef) const {
    const Real shift = Smallest(coef, n_);
    const std::array<Real, kMaxGroup> c = Shifted(coef, n_, shift);
    if (*std::max_element(c.begin(), c.begin() + n_) == 0) return shift;
    SmallLp lp(n_);
    AddConeRows(lp);
    LpRow total;
    for (int k = 0; k < n_; ++k) total.g[k] = 1;
    total.h = 1;
    lp.AddRow(total);
    const LpResult r = lp.Maximise(c);
    return shift + Polished(r, c, r.value);
}

// min { c.w : sum w = 1 } = 1 / max { sum w : c.w <= 1 } over the cone, by homogeneity;
// an unbounded sum means a point of the region where c.w = 0.
Real RegionOptimiser::Minimum(const std::array<Real, kMaxGroup>& coef) const {
    const Real shift = Smallest(coef, n_);
    const std::array<Real, kMaxGroup> c = Shifted(coef, n_, shift);
    if (*std::max_element(c.begin(), c.begin() + n_) == 0) return shift;
    SmallLp lp(n_);
    AddConeRows(lp);
    LpRow bound;
    bound.g = c;
    bound.h = 1;
    lp.AddRow(bound);
    std::array<Real, kMaxGroup> ones{};
    for (int k = 0; k < n_; ++k) ones[k] = 1;
    const LpResult r = lp.Maximise(ones);
    if (!r.bounded || r.value <= 0) return shift;
    return shift + Polished(r, c, 1 / r.value);
}

}  // namespace engine
