#include "volink/engine/region_optimiser.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <span>

#include "volink/engine/closed_form.h"
#include "volink/engine/closure.h"
#include "volink/engine/small_lp.h"

namespace engine {

namespace {

std::vector<RegionOptimiser::Edge> LpEdges(const BoundTable& applied, const BoundTable& upper,
                                           int n) {
    std::vector<RegionOptimiser::Edge> edges;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (r == c || !IsFinite(applied[r][c])) continue;
            if (applied[r][c] > upper[r][c] * (1 + kImpliedSlack)) continue;
            edges.push_back({c, r, applied[r][c]});
        }
    }
    return edges;
}

// The cone rows w_c - v * w_r <= 0, then sum w <= 1, over the unknowns w_k / scale[k].
std::vector<LpRow> LpRows(const std::vector<RegionOptimiser::Edge>& edges, int n,
                          const std::array<Real, kMaxGroup>& scale, bool wide) {
    std::vector<LpRow> rows;
    for (const auto& e : edges) {
        LpRow row;
        if (!wide) {
            // Rows scaled to a largest coefficient of 1, so that slacks and reduced costs of
            // all rows compare on one scale whatever the size of the bound.
            const Real s = std::max<Real>(1, e.v);
            row.g[e.c] = 1 / s;
            row.g[e.r] = -e.v / s;
        } else {
            const Real gc = scale[e.c];
            const Real gr = e.v * scale[e.r];
            const Real s = std::max(gc, gr);
            if (s > 0) {
                row.g[e.c] = gc / s;
                row.g[e.r] = -gr / s;
            }
        }
        rows.push_back(row);
    }
    LpRow total;
    const Real most = *std::max_element(scale.begin(), scale.begin() + n);
    for (int k = 0; k < n; ++k)
        total.g[k] = wide ? scale[k] / most : 1;
    total.h = wide ? 1 / most : 1;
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

std::array<WeightInterval, kMaxGroup> Box(const BoundTable& upper, int n) {
    std::array<WeightInterval, kMaxGroup> box{};
    for (int k = 0; k < n; ++k)
        box[k] = ClosedFormInterval(upper, n, k);
    return box;
}

// Each member's largest weight over the region (1 for a plain region).
std::array<Real, kMaxGroup> Scales(const std::array<WeightInterval, kMaxGroup>& box, int n,
                                   bool wide) {
    std::array<Real, kMaxGroup> scale{};
    for (int k = 0; k < n; ++k)
        scale[k] = wide ? box[k].upper : 1;
    return scale;
}

Real Dot(const std::array<Real, kMaxGroup>& c, const std::array<Real, kMaxGroup>& w, int n) {
    Real value = 0;
    for (int k = 0; k < n; ++k)
        value += c[k] * w[k];
    return value;
}

}  // namespace

RegionOptimiser::RegionOptimiser(const BoundTable& applied, const BoundTable& upper, int n,
                                 bool wide, long pivotLimit)
    : n_(n),
      wide_(wide),
      pivotLimit_(pivotLimit),
      box_(Box(upper, n)),
      scale_(Scales(box_, n, wide)),
      edges_(LpEdges(applied, upper, n)),
      fresh_(n, LpRows(edges_, n, scale_, wide)) {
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
        const Point largest = Normalised(top, n);
        if (IsFinite(std::abs(largest[a]))) {
            corners_.push_back(largest);
        } else if (const auto scaled = LargestCornerScaled(upper, n, a)) {
            corners_.push_back(*scaled);  // a reciprocal of a tiny bound overflowed
        }
        if (bottomExists) corners_.push_back(Normalised(bottom, n));
    }
}

Real RegionOptimiser::BestCorner(const Point& c, bool largest) const {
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
// follow by chain products; any other member must be 0 to rounding in the LP's point too
// (kStrayWeight). Nothing when the basis does not fix the corner this way or the corner
// breaks a bound by more than the relative tolerance.
//
// In a wide region the LP cannot see a bound whose row has a coefficient below its pivot
// tolerance: one far from tight, whose other member the basis sets to 0. Such a bound that
// the corner breaks is taken as tight instead, and the zero it meets is dropped, which
// moves the corner by no more than the LP's own tolerance; the result is checked again.
std::optional<RegionOptimiser::Point> RegionOptimiser::CornerOfBasis(const LpResult& r,
                                                                     const Point& x) const {
    MemberSet seeds = 0;
    std::vector<const Edge*> tight;
    for (int k = 0; k < n_; ++k) {
        const int id = r.nonbasic[k];
        if (id < n_) {
            seeds = static_cast<MemberSet>(seeds | (1u << id));
        } else if (id - n_ < static_cast<int>(edges_.size())) {
            tight.push_back(&edges_[id - n_]);
        }
    }
    // The members joined to `from` by tight bounds, `from` included.
    const auto joined = [&](MemberSet from) {
        for (bool grew = true; grew;) {
            grew = false;
            for (const Edge* e : tight) {
                if (Contains(from, e->c) != Contains(from, e->r)) {
                    from = static_cast<MemberSet>(from | (1u << e->c) | (1u << e->r));
                    grew = true;
                }
            }
        }
        return from;
    };
    for (int repairs = 0;; ++repairs) {
        const MemberSet zero = joined(seeds);
        int root = -1;
        for (int k = 0; k < n_; ++k) {
            if (!Contains(zero, k) && (root < 0 || x[k] > x[root])) root = k;
        }
        if (root < 0 || x[root] <= 0) return std::nullopt;
        Point w{};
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
            if (!Contains(reached, k) && !Contains(zero, k) && x[k] > kStrayWeight * x[root])
                return std::nullopt;
        }
        const Edge* broken = nullptr;
        for (const Edge& e : edges_) {
            if (Exceeds(w[e.c], e.v * w[e.r])) {
                broken = &e;
                break;
            }
        }
        if (!broken) return w;
        if (!wide_ || repairs == n_ || !Contains(reached, broken->c) || !Contains(zero, broken->r))
            return std::nullopt;
        seeds = static_cast<MemberSet>(seeds & ~joined(static_cast<MemberSet>(1u << broken->r)));
        tight.push_back(broken);
    }
}

// The value at the corner of the final basis, a point of the region to the relative
// tolerance, so it lies within the true range where the LP's rounded value may not.
// Nothing when there is no such corner or its value is far from the LP's.
std::optional<Real> RegionOptimiser::Polished(const LpResult& r, const Point& c) const {
    const std::optional<Point> w = CornerOfBasis(r, r.x);
    if (!w) return std::nullopt;
    Real total = 0;
    for (int k = 0; k < n_; ++k)
        total += (*w)[k];
    Real value = 0;
    for (int k = 0; k < n_; ++k)
        value += c[k] * (*w)[k] / total;
    if (!(std::abs(value - r.value) <= kCornerAgreement)) return std::nullopt;
    return value;
}

RegionOptimiser::Optimum RegionOptimiser::Solve(const Point& c, const Point& objective, Real unit,
                                                std::size_t slot) {
    const LpResult r = slots_[slot].Maximise(objective, pivotLimit_);
    if (r.status != LpStatus::kOptimal) {
        slots_[slot] = fresh_;
        points_[slot] = Point{};
        return {.optimal = false, .rebuilt = false, .value = 0, .corner = std::nullopt};
    }
    points_[slot] = r.x;
    if (!wide_) {
        const std::optional<Real> value = Polished(r, c);
        return {.optimal = true,
                .rebuilt = value.has_value(),
                .value = value.value_or(r.value),
                .corner = std::nullopt};
    }

    Point weights{};
    for (int k = 0; k < n_; ++k)
        weights[k] = r.x[k] * scale_[k];
    const Real lp = r.value * unit;
    std::optional<Point> corner = CornerOfBasis(r, weights);
    if (corner) {
        const Point w = *corner;
        const Real total = std::accumulate(w.begin(), w.begin() + n_, Real{0});
        bool finite = IsFinite(total);
        for (int k = 0; k < n_; ++k)
            (*corner)[k] = w[k] / total;
        const Real value = Dot(c, *corner, n_);
        // The LP's value is at least `unit` (the point where the best member is largest).
        if (!finite || !(std::abs(value - lp) <= kCornerAgreement * lp)) corner.reset();
    }
    return {.optimal = true,
            .rebuilt = corner.has_value(),
            .value = corner ? Dot(c, *corner, n_) : lp,
            .corner = corner};
}

// Over the cone cut by sum w <= 1 the maximum of a non-negative objective lies on
// sum w = 1 (or is 0).
RegionOptimiser::Optimum RegionOptimiser::MaximumOfNonNegative(const Point& c, std::size_t slot) {
    Point objective = c;
    Real unit = 1;  // what one unit of the LP's objective is worth
    if (wide_) {
        for (int k = 0; k < n_; ++k)
            objective[k] = c[k] * scale_[k];
        unit = *std::max_element(objective.begin(), objective.begin() + n_);
        if (!(unit > 0)) return {};
        for (int k = 0; k < n_; ++k)
            objective[k] /= unit;
    } else if (*std::max_element(c.begin(), c.begin() + n_) <= 0) {
        return {};
    }
    // A new slot starts from the slot whose last optimum scores best for this objective.
    while (slots_.size() <= slot) {
        std::size_t from = points_.size();
        Real best = -kUnbounded;
        for (std::size_t q = 0; q < points_.size(); ++q) {
            Real value = 0;
            for (int k = 0; k < n_; ++k)
                value += objective[k] * points_[q][k];
            if (value > best) {
                best = value;
                from = q;
            }
        }
        slots_.push_back(from < slots_.size() ? slots_[from] : fresh_);
        points_.push_back(from < points_.size() ? points_[from] : Point{});
    }
    if (slots_[slot].Pivots() > kRefreshAfter) slots_[slot] = fresh_;
    const bool warm = slots_[slot].Pivots() > 0;
    const Optimum first = Solve(c, objective, unit, slot);
    if (!first.optimal || first.rebuilt || !warm) return first;
    // A warm start can end in a basis that fixes no corner, whose own value then lies off
    // by up to 1e-9 beside nearly parallel bounds; from the origin the simplex finds one.
    slots_[slot] = fresh_;
    return Solve(c, objective, unit, slot);
}

// On sum w = 1, c . w = s + (c - s) . w for any constant s.
Real RegionOptimiser::Maximum(const Point& c, std::size_t slot) {
    const Real low = *std::min_element(c.begin(), c.begin() + n_);
    Point shifted{};
    for (int k = 0; k < n_; ++k)
        shifted[k] = c[k] - low;
    const Optimum best = MaximumOfNonNegative(shifted, slot);
    lastOptimal_ = best.optimal;
    if (!best.optimal) return BoxExtreme(std::span(box_).first(n_), c, true);
    // The known corners are points of the region, so an LP answer below one of them is
    // rounding, and the corner's value is the better answer.
    const Real value = best.corner ? Dot(c, *best.corner, n_) : low + best.value;
    // Every point's value lies between the smallest and the largest coefficient.
    if (wide_) {
        const Real high = *std::max_element(c.begin(), c.begin() + n_);
        return std::clamp(std::max(value, BestCorner(c, true)), low, high);
    }
    return std::max(value, BestCorner(c, true));
}

Real RegionOptimiser::Minimum(const Point& c, std::size_t slot) {
    const Real high = *std::max_element(c.begin(), c.begin() + n_);
    Point flipped{};
    for (int k = 0; k < n_; ++k)
        flipped[k] = high - c[k];
    const Optimum best = MaximumOfNonNegative(flipped, slot);
    lastOptimal_ = best.optimal;
    if (!best.optimal) return BoxExtreme(std::span(box_).first(n_), c, false);
    const Real value = best.corner ? Dot(c, *best.corner, n_) : high - best.value;
    if (wide_) {
        const Real low = *std::min_element(c.begin(), c.begin() + n_);
        return std::clamp(std::min(value, BestCorner(c, false)), low, high);
    }
    return std::min(value, BestCorner(c, false));
}

}  // namespace engine
