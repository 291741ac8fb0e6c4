#include "volink/engine/dominance.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "volink/engine/bound_table.h"
#include "volink/engine/closed_form.h"
#include "volink/engine/region_optimiser.h"

namespace engine {
namespace {

// A bound table through the public getters, GetUpperBound for the closed bounds or
// GetAppliedBound for the applied ones: t[r][c] bounds w_c / w_r, infinite where there is
// no bound. Both describe the same region.
BoundTable Table(const ConstraintMatrix& m, Real (ConstraintMatrix::*bound)(int, int) const) {
    BoundTable t = UnboundedTable();
    const int n = m.Size();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (r == c) continue;
            const Real u = (m.*bound)(c + 1, r + 1);
            if (u != kNoBound) t[r][c] = u;
        }
    }
    return t;
}

BoundTable ClosedTable(const ConstraintMatrix& m) {
    return Table(m, &ConstraintMatrix::GetUpperBound);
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
//
// In a wide region the sum of reciprocals at i's largest corner can overflow (a bound below
// about 1e-308), which made a denormal difference 0: that corner is then taken relative to
// its smallest bound, and where a bound of 0 holds w_i at 0 the largest difference is
// -min w_j.
Real MaxDifference(const BoundTable& u, int n, int i, int j) {
    const Real t = LowerRatio(u, i, j);  // w_j / w_i
    if (t < 1) {
        Real total = 1;
        for (int k = 0; k < n; ++k) {
            if (k != i) total += LowerRatio(u, i, k);
        }
        if (IsFinite(total)) return (1 - t) / total;
        const auto corner = LargestCornerScaled(u, n, i);
        return corner ? (1 - t) * (*corner)[i] : -ClosedFormInterval(u, n, j).lower;
    }
    Real total = 1;
    for (int k = 0; k < n; ++k) {
        if (k == j) continue;
        if (!IsFinite(u[j][k])) return 0;
        total += u[j][k];
    }
    return -(1 - std::min<Real>(u[j][i], 1)) / total;
}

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
                          std::span<const WeightInterval> intervals, DifferenceTable& out,
                          long pivotLimit) {
    const int n = m.Size();
    const int a = std::clamp(alternatives, 0, kMaxGroup);
    if (n == 0 || subgoals.size() < static_cast<std::size_t>(n)) return false;
    for (int t = 0; t < n; ++t) {
        if (subgoals[t] == nullptr) return false;
    }
    const bool vertexPath = m.HasVertexList() && !m.Vertices().empty();
    // The composite intervals' optimiser, one warm slot for every pair: scaled in a wide
    // region, its values taken at corners rebuilt from the applied bounds. The dictionary's
    // own values missed by up to 1e-8 beside nearly parallel bounds, and corners rebuilt
    // from the rounded chain products of the closure by 3e-12.
    std::optional<RegionOptimiser> lp;
    if (!vertexPath)
        lp.emplace(Table(m, &ConstraintMatrix::GetAppliedBound), ClosedTable(m), n, m.Wide(),
                   pivotLimit);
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
            Real low = kUnbounded;
            if (vertexPath) {
                for (const WeightVertex& v : m.Vertices()) {
                    Real value = 0;
                    for (int t = 0; t < n; ++t)
                        value += v.w[t] * c[t];
                    low = std::min(low, value);
                }
            } else {
                low = lp->Minimum(c, 0);
                // The optimiser's own outer bound, made tighter where the subgoals' ranges or
                // the goal's intervals allow.
                if (!lp->LastOptimal()) low = std::max(low, outerLow(i, j));
            }
            lows[i][j].low = std::isfinite(low) ? low : outerLow(i, j);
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
