// Bounds far below 1e-6 (down to the smallest denormal number) and weights many orders of
// magnitude apart: every positive bound takes effect, a tighter bound never gives a looser
// interval, and the intervals match an enumeration that cannot under- or overflow.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "brute_force.h"
#include "chain_brute_force.h"
#include "region_kinds.h"
#include "test_support.h"
#include "volink/engine/closure.h"

namespace engine::testing {
namespace {

// Relative to the value, with a floor where double results are denormal numbers of a few
// significant bits (or a product of 1e-400 that rounds to 0).
constexpr Real kRel = 1e-9;
constexpr Real kFloor = 1e-300;

// A composite goal's lower end comes from the LP as the complement of a maximum, which
// tells corners apart only to about 1e-13 of the largest subgoal weight: a minimum of 1e-150
// may come out as the value at a neighbouring corner a few digits off.
constexpr Real kComplementFloor = 1e-12;

bool Near(Real got, Wide want, Real floor = kFloor) {
    const Wide d = std::abs(static_cast<Wide>(got) - want);
    return d <= kRel * std::abs(want) + floor;
}

std::string Show(Real v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::string Show(const std::vector<Applied>& bounds) {
    std::string out;
    for (const Applied& b : bounds)
        out += "  w" + std::to_string(b.i) + " <= " + Show(b.v) + " w" + std::to_string(b.j) + "\n";
    return out;
}

TEST(WideBounds, EveryPositiveBoundTakesEffect) {
    // w1 <= v w2 in a group of two: w1 lies in [0, v / (1 + v)], w2 in [1 / (1 + v), 1].
    // A bound below 1e-6 used to be recorded only, leaving w1 at [0, 1].
    const Real values[] = {1e-5, 1e-6, 1e-7, 1e-8, 1.4012984643e-45, 1e-300, 1e-310, 5e-324};
    Real previous = 1;
    for (Real v : values) {
        const ConstraintMatrix m = Region(2, {{1, 2, v}});
        const auto w = Bottom(m);
        ASSERT_EQ(w.size(), 2u);
        const Wide exact = static_cast<Wide>(v) / (1 + static_cast<Wide>(v));
        EXPECT_TRUE(Near(w[0].upper, exact)) << Show(v) << ": " << Show(w[0].upper);
        EXPECT_GT(w[0].upper, 0) << Show(v);
        EXPECT_LT(w[0].upper, previous) << Show(v);
        EXPECT_EQ(w[0].lower, 0);
        EXPECT_TRUE(Near(w[1].lower, 1 / (1 + static_cast<Wide>(v)))) << Show(v);
        EXPECT_EQ(w[1].upper, 1);
        EXPECT_EQ(m.GetUpperBound(1, 2), v);
        previous = w[0].upper;

        // The same as a composite goal over unit subgoals: the LP path.
        const WeightInterval unit0[] = {{1, 1}, {0, 0}};
        const WeightInterval unit1[] = {{0, 0}, {1, 1}};
        const WeightInterval* subgoals[] = {unit0, unit1};
        WeightInterval composite[2];
        ASSERT_TRUE(m.CompositeIntervals(subgoals, 2, composite));
        EXPECT_TRUE(Near(composite[0].upper, exact)) << Show(v) << ": " << Show(composite[0].upper);
        EXPECT_TRUE(Near(composite[1].lower, 1 / (1 + static_cast<Wide>(v)))) << Show(v);
    }
}

TEST(WideBounds, ChainsThatUnderflowStayInTheRegion) {
    // w1 <= 1e-200 w2 <= 1e-400 w3: the product underflows to 0, which w1's largest weight
    // (1e-400) rounds to. Nothing divides by it, and no getter turns into a NaN.
    ConstraintMatrix m = Region(3, {{1, 2, 1e-200}, {2, 3, 1e-200}});
    EXPECT_EQ(m.GetUpperBound(1, 3), 0);
    EXPECT_EQ(m.GetLowerBound(3, 1), std::numeric_limits<Real>::infinity());  // 1e400
    auto w = Bottom(m);
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].upper, 0);
    EXPECT_TRUE(Near(w[1].upper, 1e-200L)) << Show(w[1].upper);
    EXPECT_EQ(w[2].lower, 1);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_FALSE(std::isnan(m.GetUpperBound(i, j))) << i << " " << j;
            EXPECT_FALSE(std::isnan(m.GetLowerBound(i, j))) << i << " " << j;
        }
    }
    // A bound that would need w1 > 0 beside w3 conflicts and is only recorded.
    EXPECT_EQ(m.SetBound(3, 1, 5), BoundEffect::kRecorded);

    // 1e-160 twice: w1's largest weight is the denormal 1e-320, kept to its few bits.
    w = Bottom(Region(3, {{1, 2, 1e-160}, {2, 3, 1e-160}}));
    ASSERT_EQ(w.size(), 3u);
    EXPECT_NEAR(w[0].upper / 1e-320, 1, 1e-3) << Show(w[0].upper);
}

// A goal's intervals after a tightening lie within those before (to the tolerance of each
// end). Returns the first end that widened, or an empty string.
std::string Widened(const std::vector<WeightInterval>& before,
                    const std::vector<WeightInterval>& after, Real lowerFloor) {
    for (std::size_t k = 0; k < before.size(); ++k) {
        if (after[k].lower < before[k].lower * (1 - kRel) - lowerFloor ||
            after[k].upper > before[k].upper * (1 + kRel) + kFloor)
            return "member " + std::to_string(k) + ": [" + Show(before[k].lower) + ", " +
                   Show(before[k].upper) + "] became [" + Show(after[k].lower) + ", " +
                   Show(after[k].upper) + "]";
    }
    return {};
}

TEST(WideBounds, TighteningABoundNeverWidensAnInterval) {
    // A top goal over T subgoals, each a bottom goal over the same A alternatives, with
    // bounds from 1e-300 to 1e300 (those of 9999.999 and more are no bounds). One bound of
    // one goal is tightened at a time, as a drag does, five times over.
    std::mt19937 rng(17);
    std::uniform_real_distribution<Real> unit(0, 1);
    const auto randomValue = [&] { return std::pow(10.0, -300 + 600 * unit(rng)); };
    for (int trial = 0; trial < 300; ++trial) {
        const int topSize = 2 + static_cast<int>(rng() % 3);
        const int alts = 2 + static_cast<int>(rng() % 4);
        std::vector<DrivenMatrix> goals;  // goals[0] is the top goal
        goals.emplace_back(topSize);
        for (int t = 0; t < topSize; ++t)
            goals.emplace_back(alts);
        for (DrivenMatrix& g : goals) {
            const int n = g.Matrix().Size();
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j)
                    if (i != j && unit(rng) < 0.5) g.Set(i, j, randomValue());
        }
        const auto intervals = [&](std::vector<std::vector<WeightInterval>>& sub) {
            sub.clear();
            std::vector<const WeightInterval*> pointers;
            for (int t = 1; t <= topSize; ++t)
                sub.push_back(Bottom(goals[t].Matrix()));
            for (const auto& s : sub)
                pointers.push_back(s.data());
            std::vector<WeightInterval> top(alts);
            EXPECT_TRUE(goals[0].Matrix().CompositeIntervals(pointers, alts, top));
            return top;
        };
        std::vector<std::vector<WeightInterval>> subBefore;
        std::vector<WeightInterval> topBefore = intervals(subBefore);
        for (int step = 0; step < 5; ++step) {
            const int g = static_cast<int>(rng() % goals.size());
            const int n = goals[g].Matrix().Size();
            const int i = 1 + static_cast<int>(rng() % n);
            const int j = 1 + (i + static_cast<int>(rng() % (n - 1))) % n;
            const Real old = std::min(goals[g].Matrix().GetStatedBound(i, j),
                                      goals[g].Matrix().GetUpperBound(i, j));
            const Real tighter =
                unit(rng) < 0.5 ? old * unit(rng) : old * std::pow(10.0, -300 * unit(rng));
            goals[g].Set(i, j, tighter);

            std::vector<std::vector<WeightInterval>> subAfter;
            const std::vector<WeightInterval> topAfter = intervals(subAfter);
            const std::string where = "trial " + std::to_string(trial) + " step " +
                                      std::to_string(step) + ": goal " + std::to_string(g) + " w" +
                                      std::to_string(i) + " <= " + Show(tighter) + " w" +
                                      std::to_string(j) + " (was " + Show(old) + ") ";
            for (int t = 0; t < topSize; ++t) {
                const std::string widened = Widened(subBefore[t], subAfter[t], kFloor);
                EXPECT_EQ(widened, "") << where << "subgoal " << t;
            }
            EXPECT_EQ(Widened(topBefore, topAfter, kComplementFloor), "") << where << "top goal";
            if (HasFailure()) return;
            subBefore = subAfter;
            topBefore = topAfter;
        }
    }
}

TEST(WideBounds, ATighterBoundInAFileNeverGivesALooserInterval) {
    // The same hierarchy read twice, rebuilt from its stated bounds, with one bound tighter
    // the second time. The bounds hold at one point of weights from 1e-150 to 1, and the
    // tighter one still does, so no bound conflicts with another and the second region
    // lies in the first. A bound below 1e-6 used to be dropped here.
    std::mt19937 rng(29);
    std::uniform_real_distribution<Real> unit(0, 1);
    for (int trial = 0; trial < 300; ++trial) {
        const int topSize = 2 + static_cast<int>(rng() % 3);
        const int alts = 2 + static_cast<int>(rng() % 4);
        struct Stated {
            int goal, i, j;
            Real v, ratio;
        };
        std::vector<Stated> stated;
        for (int g = 0; g <= topSize; ++g) {
            const int n = g == 0 ? topSize : alts;
            std::vector<Real> w(n);
            for (Real& x : w)
                x = std::pow(10.0, -150 * unit(rng));
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) {
                    if (i == j || unit(rng) < 0.5) continue;
                    const Real ratio = w[i - 1] / w[j - 1];
                    stated.push_back({g, i, j, ratio * std::pow(10.0, 300 * unit(rng)), ratio});
                }
        }
        if (stated.empty()) continue;
        const auto intervals = [&](const std::vector<Stated>& bounds,
                                   std::vector<std::vector<WeightInterval>>& sub) {
            std::vector<DrivenMatrix> goals;
            goals.emplace_back(topSize);
            for (int t = 0; t < topSize; ++t)
                goals.emplace_back(alts);
            for (const Stated& b : bounds)
                const_cast<ConstraintMatrix&>(goals[b.goal].Matrix()).RecordStated(b.i, b.j, b.v);
            for (DrivenMatrix& g : goals)
                g.RebuildConstraints();
            sub.clear();
            std::vector<const WeightInterval*> pointers;
            for (int t = 1; t <= topSize; ++t)
                sub.push_back(Bottom(goals[t].Matrix()));
            for (const auto& s : sub)
                pointers.push_back(s.data());
            std::vector<WeightInterval> top(alts);
            EXPECT_TRUE(goals[0].Matrix().CompositeIntervals(pointers, alts, top));
            return top;
        };
        std::vector<Stated> tighter = stated;
        Stated& b = tighter[rng() % tighter.size()];
        b.v = b.ratio * std::pow(b.v / b.ratio, unit(rng));  // between the ratio and v
        std::vector<std::vector<WeightInterval>> subBefore, subAfter;
        const auto topBefore = intervals(stated, subBefore);
        const auto topAfter = intervals(tighter, subAfter);
        const std::string where = "trial " + std::to_string(trial) + ": goal " +
                                  std::to_string(b.goal) + " w" + std::to_string(b.i) +
                                  " <= " + Show(b.v) + " w" + std::to_string(b.j) + " ";
        for (int t = 0; t < topSize; ++t)
            EXPECT_EQ(Widened(subBefore[t], subAfter[t], kFloor), "") << where << "subgoal " << t;
        EXPECT_EQ(Widened(topBefore, topAfter, kComplementFloor), "") << where << "top goal";
        if (HasFailure()) return;
    }
}

// Random regions whose bounds spread over the whole range, the engine against the chain
// enumeration: bottom intervals and composite intervals.
bool IsWide(const std::vector<Applied>& bounds) {
    return std::any_of(bounds.begin(), bounds.end(), [](const Applied& b) { return b.v < 1e-6; });
}

TEST(WideRegions, MatchTheChainBruteForce) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<Real> unit(0, 1);
    int wide = 0;
    for (int region = 0; region < 400; ++region) {
        const WideSpread spread =
            region % 2 ? WideSpread::kLogUniform : WideSpread::kJudgedAroundTinyWeights;
        const int n = 2 + static_cast<int>(rng() % 5);  // 2..6
        DrivenMatrix d(n);
        for (const Statement& s : WideStatements(spread, n, rng))
            d.Set(s.i, s.j, s.v);
        const auto bounds = d.AppliedBounds();
        wide += IsWide(bounds);
        const WidePoints points = ChainBruteForceVertices(n, bounds);
        const std::string where =
            "region " + std::to_string(region) + " n=" + std::to_string(n) + "\n" + Show(bounds);
        ASSERT_FALSE(points.empty()) << where;

        const auto bottom = Bottom(d.Matrix());
        for (int k = 0; k < n; ++k) {
            Wide lo = 1, hi = 0;
            for (const auto& p : points) {
                lo = std::min(lo, p[k]);
                hi = std::max(hi, p[k]);
            }
            EXPECT_TRUE(Near(bottom[k].lower, lo))
                << where << "member " << k << " lower " << Show(bottom[k].lower);
            EXPECT_TRUE(Near(bottom[k].upper, hi))
                << where << "member " << k << " upper " << Show(bottom[k].upper);
        }

        // Over unit subgoals the composite intervals are the bottom ones: the LP against the
        // closed form, relative to each end where the region is wide.
        std::vector<std::vector<WeightInterval>> units(n, std::vector<WeightInterval>(n));
        std::vector<const WeightInterval*> unitPointers;
        for (int t = 0; t < n; ++t) {
            for (int k = 0; k < n; ++k)
                units[t][k] = t == k ? WeightInterval{1, 1} : WeightInterval{0, 0};
            unitPointers.push_back(units[t].data());
        }
        std::vector<WeightInterval> overUnits(n);
        ASSERT_TRUE(d.Matrix().CompositeIntervals(unitPointers, n, overUnits));
        const Real unitFloor = IsWide(bounds) ? kFloor : kComplementFloor;
        for (int k = 0; k < n; ++k) {
            EXPECT_TRUE(Near(overUnits[k].lower, bottom[k].lower, unitFloor))
                << where << "member " << k << " lower over unit subgoals "
                << Show(overUnits[k].lower) << " bottom " << Show(bottom[k].lower);
            EXPECT_TRUE(Near(overUnits[k].upper, bottom[k].upper, unitFloor))
                << where << "member " << k << " upper over unit subgoals "
                << Show(overUnits[k].upper) << " bottom " << Show(bottom[k].upper);
        }

        // Subgoal intervals as wide-ranging as the weights: some ends far below 1e-100.
        const int alts = 1 + static_cast<int>(rng() % 4);
        std::vector<std::vector<WeightInterval>> sub(n);
        std::vector<const WeightInterval*> pointers;
        for (auto& t : sub) {
            for (int a = 0; a < alts; ++a) {
                const Real x = unit(rng) < 0.3 ? std::pow(10.0, -200 * unit(rng)) : unit(rng);
                const Real y = unit(rng) < 0.3 ? 0 : unit(rng);
                t.push_back({std::min(x, y), std::max(x, y)});
            }
            pointers.push_back(t.data());
        }
        std::vector<WeightInterval> got(alts);
        ASSERT_TRUE(d.Matrix().CompositeIntervals(pointers, alts, got));
        for (int a = 0; a < alts; ++a) {
            Wide lo = 2, hi = -1;
            for (const auto& p : points) {
                Wide l = 0, h = 0;
                for (int t = 0; t < n; ++t) {
                    l += p[t] * sub[t][a].lower;
                    h += p[t] * sub[t][a].upper;
                }
                lo = std::min(lo, l);
                hi = std::max(hi, h);
            }
            EXPECT_TRUE(Near(got[a].lower, lo, kComplementFloor))
                << where << "alternative " << a << " lower " << Show(got[a].lower) << " want "
                << Show(static_cast<Real>(lo));
            EXPECT_TRUE(Near(got[a].upper, hi))
                << where << "alternative " << a << " upper " << Show(got[a].upper) << " want "
                << Show(static_cast<Real>(hi));
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(wide, 280);  // most regions hold a bound below 1e-6
}

}  // namespace
}  // namespace engine::testing
