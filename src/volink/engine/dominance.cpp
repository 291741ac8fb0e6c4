#include "volink/engine/dominance.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "volink/engine/bound_table.h"
#include "volink/engine/small_lp.h"

namespace engine {
namespace {

constexpr long kRefreshAfter = 1000;  // pivots of one dictionary before it starts over
// The simplex ends at an optimal basis or, without saying so, at a pivot limit far above
// what any of these LPs needs (a few dozen pivots); an answer that took more than this is
// taken as one that did not converge.
constexpr long kTrustedPivots = 10000;

// The closed ratio bounds through the public getters: t[r][c] bounds w_c / w_r, infinite
// where there is no bound. They describe the same region as the applied bounds.
BoundTable ClosedTable(const ConstraintMatrix& m) {
    BoundTable t = UnboundedTable();
    const int n = m.Size();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (r == c) continue;
            const Real u = m.GetUpperBound(c + 1, r + 1);
            if (u != kNoBound) t[r][c] = u;
        }
    }
    return t;
}

// The implied lower bound on w_b / w_a.
Real LowerRatio(const BoundTable& u, int a, int b) {
    return IsFinite(u[b][a]) ? 1 / u[b][a] : 0;
}

// The largest w_i - w_j over the region of the closed table u. Where w_i can outweigh
// w_j, w_i - w_j = w_i (1 - w_j / w_i) has both factors largest at the corner where w_i is
// largest: every other member at its lowest ratio to i, the closure makes that a point of
// the region. Elsewhere w_i - w_j = -w_j (1 - w_i / w_j) with w_i / w_j <= 1, and both
// factors are smallest where w_j is smallest: every other member at its highest ratio to
// j, or w_j = 0 (and with it w_i) when one ratio to j is unbounded.
Real MaxDifference(const BoundTable& u, int n, int i, int j) {
    const Real t = LowerRatio(u, i, j);  // w_j / w_i
    if (t < 1) {
        Real total = 1;
        for (int k = 0; k < n; ++k) {
            if (k != i) total += LowerRatio(u, i, k);
        }
        return (1 - t) / total;
    }
    Real total = 1;
    for (int k = 0; k < n; ++k) {
        if (k == j) continue;
        if (!IsFinite(u[j][k])) return 0;
        total += u[j][k];
    }
    return -(1 - std::min<Real>(u[j][i], 1)) / total;
}

std::array<Real, kMaxGroup> Normalised(std::array<Real, kMaxGroup> w, int n) {
    Real total = 0;
    for (int k = 0; k < n; ++k)
        total += w[k];
    for (int k = 0; k < n; ++k)
        w[k] /= total;
    return w;
}

// Minima of linear functions over the region of a closed table: one dictionary,
// warm-started from objective to objective.
class RegionLp {
  public:
    RegionLp(const BoundTable& u, int n) : n_(n), fresh_(n, Rows(u, n)), lp_(fresh_) {
        // Points of the region known in closed form: one member largest (every other at its
        // lower ratio to it) or smallest (every other at its upper ratio).
        for (int a = 0; a < n; ++a) {
            std::array<Real, kMaxGroup> top{};
            std::array<Real, kMaxGroup> bottom{};
            bool bottomExists = true;
            for (int b = 0; b < n; ++b) {
                top[b] = b == a ? 1 : LowerRatio(u, a, b);
                bottom[b] = b == a ? 1 : u[a][b];
                bottomExists = bottomExists && IsFinite(bottom[b]);
            }
            corners_.push_back(Normalised(top, n));
            if (bottomExists) corners_.push_back(Normalised(bottom, n));
        }
    }

    // The minimum of c . v, or nothing when the simplex did not end in an optimal basis.
    std::optional<Real> Minimum(const std::array<Real, kMaxGroup>& c) {
        // On sum v = 1, c . v = high - (high - c) . v, and the maximum of a non-negative
        // objective over the cone cut by sum v <= 1 lies on sum v = 1.
        const Real high = *std::max_element(c.begin(), c.begin() + n_);
        std::array<Real, kMaxGroup> flipped{};
        for (int k = 0; k < n_; ++k)
            flipped[k] = high - c[k];
        Real best = high;
        for (const auto& w : corners_) {
            Real value = 0;
            for (int k = 0; k < n_; ++k)
                value += c[k] * w[k];
            best = std::min(best, value);
        }
        if (*std::max_element(flipped.begin(), flipped.begin() + n_) <= 0) return best;
        if (lp_.Pivots() > kRefreshAfter) lp_ = fresh_;
        const long before = lp_.Pivots();
        const LpResult r = lp_.Maximise(flipped);
        if (!r.bounded || lp_.Pivots() - before > kTrustedPivots) return std::nullopt;
        return std::min(best, high - r.value);
    }

  private:
    // The cone rows w_c - v w_r <= 0 of the closed bounds, scaled to a largest coefficient of
    // 1, then sum w <= 1. Every bound the region applies is among them (at its closed value,
    // never above 9999.999), so a chain product extreme enough for the pivots to pass over
    // its row is still held by the rows it comes from.
    static std::vector<LpRow> Rows(const BoundTable& u, int n) {
        std::vector<LpRow> rows;
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                if (r == c || !IsFinite(u[r][c])) continue;
                const Real scale = std::max<Real>(1, u[r][c]);
                LpRow row;
                row.g[c] = 1 / scale;
                row.g[r] = -u[r][c] / scale;
                rows.push_back(row);
            }
        }
        LpRow total;
        for (int k = 0; k < n; ++k)
            total.g[k] = 1;
        total.h = 1;
        rows.push_back(total);
        return rows;
    }

    int n_;
    SmallLp fresh_;
    SmallLp lp_;
    std::vector<std::array<Real, kMaxGroup>> corners_;
};

// A range that came out as no number is replaced by the outer bound given.
DifferenceRange Sound(DifferenceRange r, const DifferenceRange& outer) {
    if (!std::isfinite(r.low)) r.low = outer.low;
    if (!std::isfinite(r.high)) r.high = outer.high;
    return r;
}

}  // namespace

DifferenceTable IntervalDifferences(std::span<const WeightInterval> intervals) {
    DifferenceTable out{};
    const int n = static_cast<int>(std::min<std::size_t>(intervals.size(), kMaxGroup));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (i == j) continue;
            out[i][j] = {intervals[i].lower - intervals[j].upper,
                         intervals[i].upper - intervals[j].lower};
        }
    }
    return out;
}

bool BottomDifferences(const ConstraintMatrix& m, DifferenceTable& out) {
    const int n = m.Size();
    if (n == 0) return false;
    const BoundTable u = ClosedTable(m);
    DifferenceTable result{};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (i != j) result[i][j].high = MaxDifference(u, n, i, j);
        }
    }
    // A bound table reaching the ends of the number range could give no number; the
    // differences of the intervals bound every range.
    std::optional<DifferenceTable> outer;
    auto widest = [&](int i, int j) {
        if (!outer) {
            std::array<WeightInterval, kMaxGroup> intervals{};
            intervals.fill({0, 1});
            m.BottomIntervals(std::span(intervals).first(n));
            outer = IntervalDifferences(std::span(intervals).first(n));
        }
        return (*outer)[i][j];
    };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (i == j) {
                out[i][i] = {};
                continue;
            }
            const DifferenceRange r{-result[j][i].high, result[i][j].high};
            out[i][j] = std::isfinite(r.low) && std::isfinite(r.high) ? r : Sound(r, widest(i, j));
        }
    }
    return true;
}

bool CompositeDifferences(const ConstraintMatrix& m,
                          std::span<const DifferenceTable* const> subgoals, int alternatives,
                          std::span<const WeightInterval> intervals, DifferenceTable& out) {
    const int n = m.Size();
    const int a = std::clamp(alternatives, 0, kMaxGroup);
    if (n == 0 || subgoals.size() < static_cast<std::size_t>(n)) return false;
    for (int t = 0; t < n; ++t) {
        if (subgoals[t] == nullptr) return false;
    }
    const bool vertexPath = m.HasVertexList() && !m.Vertices().empty();
    std::optional<RegionLp> lp;
    if (!vertexPath) lp.emplace(ClosedTable(m), n);
    // An outer bound for a pair whose LP failed: the region lies in the simplex, and the
    // goal's intervals bound the difference too.
    auto outerLow = [&](int i, int j) {
        Real low = (*subgoals[0])[i][j].low;
        for (int t = 1; t < n; ++t)
            low = std::min(low, (*subgoals[t])[i][j].low);
        if (static_cast<int>(intervals.size()) > std::max(i, j))
            low = std::max(low, intervals[i].lower - intervals[j].upper);
        return low;
    };
    DifferenceTable lows{};
    std::array<Real, kMaxGroup> c{};
    for (int i = 0; i < a; ++i) {
        for (int j = 0; j < a; ++j) {
            if (i == j) continue;
            for (int t = 0; t < n; ++t)
                c[t] = (*subgoals[t])[i][j].low;
            std::optional<Real> low;
            if (vertexPath) {
                Real best = kUnbounded;
                for (const WeightVertex& v : m.Vertices()) {
                    Real value = 0;
                    for (int t = 0; t < n; ++t)
                        value += v.w[t] * c[t];
                    best = std::min(best, value);
                }
                low = best;
            } else {
                low = lp->Minimum(c);
            }
            lows[i][j].low = low && std::isfinite(*low) ? *low : outerLow(i, j);
        }
    }
    for (int i = 0; i < a; ++i) {
        for (int j = 0; j < a; ++j)
            out[i][j] =
                i == j ? DifferenceRange{} : DifferenceRange{lows[i][j].low, -lows[j][i].low};
    }
    return true;
}

}  // namespace engine
