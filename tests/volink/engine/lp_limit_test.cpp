// An LP that ends without an optimal basis: the small simplex says so, and each caller then
// gives an outer bound, never a value inside the exact range. The pivot limit is forced low
// through the solvers' interfaces.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "brute_force.h"
#include "exact_region.h"
#include "region_kinds.h"
#include "volink/engine/closed_form.h"
#include "volink/engine/dominance.h"
#include "volink/engine/region_optimiser.h"
#include "volink/engine/small_lp.h"

namespace engine::testing {
namespace {

LpRow Row(std::initializer_list<Real> g, Real h) {
    LpRow r;
    std::copy(g.begin(), g.end(), r.g.begin());
    r.h = h;
    return r;
}

TEST(SmallLp, SaysHowItEnded) {
    // max x0 + 2 x1 over x0 + x1 <= 1, x1 - x0 <= 0: the optimum 1.5 at (0.5, 0.5) takes two
    // pivots from the origin, the first a degenerate one.
    const std::vector<LpRow> bounded = {Row({1, 1}, 1), Row({-1, 1}, 0)};
    const std::vector<LpRow> cone = {Row({-1, 1}, 0)};  // no sum row: x0 grows without end
    struct Case {
        const char* name;
        const std::vector<LpRow>* rows;
        std::array<Real, kMaxGroup> c;
        long limit;
        LpStatus status;
        Real value;
    };
    const Case cases[] = {
        {"optimal", &bounded, {1, 2}, kPivotLimit, LpStatus::kOptimal, 1.5},
        {"exactly enough pivots", &bounded, {1, 2}, 2, LpStatus::kOptimal, 1.5},
        {"one pivot short (a degenerate one)", &bounded, {1, 2}, 1, LpStatus::kPivotLimit, 0},
        {"no pivot allowed", &bounded, {1, 2}, 0, LpStatus::kPivotLimit, 0},
        {"origin optimal without a pivot", &bounded, {-1, -1}, 0, LpStatus::kOptimal, 0},
        {"unbounded", &cone, {1, 0}, kPivotLimit, LpStatus::kUnbounded, 0},
    };
    for (const Case& c : cases) {
        SmallLp lp(2, *c.rows);
        const LpResult r = lp.Maximise(c.c, c.limit);
        EXPECT_EQ(r.status, c.status) << c.name;
        if (c.status != LpStatus::kUnbounded) {
            EXPECT_NEAR(r.value, c.value, 1e-15) << c.name;
        }
    }
    // A dictionary left at the limit goes on to the optimum when allowed.
    SmallLp lp(2, bounded);
    EXPECT_EQ(lp.Maximise({1, 2}, 1).status, LpStatus::kPivotLimit);
    const LpResult r = lp.Maximise({1, 2});
    EXPECT_EQ(r.status, LpStatus::kOptimal);
    EXPECT_NEAR(r.value, 1.5, 1e-15);
}

// A matrix of n members without a vertex list, driven with one random region of a kind.
DrivenMatrix RandomRegion(const AnyRegionKind& kind, int n, std::mt19937& rng) {
    DrivenMatrix d(n, {.vertices = 0});
    for (const Statement& s : AnyStatements(kind, n, rng))
        d.Set(s.i, s.j, s.v);
    return d;
}

// The matrix's bounds as the optimiser takes them: applied and closed, t[r][c] on w_c / w_r.
BoundTable Table(const ConstraintMatrix& m, bool applied) {
    BoundTable t = UnboundedTable();
    for (int r = 0; r < m.Size(); ++r) {
        for (int c = 0; c < m.Size(); ++c) {
            const Real v =
                applied ? m.GetAppliedBound(c + 1, r + 1) : m.GetUpperBound(c + 1, r + 1);
            if (r != c && v != kNoBound) t[r][c] = v;
        }
    }
    return t;
}

RationalVector ExactOf(const std::array<Real, kMaxGroup>& c, int n) {
    RationalVector out(n);
    for (int k = 0; k < n; ++k)
        out[k] = Exact(c[k]);
    return out;
}

const AnyRegionKind kKinds[] = {RegionKind::kAllPairs,   RegionKind::kSparse,
                                RegionKind::kExtreme,    RegionKind::kNearSlack,
                                WideSpread::kLogUniform, WideSpread::kJudgedAroundTinyWeights};

// The composite intervals' optimiser: every end it gives with too few pivots is the extreme
// over the box of the closed-form intervals, and no end lies inside the exact range.
TEST(PivotLimit, TheOptimiserGivesTheBoxBound) {
    std::mt19937 rng(71);
    std::uniform_real_distribution<Real> unit(0, 1);
    int stopped = 0;
    int optimal = 0;
    for (const AnyRegionKind& kind : kKinds) {
        for (int region = 0; region < 6; ++region) {
            const int n = 3 + region % 6;
            const DrivenMatrix d = RandomRegion(kind, n, rng);
            const ConstraintMatrix& m = d.Matrix();
            ExactRegion exact(n, d.AppliedInOrder());
            std::array<WeightInterval, kMaxGroup> box{};
            for (int k = 0; k < n; ++k)
                box[k] = ClosedFormInterval(Table(m, false), n, k);
            for (const long limit : {0L, 1L, 3L}) {
                RegionOptimiser lp(Table(m, true), Table(m, false), n, m.Wide(), limit);
                for (std::size_t call = 0; call < 8; ++call) {
                    std::array<Real, kMaxGroup> c{};
                    for (int k = 0; k < n; ++k)
                        c[k] = unit(rng);
                    const std::string where =
                        "region " + std::to_string(region) + " n=" + std::to_string(n) + " limit " +
                        std::to_string(limit) + " call " + std::to_string(call);
                    const bool upper = call % 2 == 0;
                    const Real got = upper ? lp.Maximum(c, call / 2) : lp.Minimum(c, call / 2);
                    const Rational want =
                        upper ? exact.Maximum(ExactOf(c, n)) : exact.Minimum(ExactOf(c, n));
                    const Rational inside =
                        upper ? Rational(want - Exact(got)) : Rational(Exact(got) - want);
                    EXPECT_LE(inside.get_d(), 1e-12) << where;
                    if (lp.LastOptimal()) {
                        ++optimal;
                    } else {
                        ++stopped;
                        EXPECT_EQ(got, BoxExtreme(std::span(box).first(n), c, upper)) << where;
                    }
                }
            }
        }
    }
    // Both ways out were taken, so the check above saw the safe path.
    EXPECT_GT(stopped, 100);
    EXPECT_GT(optimal, 20);
}

// Composite dominance: a pair whose LP stops short gets a low no larger than the exact
// minimum and no smaller than the documented outer bounds.
TEST(PivotLimit, CompositeDominanceKeepsOuterBounds) {
    std::mt19937 rng(72);
    std::uniform_real_distribution<Real> unit(0, 1);
    int looser = 0;
    for (const AnyRegionKind& kind : kKinds) {
        for (int region = 0; region < 4; ++region) {
            const int n = 3 + region % 5;
            const int alternatives = 4;
            const DrivenMatrix d = RandomRegion(kind, n, rng);
            ExactRegion exact(n, d.AppliedInOrder());
            // Subgoal tables from a weight vector each: low = high = p_i - p_j.
            std::vector<DifferenceTable> tables(n);
            std::vector<const DifferenceTable*> pointers;
            for (DifferenceTable& t : tables) {
                std::vector<Real> p(alternatives);
                for (Real& x : p)
                    x = unit(rng);
                for (int i = 0; i < alternatives; ++i)
                    for (int j = 0; j < alternatives; ++j)
                        t[i][j] = {p[i] - p[j], p[i] - p[j]};
                pointers.push_back(&t);
            }
            DifferenceTable full{}, stopped{};
            ASSERT_TRUE(CompositeDifferences(d.Matrix(), pointers, alternatives, {}, full));
            ASSERT_TRUE(CompositeDifferences(d.Matrix(), pointers, alternatives, {}, stopped, 0));
            for (int i = 0; i < alternatives; ++i) {
                for (int j = 0; j < alternatives; ++j) {
                    if (i == j) continue;
                    const std::string where = "region " + std::to_string(region) + " pair " +
                                              std::to_string(i) + "," + std::to_string(j);
                    std::array<Real, kMaxGroup> c{};
                    Real outer = kUnbounded;
                    for (int t = 0; t < n; ++t) {
                        c[t] = tables[t][i][j].low;
                        outer = std::min(outer, c[t]);
                    }
                    const Rational want = exact.Minimum(ExactOf(c, n));
                    EXPECT_LE(Rational(Exact(stopped[i][j].low) - want).get_d(), 1e-12) << where;
                    EXPECT_LE(stopped[i][j].low, full[i][j].low + 1e-12) << where;
                    EXPECT_GE(stopped[i][j].low, outer) << where;
                    EXPECT_EQ(stopped[i][j].high, -stopped[j][i].low) << where;
                    looser += stopped[i][j].low < full[i][j].low - 1e-9;
                }
            }
        }
    }
    EXPECT_GT(looser, 100);  // the safe path was taken
}

}  // namespace
}  // namespace engine::testing
