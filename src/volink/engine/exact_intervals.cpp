#include "volink/engine/exact_intervals.h"

#include <algorithm>
#include <cmath>

#include "volink/engine/small_lp.h"

namespace engine {
namespace {

constexpr long kRefreshAfter = 1000;  // pivots of one dictionary before it starts over

}  // namespace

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

std::vector<RegionOptimiser::Edge> LpEdges(const BoundTable& applied, const BoundTable& upper,
                                           int n) {
    std::vector<RegionOptimiser::Edge> edges;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (r == c || !IsFinite(applied[r][c])) continue;
            if (applied[r][c] > upper[r][c] * (1 + 1e-12)) continue;
            edges.push_back({c, r, applied[r][c]});
        }
    }
    return edges;
}

// The cone rows w_c - v * w_r <= 0, then sum w <= 1.
std::vector<LpRow> LpRows(const std::vector<RegionOptimiser::Edge>& edges, int n) {
    std::vector<LpRow> rows;
    for (const auto& e : edges) {
        LpRow row;
        row.g[e.c] = 1;
        row.g[e.r] = -e.v;
        rows.push_back(row);
    }
    LpRow total;
    for (int k = 0; k < n; ++k)
        total.g[k] = 1;
    total.h = 1;
    rows.push_back(total);
    return rows;
}

}  // namespace

RegionOptimiser::RegionOptimiser(const BoundTable& applied, const BoundTable& upper, int n)
    : n_(n), edges_(LpEdges(applied, upper, n)), fresh_(n, LpRows(edges_, n)) {}

// The corner of the final basis rebuilt from the bounds: members at 0 in the LP's point
// stay 0, the others follow by chain products along the bounds that the point holds with
// equality (the basis's own first), scaled to a total of 1. `fallback` (the LP's value)
// is kept when those bounds do not fix the corner, the corner breaks a bound, or its
// value strays from the LP's.
Real RegionOptimiser::Polished(const LpResult& r, const std::array<Real, kMaxGroup>& c,
                               Real fallback) const {
    Real largest = 0;
    for (int k = 0; k < n_; ++k)
        largest = std::max(largest, r.x[k]);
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
    while (!Contains(positive, root))
        ++root;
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
    for (int k = 0; k < n_; ++k)
        total += w[k];
    Real value = 0;
    for (int k = 0; k < n_; ++k)
        value += c[k] * w[k] / total;
    return std::abs(value - fallback) <= 1e-6 * std::max<Real>(1, std::abs(fallback)) ? value
                                                                                      : fallback;
}

// Over the cone cut by sum w <= 1 the maximum of a non-negative objective lies on
// sum w = 1 (or is 0).
Real RegionOptimiser::MaximumOfNonNegative(const std::array<Real, kMaxGroup>& c, std::size_t slot) {
    if (*std::max_element(c.begin(), c.begin() + n_) <= 0) return 0;
    // A new slot starts where the last one stands: nearby optima, few pivots.
    while (slots_.size() <= slot)
        slots_.push_back(slots_.empty() ? fresh_ : slots_.back());
    // A dictionary pivoted for long gathers rounding; it starts over now and then.
    if (slots_[slot].Pivots() > kRefreshAfter) slots_[slot] = fresh_;
    const LpResult r = slots_[slot].Maximise(c);
    return Polished(r, c, r.value);
}

// On sum w = 1, c . w = s + (c - s) . w for any constant s.
Real RegionOptimiser::Maximum(const std::array<Real, kMaxGroup>& c, std::size_t slot) {
    const Real low = *std::min_element(c.begin(), c.begin() + n_);
    std::array<Real, kMaxGroup> shifted{};
    for (int k = 0; k < n_; ++k)
        shifted[k] = c[k] - low;
    return low + MaximumOfNonNegative(shifted, slot);
}

Real RegionOptimiser::Minimum(const std::array<Real, kMaxGroup>& c, std::size_t slot) {
    const Real high = *std::max_element(c.begin(), c.begin() + n_);
    std::array<Real, kMaxGroup> flipped{};
    for (int k = 0; k < n_; ++k)
        flipped[k] = high - c[k];
    return high - MaximumOfNonNegative(flipped, slot);
}

}  // namespace engine
