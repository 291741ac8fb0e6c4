#include "volink/engine/exact_intervals.h"

#include <algorithm>
#include <cmath>

#include "volink/engine/closure.h"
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
        // Rows scaled to a largest coefficient of 1, so that slacks and reduced costs of
        // all rows compare on one scale whatever the size of the bound.
        const Real scale = std::max<Real>(1, e.v);
        LpRow row;
        row.g[e.c] = 1 / scale;
        row.g[e.r] = -e.v / scale;
        rows.push_back(row);
    }
    LpRow total;
    for (int k = 0; k < n; ++k)
        total.g[k] = 1;
    total.h = 1;
    rows.push_back(total);
    return rows;
}

std::array<Real, kMaxGroup> Normalised(std::array<Real, kMaxGroup> w, int n) {
    Real total = 0;
    for (int k = 0; k < n; ++k)
        total += w[k];
    for (int k = 0; k < n; ++k)
        w[k] /= total;
    return w;
}

}  // namespace

RegionOptimiser::RegionOptimiser(const BoundTable& applied, const BoundTable& upper, int n)
    : n_(n), edges_(LpEdges(applied, upper, n)), fresh_(n, LpRows(edges_, n)) {
    // The corners where one member is largest (every other at its implied lower ratio to
    // it) or smallest (every other at its implied upper ratio), from the closure.
    for (int a = 0; a < n; ++a) {
        std::array<Real, kMaxGroup> top{};
        std::array<Real, kMaxGroup> bottom{};
        bool bottomExists = true;
        for (int b = 0; b < n; ++b) {
            top[b] = b == a ? 1 : ImpliedLower(upper, a, b);
            bottom[b] = b == a ? 1 : upper[a][b];
            bottomExists = bottomExists && IsFinite(bottom[b]);
        }
        corners_.push_back(Normalised(top, n));
        if (bottomExists) corners_.push_back(Normalised(bottom, n));
    }
}

Real RegionOptimiser::BestCorner(const std::array<Real, kMaxGroup>& c, bool largest) const {
    Real best = largest ? -kUnbounded : kUnbounded;
    for (const auto& w : corners_) {
        Real value = 0;
        for (int k = 0; k < n_; ++k)
            value += c[k] * w[k];
        best = largest ? std::max(best, value) : std::min(best, value);
    }
    return best;
}

// The corner of the final basis rebuilt from the bounds. Unknowns out of the basis are 0,
// and so is every member tied to one by a bound the basis holds with equality; the
// member with the largest weight in the LP's point and those tied to it by such bounds
// follow by chain products, scaled to a total of 1; any other member must be 0 in the
// LP's point too. The result is a point of the region, so its value never lies outside
// the true range. `fallback` (the LP's value) is kept when the basis does not fix the
// corner this way, the corner breaks a bound, or its value is far from the LP's.
Real RegionOptimiser::Polished(const LpResult& r, const std::array<Real, kMaxGroup>& c,
                               Real fallback) const {
    MemberSet zero = 0;
    std::vector<const Edge*> tight;
    for (int k = 0; k < n_; ++k) {
        const int id = r.nonbasic[k];
        if (id < n_) {
            zero = static_cast<MemberSet>(zero | (1u << id));
        } else if (id - n_ < static_cast<int>(edges_.size())) {
            tight.push_back(&edges_[id - n_]);
        }
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (const Edge* e : tight) {
            if (Contains(zero, e->c) != Contains(zero, e->r)) {
                zero = static_cast<MemberSet>(zero | (1u << e->c) | (1u << e->r));
                grew = true;
            }
        }
    }
    int root = -1;
    for (int k = 0; k < n_; ++k) {
        if (!Contains(zero, k) && (root < 0 || r.x[k] > r.x[root])) root = k;
    }
    if (root < 0 || r.x[root] <= 0) return fallback;
    std::array<Real, kMaxGroup> w{};
    MemberSet reached = static_cast<MemberSet>(1u << root);
    w[root] = 1;
    for (bool grew = true; grew;) {
        grew = false;
        for (const Edge* e : tight) {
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
    for (int k = 0; k < n_; ++k) {
        if (!Contains(reached, k) && !Contains(zero, k) && r.x[k] > 1e-6 * r.x[root])
            return fallback;
    }
    for (const Edge& e : edges_) {
        if (Exceeds(w[e.c], e.v * w[e.r])) return fallback;
    }
    Real total = 0;
    for (int k = 0; k < n_; ++k)
        total += w[k];
    Real value = 0;
    for (int k = 0; k < n_; ++k)
        value += c[k] * w[k] / total;
    return std::abs(value - fallback) <= 1e-3 ? value : fallback;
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
    // The corners are points of the region: the LP's answer is never worse than they are.
    return std::max(low + MaximumOfNonNegative(shifted, slot), BestCorner(c, true));
}

Real RegionOptimiser::Minimum(const std::array<Real, kMaxGroup>& c, std::size_t slot) {
    const Real high = *std::max_element(c.begin(), c.begin() + n_);
    std::array<Real, kMaxGroup> flipped{};
    for (int k = 0; k < n_; ++k)
        flipped[k] = high - c[k];
    return std::min(high - MaximumOfNonNegative(flipped, slot), BestCorner(c, false));
}

}  // namespace engine
