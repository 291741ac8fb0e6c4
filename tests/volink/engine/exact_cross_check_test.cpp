// The engine against the exact optimum on seeded random regions of 2 to 8 members of every
// kind the engine tests use: bottom and composite intervals and the dominance ranges, on
// both paths (the vertex list; the closed form and the LP without one). Differences are
// absolute (weights and their differences lie in [-1, 1]) and counted apart by side:
// outside the exact range (wider) and inside it (narrower). The largest of each is printed.
//  - Without a vertex list: inside by at most 1e-12 (rounding), outside by at most 1e-11
//    (an LP end whose basis fixes no corner keeps the LP's own value, the safe side).
//  - The vertex list: within 1e-12 either way, but within the relative tolerance where a
//    ratio is held within a factor of 1 + 1e-6 without being pinned: the list takes
//    vertices closer than that tolerance for one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "brute_force.h"
#include "exact_region.h"
#include "region_kinds.h"
#include "test_support.h"
#include "volink/engine/dominance.h"

namespace engine::testing {
namespace {

constexpr double kRounding = 1e-12;
constexpr double kLpOwnValue = 1e-11;

// How far an engine value lies outside the exact range (`outward`, wider) or inside it
// (narrower), the largest of each seen per quantity, and the check of each value.
class Worst {
  public:
    // `upper`: the value is an upper end (larger is wider), else a lower end.
    struct Tolerance {
        double outward;
        double inward;
        double relative = 0;  // also within this of the exact value itself, plus 1e-320
    };

    void Note(const std::string& quantity, double got, const Rational& want, bool upper,
              Tolerance tolerance, const std::string& where) {
        const Rational d = upper ? Exact(got) - want : want - Exact(got);
        const double outward = std::max(0.0, d.get_d());
        const double inward = std::max(0.0, -d.get_d());
        Entry& e = worst_[quantity];
        if (outward > e.outward) e.outward = outward, e.outwardAt = where;
        if (inward > e.inward) e.inward = inward, e.inwardAt = where;
        const bool relative =
            tolerance.relative == 0 ||
            std::max(outward, inward) <= tolerance.relative * std::abs(want.get_d()) + 1e-320;
        EXPECT_TRUE(outward <= tolerance.outward && inward <= tolerance.inward && relative)
            << quantity << ", " << where << ": engine " << Show(got) << ", exact "
            << Show(want.get_d());
    }

    void Print(const std::string& title) const {
        for (const auto& [quantity, e] : worst_) {
            std::printf("%s, %s: worst outside %.3g%s%s, inside %.3g%s%s\n", title.c_str(),
                        quantity.c_str(), e.outward, e.outwardAt.empty() ? "" : " at ",
                        e.outwardAt.c_str(), e.inward, e.inwardAt.empty() ? "" : " at ",
                        e.inwardAt.c_str());
        }
    }

  private:
    static std::string Show(double v) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        return buf;
    }
    struct Entry {
        double outward = 0;
        double inward = 0;
        std::string outwardAt;
        std::string inwardAt;
    };
    std::map<std::string, Entry> worst_;
};

// A subgoal's numbers over the alternatives: in a wide region some far below 1e-100.
Real RandomWeight(bool wide, std::mt19937& rng) {
    std::uniform_real_distribution<Real> unit(0, 1);
    return wide && unit(rng) < 0.3 ? std::pow(10.0, -200 * unit(rng)) : unit(rng);
}

// A subgoal as a real one looks: the hull of a few weight vectors, giving both its
// intervals and its dominance table (ranges of p_i - p_j over the same points).
struct Subgoal {
    std::vector<WeightInterval> intervals;
    DifferenceTable table{};
};

Subgoal RandomSubgoal(int alternatives, bool wide, std::mt19937& rng) {
    std::vector<std::vector<Real>> points(1 + rng() % 4, std::vector<Real>(alternatives));
    for (auto& p : points) {
        Real total = 0;
        for (Real& x : p)
            total += x = RandomWeight(wide, rng);
        for (Real& x : p)
            x = total > 0 ? x / total : 0;
    }
    Subgoal s{std::vector<WeightInterval>(alternatives, {1, 0}), {}};
    for (int i = 0; i < alternatives; ++i) {
        for (const auto& p : points) {
            s.intervals[i] = {std::min(s.intervals[i].lower, p[i]),
                              std::max(s.intervals[i].upper, p[i])};
        }
        for (int j = 0; j < alternatives; ++j) {
            if (i == j) continue;
            DifferenceRange& r = s.table[i][j];
            r = {1, -1};
            for (const auto& p : points)
                r = {std::min(r.low, p[i] - p[j]), std::max(r.high, p[i] - p[j])};
        }
    }
    return s;
}

// The exact extremes of one region for the quantities the engine computes.
struct ExactValues {
    std::vector<Rational> least, most;           // w_a
    std::vector<std::vector<Rational>> highest;  // w_i - w_j
    std::vector<Subgoal> subgoals;
    std::vector<Rational> compositeLow, compositeHigh;
    std::vector<std::vector<Rational>> rangeLow, rangeHigh;  // composite dominance
};

RationalVector Coefficients(int n, const std::function<Real(int)>& c) {
    RationalVector out(n);
    for (int t = 0; t < n; ++t)
        out[t] = Exact(c(t));
    return out;
}

ExactValues Solve(ExactRegion& exact, int n, bool wide, std::mt19937& rng) {
    ExactValues x;
    const auto unit = [&](int plus, int minus) {
        return Coefficients(n, [&](int t) { return (t == plus) - (t == minus); });
    };
    x.highest.assign(n, std::vector<Rational>(n));
    for (int a = 0; a < n; ++a) {
        x.least.push_back(exact.Minimum(unit(a, -1)));
        x.most.push_back(exact.Maximum(unit(a, -1)));
        for (int b = 0; b < n; ++b) {
            if (b != a) x.highest[a][b] = exact.Maximum(unit(a, b));
        }
    }
    const int alternatives = 2 + static_cast<int>(rng() % 4);
    for (int t = 0; t < n; ++t)
        x.subgoals.push_back(RandomSubgoal(alternatives, wide, rng));
    const auto& s = x.subgoals;
    x.rangeLow.assign(alternatives, std::vector<Rational>(alternatives));
    x.rangeHigh = x.rangeLow;
    for (int i = 0; i < alternatives; ++i) {
        x.compositeLow.push_back(
            exact.Minimum(Coefficients(n, [&](int t) { return s[t].intervals[i].lower; })));
        x.compositeHigh.push_back(
            exact.Maximum(Coefficients(n, [&](int t) { return s[t].intervals[i].upper; })));
        for (int j = 0; j < alternatives; ++j) {
            if (i == j) continue;
            x.rangeLow[i][j] =
                exact.Minimum(Coefficients(n, [&](int t) { return s[t].table[i][j].low; }));
            x.rangeHigh[i][j] =
                exact.Maximum(Coefficients(n, [&](int t) { return s[t].table[i][j].high; }));
        }
    }
    return x;
}

// Intervals and dominance of one matrix against the exact values, within `tolerance`.
void Check(const char* path, const ConstraintMatrix& m, const ExactValues& x,
           Worst::Tolerance tolerance, Worst& worst, const std::string& where) {
    const int n = m.Size();
    // `closed`: a closed form, which in a wide region keeps the digits of values far below
    // 1e-12 too (a denormal largest difference came out as 0).
    const auto note = [&](const char* quantity, double got, const Rational& want, bool upper,
                          const std::string& at, bool closed = false) {
        Worst::Tolerance t = tolerance;
        if (closed && m.Wide()) t.relative = kRelTolerance;
        worst.Note(std::string(quantity) + ", " + path, got, want, upper, t, at);
    };
    const auto bottom = Bottom(m);
    DifferenceTable ranges{};
    ASSERT_TRUE(BottomDifferences(m, ranges)) << where;
    for (int a = 0; a < n; ++a) {
        const std::string at = where + " member " + std::to_string(a);
        note("bottom lower", bottom[a].lower, x.least[a], false, at, true);
        note("bottom upper", bottom[a].upper, x.most[a], true, at, true);
        for (int b = 0; b < n; ++b) {
            if (b == a) continue;
            const std::string pair = at + "," + std::to_string(b);
            note("bottom dominance", ranges[a][b].high, x.highest[a][b], true, pair, true);
            note("bottom dominance", ranges[a][b].low, -x.highest[b][a], false, pair, true);
        }
    }
    const int alternatives = static_cast<int>(x.compositeLow.size());
    std::vector<const WeightInterval*> weights;
    std::vector<const DifferenceTable*> tables;
    for (const Subgoal& s : x.subgoals) {
        weights.push_back(s.intervals.data());
        tables.push_back(&s.table);
    }
    std::vector<WeightInterval> got(alternatives);
    ASSERT_TRUE(m.CompositeIntervals(weights, alternatives, got)) << where;
    ASSERT_TRUE(CompositeDifferences(m, tables, alternatives, got, ranges)) << where;
    for (int i = 0; i < alternatives; ++i) {
        const std::string at = where + " alternative " + std::to_string(i);
        note("composite lower", got[i].lower, x.compositeLow[i], false, at);
        note("composite upper", got[i].upper, x.compositeHigh[i], true, at);
        for (int j = 0; j < alternatives; ++j) {
            if (i == j) continue;
            const std::string pair = at + "," + std::to_string(j);
            note("composite dominance", ranges[i][j].low, x.rangeLow[i][j], false, pair);
            note("composite dominance", ranges[i][j].high, x.rangeHigh[i][j], true, pair);
        }
    }
}

struct CrossCheckCase {
    AnyRegionKind kind;
    int regions;
    unsigned seed;
};

// VOLINK_EXACT_TIMES=k runs k times the regions of each kind, for a longer search by hand.
int RegionsTimes() {
    const char* times = std::getenv("VOLINK_EXACT_TIMES");
    return times ? std::max(1, std::atoi(times)) : 1;
}

class ExactCrossCheck : public ::testing::TestWithParam<CrossCheckCase> {};

TEST_P(ExactCrossCheck, EngineEqualsTheExactOptimum) {
    const CrossCheckCase cc = GetParam();
    const std::string name = AnyKindName(cc.kind);
    std::mt19937 rng(cc.seed);
    Worst worst;
    for (int region = 0; region < cc.regions * RegionsTimes(); ++region) {
        const int n = 2 + region % 7;  // 2..8
        const bool incremental = region % 2 == 0;
        const auto statements = AnyStatements(cc.kind, n, rng);
        DrivenMatrix list(n, {.vertices = 1'000'000, .chainNodes = 65535, .work = 1L << 40});
        DrivenMatrix bounds(n, {.vertices = 0});
        for (DrivenMatrix* d : {&list, &bounds}) {
            for (const Statement& s : statements) {
                if (incremental) {
                    d->Set(s.i, s.j, s.v);
                } else {
                    const_cast<ConstraintMatrix&>(d->Matrix()).RecordStated(s.i, s.j, s.v);
                }
            }
            if (!incremental) d->RebuildConstraints();
        }
        const std::string where = name + " region " + std::to_string(region) +
                                  " n=" + std::to_string(n) +
                                  (incremental ? " one by one" : " rebuilt");
        ASSERT_EQ(list.AppliedBounds().size(), bounds.AppliedBounds().size()) << where;
        ASSERT_EQ(list.Matrix().HasVertexList(), !list.Matrix().Wide()) << where;
        ExactRegion exact(n, bounds.AppliedInOrder());
        const ExactValues x = Solve(exact, n, IsWideKind(cc.kind), rng);
        Check("no vertex list", bounds.Matrix(), x, {kLpOwnValue, kRounding}, worst, where);
        if (list.Matrix().HasVertexList()) {
            const double t = exact.HasThinRatio() ? kRelTolerance : kRounding;
            Check("vertex list", list.Matrix(), x, {t, t}, worst,
                  where + (exact.HasThinRatio() ? " (thin)" : ""));
        }
        if (HasFailure()) break;
    }
    worst.Print(name);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExactCrossCheck,
                         ::testing::Values(CrossCheckCase{RegionKind::kAllPairs, 14, 4001},
                                           CrossCheckCase{RegionKind::kEditorScale, 28, 4002},
                                           CrossCheckCase{RegionKind::kSparse, 42, 4003},
                                           CrossCheckCase{RegionKind::kPinned, 42, 4004},
                                           CrossCheckCase{RegionKind::kConflicting, 42, 4005},
                                           CrossCheckCase{RegionKind::kNearSlack, 42, 4006},
                                           CrossCheckCase{RegionKind::kExtreme, 42, 4007},
                                           CrossCheckCase{WideSpread::kLogUniform, 28, 4008},
                                           CrossCheckCase{WideSpread::kJudgedAroundTinyWeights, 28,
                                                          4009}),
                         [](const auto& info) { return AnyKindName(info.param.kind); });

}  // namespace
}  // namespace engine::testing
