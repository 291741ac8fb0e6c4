// The engine against the brute-force enumerator on seeded random regions, and its two
// interval paths against each other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>

#include "brute_force.h"
#include "region_kinds.h"
#include "test_support.h"
#include "volink/engine/vertex_list.h"

namespace engine::testing {
namespace {

using Points = std::vector<std::vector<Real>>;

using Kind = RegionKind;

// Each component is printed to twelve decimals, far finer than the 1e-7 that SameVertices allows,
// so a mismatch is visible in the failure text. A weight between 0 and 1 takes 15 characters with
// its space, well inside the buffer.
std::string Show(const Points& pts) {
    std::string out;
    for (const auto& p : pts) {
        out += "  (";
        for (Real x : p) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.12f ", x);
            out += buf;
        }
        out += ")\n";
    }
    return out;
}

// std::to_string prints six decimals, so a bound of the kExtreme kind such as 1e-5 keeps a single
// digit here. The text is for reading a failure and cannot be used to rebuild the region.
std::string Show(const std::vector<Applied>& bounds) {
    std::string out;
    for (const Applied& b : bounds) {
        out += "  w" + std::to_string(b.i) + " <= " + std::to_string(b.v) + " w" +
               std::to_string(b.j) + "\n";
    }
    return out;
}

// Every point of each list lies near a point of the other. Points closer than the
// engine's tolerance are one vertex to the engine, so counts alone would not do.
bool SameVertices(const Points& a, const Points& b) {
    // Distance is the largest difference in one component, so one component that is off by more
    // than 1e-7 is enough to reject a candidate.
    auto near = [](const auto& p, const Points& list) {
        return std::any_of(list.begin(), list.end(), [&](const auto& q) {
            Real d = 0;
            for (std::size_t k = 0; k < p.size(); ++k)
                d = std::max(d, std::abs(p[k] - q[k]));
            return d <= 1e-7;
        });
    };
    // Both directions are needed. The first alone would accept a list that misses a vertex, the
    // second alone one that holds an extra point. Several points of one list may match the same
    // point of the other, so duplicates pass here and are left to Distinct.
    return std::all_of(a.begin(), a.end(), [&](const auto& p) { return near(p, b); }) &&
           std::all_of(b.begin(), b.end(), [&](const auto& p) { return near(p, a); });
}

// No two listed vertices agree in every component.
bool Distinct(const Points& a) {
    // Compares each unordered pair once, since q starts after p. SameComponent decides equality
    // for one component, and a single component that differs keeps two vertices apart.
    for (std::size_t p = 0; p < a.size(); ++p) {
        for (std::size_t q = p + 1; q < a.size(); ++q) {
            bool same = true;
            for (std::size_t k = 0; k < a[p].size(); ++k)
                same = same && SameComponent(a[p][k], a[q][k]);
            if (same) return false;
        }
    }
    return true;
}

// The tolerance of 1e-8 is absolute, so for very small weights it checks closeness to zero and not
// relative accuracy.
void ExpectSameIntervals(const std::vector<WeightInterval>& a, const std::vector<WeightInterval>& b,
                         const std::string& where) {
    // A fatal failure leaves only this helper, before b is indexed past its end. The calling test
    // goes on, which is why the region loops look at HasFailure themselves.
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_NEAR(a[k].lower, b[k].lower, 1e-8) << where << " member " << k;
        EXPECT_NEAR(a[k].upper, b[k].upper, 1e-8) << where << " member " << k;
    }
}

// The extremes of a single weight over a bounded polytope lie at its vertices, so scanning the
// vertices gives each member's exact interval. The points (0.25, 0.75) and (0.5, 0.5) give [0.25,
// 0.5] for the first member and [0.5, 0.75] for the second.
std::vector<WeightInterval> FromPoints(const Points& pts, int n) {
    // Starting from the inverted interval [1, 0] lets the first point set both ends, as weights
    // lie between 0 and 1. With no points the inverted interval is returned, so callers must pass
    // at least one.
    std::vector<WeightInterval> out(n, WeightInterval{1, 0});
    for (const auto& p : pts) {
        for (int k = 0; k < n; ++k) {
            out[k].lower = std::min(out[k].lower, p[k]);
            out[k].upper = std::max(out[k].upper, p[k]);
        }
    }
    return out;
}

// Subgoal intervals for a composite check, and their range over explicit points.
struct Subgoals {
    // The first index is the subgoal, which is also the group member that weighs it, and the
    // second is the alternative.
    std::vector<std::vector<WeightInterval>> weights;  // [t][a]
    // One pointer per subgoal into the buffers of weights. Moving the struct keeps these buffers
    // and so the pointers, but a copy would still point into the source. Values may be overwritten
    // in place, while growing an inner vector would leave its pointer dangling.
    std::vector<const WeightInterval*> pointers;
};

// Draws one interval per subgoal and alternative, with ends in the range 0 to 1. The intervals are
// independent, so those of one subgoal need not sum to anything in particular.
Subgoals RandomSubgoals(int n, int alternatives, std::mt19937& rng) {
    std::uniform_real_distribution<Real> unit(0, 1);
    Subgoals s;
    s.weights.resize(n);
    for (auto& t : s.weights) {
        for (int a = 0; a < alternatives; ++a) {
            const Real x = unit(rng);
            const Real y = unit(rng);
            t.push_back({std::min(x, y), std::max(x, y)});
        }
    }
    // The pointers are taken in a second pass because push_back above may reallocate a row and
    // move its data.
    for (auto& t : s.weights)
        s.pointers.push_back(t.data());
    return s;
}

// The reference for CompositeIntervals. A weighted sum is linear in the weights, so its extremes
// over the region are found at the vertices. As weights are not negative, the low end uses the
// lower values and the high end the upper ones. The point (0.25, 0.75) with intervals [0.2, 0.4]
// and [0.6, 0.8] gives lo = 0.05 + 0.45 = 0.5 and hi = 0.1 + 0.6 = 0.7.
std::vector<WeightInterval> CompositeOfPoints(const Points& pts, const Subgoals& s, int alts) {
    std::vector<WeightInterval> out(alts, WeightInterval{1, 0});
    for (const auto& p : pts) {
        for (int a = 0; a < alts; ++a) {
            Real lo = 0;
            Real hi = 0;
            for (std::size_t t = 0; t < p.size(); ++t) {
                lo += p[t] * s.weights[t][a].lower;
                hi += p[t] * s.weights[t][a].upper;
            }
            out[a].lower = std::min(out[a].lower, lo);
            out[a].upper = std::max(out[a].upper, hi);
        }
    }
    return out;
}

std::vector<WeightInterval> Composite(const ConstraintMatrix& m, const Subgoals& s, int alts) {
    std::vector<WeightInterval> out(alts);
    // A fatal assertion cannot be used in a function that returns a value, so a refusal is
    // recorded here and the caller goes on to compare whatever out holds.
    EXPECT_TRUE(m.CompositeIntervals(s.pointers, alts, out));
    return out;
}

// The two ways of reaching the same stated table are tested apart because setting a bound works on
// an existing region, while a rebuild starts from the whole table.
struct RegionCase {
    Kind kind;
    bool incremental;  // bounds set one by one (rebuilding on loosening) or by a rebuild
};

// Also the suffix of the test's name, so it must stay unique and hold only letters, digits or
// underscores: kSparse set one by one becomes SparseOneByOne.
std::string CaseName(const RegionCase& c) {
    return std::string(KindName(c.kind)) + (c.incremental ? "OneByOne" : "Rebuilt");
}

// A failure names the case, not the bytes of its parameter.
void PrintTo(const RegionCase& c, std::ostream* os) {
    *os << CaseName(c);
}

class RandomRegions : public ::testing::TestWithParam<RegionCase> {};

// Builds one region in four matrices that differ only in their limits, takes the vertices from the
// brute force as the truth, and holds vertices, bottom intervals and composite intervals against
// it.
TEST_P(RandomRegions, MatchTheBruteForce) {
    const RegionCase rc = GetParam();
    // Each case has its own fixed seed, such as 2001 for kSparse set one by one, so a failure
    // repeats. The two modes of a kind therefore see different regions.
    std::mt19937 rng(static_cast<unsigned>(1000 * static_cast<int>(rc.kind) + rc.incremental));
    // These two kinds state a bound for every ordered pair, 30 of them at n = 6, and get half as
    // many regions as the others.
    const int regions = rc.kind == Kind::kAllPairs || rc.kind == Kind::kEditorScale ? 40 : 80;
    for (int region = 0; region < regions; ++region) {
        const int n = 2 + static_cast<int>(rng() % 5);  // 2..6
        const auto statements = RandomStatements(rc.kind, n, rng);
        // The vertex list with the standard table and no work limit; the exact intervals;
        // the standard limits (either path); and a small chain table, so that lists are
        // given up part way through.
        DrivenMatrix list(n, {.work = 1L << 40});
        DrivenMatrix exact(n, {.vertices = 0});
        DrivenMatrix standard(n);
        // The chain table gets 3 to 22 nodes. The draw comes from the shared generator, so adding
        // or removing a draw anywhere in this loop changes every region after it.
        DrivenMatrix small(n, {.chainNodes = 3 + static_cast<int>(rng() % 20), .work = 1L << 40});
        // All four get the same statements in the same order. Order matters when statements
        // conflict, because the range left by the earlier ones decides whether a later one is
        // applied.
        for (DrivenMatrix* d : {&list, &exact, &standard, &small}) {
            for (const Statement& s : statements) {
                if (rc.incremental) {
                    d->Set(s.i, s.j, s.v);
                } else {
                    // Matrix() gives a const view, and the cast gets past it to write the stated
                    // table alone. Nothing reaches the region until the rebuild after this loop,
                    // which then sees all the statements at once.
                    ConstraintMatrix& m = const_cast<ConstraintMatrix&>(d->Matrix());
                    m.RecordStated(s.i, s.j, s.v);
                }
            }
            if (!rc.incremental) d->RebuildConstraints();
        }
        const std::string where = std::string(KindName(rc.kind)) + " region " +
                                  std::to_string(region) + " n=" + std::to_string(n);
        // The brute force is fed the bounds that were applied, not those stated, since conflicting
        // statements may be recorded without shaping the region.
        const auto bounds = list.AppliedBounds();
        {
            // The exact path must have applied the same bounds in the same order with equal
            // values. Otherwise its intervals would be compared below with the vertices of another
            // region.
            const auto other = exact.AppliedBounds();
            ASSERT_EQ(other.size(), bounds.size()) << where;
            for (std::size_t b = 0; b < bounds.size(); ++b) {
                ASSERT_EQ(other[b].i, bounds[b].i) << where;
                ASSERT_EQ(other[b].j, bounds[b].j) << where;
                ASSERT_EQ(other[b].v, bounds[b].v) << where;
            }
        }
        const Points brute = BruteForceVertices(n, bounds);
        // An empty result would turn the reference intervals into [1, 0] and make the comparisons
        // below meaningless.
        ASSERT_FALSE(brute.empty()) << where;
        // With this work allowance the list must survive for groups of up to six. Without the
        // check, the interval comparisons could pass on the exact path and say nothing about the
        // list.
        ASSERT_TRUE(list.Matrix().HasVertexList()) << where;
        const Points got = Sorted(list.Matrix().Vertices(), n);
        ASSERT_TRUE(SameVertices(got, brute)) << where << "\nbounds:\n"
                                              << Show(bounds) << "engine:\n"
                                              << Show(got) << "brute force:\n"
                                              << Show(brute);
        // SameVertices accepts a vertex listed twice, so duplicates need this check of their own.
        ASSERT_TRUE(Distinct(got)) << where << "\n" << Show(got);
        ExpectSameIntervals(Bottom(list.Matrix()), FromPoints(brute, n), where + " bottom");
        ExpectSameIntervals(Bottom(exact.Matrix()), FromPoints(brute, n), where + " exact bottom");
        // Which path answers here depends on the standard limits, and the result must not depend
        // on it.
        ExpectSameIntervals(Bottom(standard.Matrix()), FromPoints(brute, n),
                            where + " standard bottom");
        ExpectSameIntervals(Bottom(small.Matrix()), FromPoints(brute, n), where + " small bottom");

        // Between one and four alternatives. The subgoals are drawn once, so each matrix and the
        // brute force work from identical intervals.
        const int alts = 1 + static_cast<int>(rng() % 4);
        const Subgoals s = RandomSubgoals(n, alts, rng);
        const auto expected = CompositeOfPoints(brute, s, alts);
        ExpectSameIntervals(Composite(list.Matrix(), s, alts), expected, where + " composite");
        ExpectSameIntervals(Composite(exact.Matrix(), s, alts), expected,
                            where + " exact composite");
        ExpectSameIntervals(Composite(small.Matrix(), s, alts), expected,
                            where + " small composite");
        // Stops at the first bad region, so that one fault does not print its consequences for all
        // the later ones.
        if (HasFailure()) return;
    }
}

// Groups too large for the brute force: the full vertex list (a table large enough to
// keep it) and the exact intervals must agree, and so must the standard limits.
TEST(LargerGroups, VertexListAndExactIntervalsAgree) {
    std::mt19937 rng(77);
    struct Size {
        Kind kind;
        int n;
        int regions;
    };
    // Each entry is a kind, a group size and a number of regions. The kinds that bound every pair
    // stop at 8 members, while the sparser ones go up to 11.
    const Size sizes[] = {{Kind::kAllPairs, 7, 4},    {Kind::kAllPairs, 8, 2},
                          {Kind::kEditorScale, 8, 3}, {Kind::kSparse, 10, 6},
                          {Kind::kSparse, 11, 4},     {Kind::kConflicting, 9, 4},
                          {Kind::kPinned, 11, 4},     {Kind::kNearSlack, 9, 4}};
    for (const Size& size : sizes) {
        for (int region = 0; region < size.regions; ++region) {
            const int n = size.n;
            const auto statements = RandomStatements(size.kind, n, rng);
            DrivenMatrix full(n, {.vertices = 1'000'000, .chainNodes = 65535, .work = 1L << 40});
            DrivenMatrix exact(n, {.vertices = 0});
            DrivenMatrix standard(n);
            for (DrivenMatrix* d : {&full, &exact, &standard}) {
                for (const Statement& s : statements)
                    d->Set(s.i, s.j, s.v);
            }
            const std::string where = std::string(KindName(size.kind)) + " n=" + std::to_string(n) +
                                      " region " + std::to_string(region);
            // The list is the reference here in place of the brute force. Had it been given up,
            // the exact path would be compared with itself.
            ASSERT_TRUE(full.Matrix().HasVertexList()) << where;
            const auto reference = Bottom(full.Matrix());
            ExpectSameIntervals(Bottom(exact.Matrix()), reference, where + " exact bottom");
            ExpectSameIntervals(Bottom(standard.Matrix()), reference, where + " standard bottom");
            const int alts = 13;
            const Subgoals s = RandomSubgoals(n, alts, rng);
            const auto composite = Composite(full.Matrix(), s, alts);
            ExpectSameIntervals(Composite(exact.Matrix(), s, alts), composite,
                                where + " exact composite");
            ExpectSameIntervals(Composite(standard.Matrix(), s, alts), composite,
                                where + " standard composite");
            if (HasFailure()) return;
        }
    }
}

// Full groups of 13 with every pair bounded, where only the exact intervals exist. Two
// independent checks: composite intervals over unit subgoals are the bottom intervals
// (LP against closed form), and every composite interval contains the values at the
// corners where one member is largest or smallest.
TEST(FullGroups, ExactIntervalsHoldTogether) {
    std::mt19937 rng(13);
    for (int region = 0; region < 6; ++region) {
        const int n = 13;
        DrivenMatrix d(n);
        for (const Statement& s : RandomStatements(Kind::kAllPairs, n, rng))
            d.Set(s.i, s.j, s.v);
        const ConstraintMatrix& m = d.Matrix();
        // Makes sure the standard limits really led to the exact path. If the limits are ever
        // raised enough to keep a list at this size, the test stops here instead of checking
        // something else.
        ASSERT_FALSE(m.HasVertexList());
        const std::string where = "region " + std::to_string(region);

        Subgoals unit;
        // Alternative a gets the point value 1 under subgoal a and 0 under the others, so its
        // composite value is just the weight of member a. That ties the composite result to Bottom
        // without any outside reference.
        unit.weights.assign(n, std::vector<WeightInterval>(n, WeightInterval{0, 0}));
        for (int t = 0; t < n; ++t)
            unit.weights[t][t] = {1, 1};
        for (auto& t : unit.weights)
            unit.pointers.push_back(t.data());
        ExpectSameIntervals(Composite(m, unit, n), Bottom(m), where + " unit subgoals");

        Points corners;
        // Sets member a to 1 and the others to their extreme ratios to it. Ratios at the lower
        // bounds make the share of a largest, and at the upper bounds smallest. With two others at
        // 0.5 the share of a is 1 / (1 + 0.5 + 0.5) = 0.5. Such a point stays in the region
        // because the bounds are closed: the bound on b over a is at most the bound on b over c
        // times that on c over a.
        for (int a = 1; a <= n; ++a) {
            std::vector<Real> hi(n);
            std::vector<Real> lo(n);
            for (int b = 1; b <= n; ++b) {
                hi[b - 1] = b == a ? 1 : m.GetLowerBound(b, a);
                lo[b - 1] = b == a ? 1 : m.GetUpperBound(b, a);
            }
            // Scales both points to sum 1. The ratios are unchanged, so the points still meet the
            // same bounds. The total is at least 1 because member a contributes 1, so the division
            // is sound.
            for (auto* p : {&hi, &lo}) {
                Real total = 0;
                for (Real x : *p)
                    total += x;
                for (Real& x : *p)
                    x /= total;
                corners.push_back(*p);
            }
        }
        const Subgoals s = RandomSubgoals(n, n, rng);
        const auto got = Composite(m, s, n);
        const auto atCorners = CompositeOfPoints(corners, s, n);
        for (int a = 0; a < n; ++a) {
            // Only containment is required, because these 26 corners are some of the region's
            // points and need not include the one where a composite value is extreme.
            EXPECT_LE(got[a].lower, atCorners[a].lower + 1e-12) << where << " alternative " << a;
            EXPECT_GE(got[a].upper, atCorners[a].upper - 1e-12) << where << " alternative " << a;
        }
    }
}

// The exact composite intervals reuse their LPs between calls. Whatever came before, each
// call must give what a matrix computing them for the first time gives: after subgoal
// intervals moved, and after the region itself changed.
TEST(ReusedLps, GiveWhatAFreshMatrixGives) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<Real> unit(0, 1);
    const int n = 13;
    auto statements = RandomStatements(Kind::kAllPairs, n, rng);
    // This matrix lives through all the steps and is asked again and again, whereas the one it is
    // compared with is built anew in each step.
    DrivenMatrix warm(n);
    for (const Statement& s : statements)
        warm.Set(s.i, s.j, s.v);
    Subgoals sub = RandomSubgoals(n, n, rng);
    for (int step = 0; step < 40; ++step) {
        // Steps 9, 19, 29 and 39 change the region and leave the subgoals alone. The other steps
        // do the reverse, so each kind of change is followed by a comparison.
        if (step % 10 == 9) {
            // Tighten one bound inside its range, as a drag does.
            const int i = 1 + static_cast<int>(rng() % n);
            // The offset runs from 0 to 11, one short of a full turn, so j never equals i. With i
            // = 13 and offset 0, j is 1.
            const int j = 1 + (i + static_cast<int>(rng() % (n - 1))) % n;
            const Real lo = warm.Matrix().GetLowerBound(i, j);
            const Real hi = warm.Matrix().GetUpperBound(i, j);
            const Real v = lo + (hi - lo) * unit(rng);
            // A value between the current lower and upper bound must be applied at once. Any other
            // effect would mean that the region did not follow the drag.
            ASSERT_EQ(warm.Set(i, j, v), BoundEffect::kApplied);
            // The fresh matrices replay this list, so a bound set on the warm one must be added
            // here too, at the end, to keep the same order.
            statements.push_back({i, j, v});
        } else {
            for (auto& t : sub.weights) {
                for (auto& x : t) {
                    // Each end moves by at most 0.025 and is held within 0 to 1. The ends may
                    // cross, as when [0.50, 0.51] becomes 0.52 and 0.49, and are then swapped.
                    // Writing through the reference keeps the row's buffer, so the pointers in sub
                    // stay valid.
                    const Real a = std::clamp(x.lower + 0.05 * (unit(rng) - 0.5), 0.0, 1.0);
                    const Real b = std::clamp(x.upper + 0.05 * (unit(rng) - 0.5), 0.0, 1.0);
                    x = {std::min(a, b), std::max(a, b)};
                }
            }
        }
        // Built with the same limits from the full history of statements, so the only difference
        // is that no earlier composite call has left anything behind.
        DrivenMatrix fresh(n);
        for (const Statement& s : statements)
            fresh.Set(s.i, s.j, s.v);
        ExpectSameIntervals(Composite(warm.Matrix(), sub, n), Composite(fresh.Matrix(), sub, n),
                            "step " + std::to_string(step));
        if (HasFailure()) return;
    }
}

// The list is written out by hand, so a new kind is not tested until it is added here.
// kEditorScale runs only by a rebuild.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RandomRegions,
    ::testing::Values(RegionCase{Kind::kAllPairs, false}, RegionCase{Kind::kAllPairs, true},
                      RegionCase{Kind::kEditorScale, false}, RegionCase{Kind::kSparse, false},
                      RegionCase{Kind::kSparse, true}, RegionCase{Kind::kPinned, false},
                      RegionCase{Kind::kPinned, true}, RegionCase{Kind::kConflicting, false},
                      RegionCase{Kind::kConflicting, true}, RegionCase{Kind::kNearSlack, false},
                      RegionCase{Kind::kNearSlack, true}, RegionCase{Kind::kExtreme, false},
                      RegionCase{Kind::kExtreme, true}),
    [](const auto& info) { return CaseName(info.param); });

}  // namespace
}  // namespace engine::testing
