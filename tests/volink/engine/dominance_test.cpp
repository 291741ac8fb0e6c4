// Dominance ranges against the brute-force vertices on random regions, the two composite
// paths against each other on larger groups, and the invariants every table holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "brute_force.h"
#include "region_kinds.h"
#include "test_support.h"
#include "volink/engine/dominance.h"

namespace engine::testing {
namespace {

using Points = std::vector<std::vector<Real>>;

// A difference of two weights is linear, so its extremes over the region lie at vertices and
// checking the points is enough. The diagonal is left at its initial value.
DifferenceTable BruteBottom(const Points& pts, int n) {
    DifferenceTable out{};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (i == j) continue;
            // An inverted range to start from: differences of weights lie in [-1, 1], so the first
            // point replaces both ends.
            out[i][j] = {1, -1};
            for (const auto& p : pts) {
                out[i][j].low = std::min(out[i][j].low, p[i] - p[j]);
                out[i][j].high = std::max(out[i][j].high, p[i] - p[j]);
            }
        }
    }
    return out;
}

// Both ends straight from their definitions: min of sum_t p_t low_t, max of sum_t p_t high_t.
DifferenceTable BruteComposite(const Points& pts, const std::vector<DifferenceTable>& subgoals,
                               int alternatives) {
    // Each point p needs one weight per subgoal. With p = {0.25, 0.75} and lows 0.4 and -0.2 the
    // sum is 0.1 - 0.15 = -0.05; the smallest such sum over the points is the low end.
    DifferenceTable out{};
    for (int i = 0; i < alternatives; ++i) {
        for (int j = 0; j < alternatives; ++j) {
            if (i == j) continue;
            out[i][j] = {1, -1};
            for (const auto& p : pts) {
                Real low = 0;
                Real high = 0;
                for (std::size_t t = 0; t < subgoals.size(); ++t) {
                    low += p[t] * subgoals[t][i][j].low;
                    high += p[t] * subgoals[t][i][j].high;
                }
                out[i][j].low = std::min(out[i][j].low, low);
                out[i][j].high = std::max(out[i][j].high, high);
            }
        }
    }
    return out;
}

// A subgoal as a real one looks: its ranges and intervals over a few random weight vectors
// (the hull of those points), so the ends of different pairs are correlated.
struct Subgoal {
    // Ranges of the differences between alternatives, taken from the same points as the intervals,
    // so the two are consistent with each other.
    DifferenceTable table;
    std::vector<WeightInterval> intervals;
};

// Draws one to four weight vectors over the alternatives, each scaled to sum 1. With a single
// vector every range and interval shrinks to one value, so the degenerate case comes up too.
Subgoal RandomSubgoal(int alternatives, std::mt19937& rng) {
    std::uniform_real_distribution<Real> unit(0, 1);
    Points pts(1 + rng() % 4);
    for (auto& p : pts) {
        p.resize(alternatives);
        Real total = 0;
        for (Real& x : p)
            total += x = unit(rng) * unit(rng);
        for (Real& x : p)
            x /= total;
    }
    // Intervals start inverted at {1, 0}, so the first vector sets both ends.
    Subgoal s{BruteBottom(pts, alternatives), std::vector<WeightInterval>(alternatives, {1, 0})};
    for (const auto& p : pts) {
        for (int a = 0; a < alternatives; ++a) {
            s.intervals[a].lower = std::min(s.intervals[a].lower, p[a]);
            s.intervals[a].upper = std::max(s.intervals[a].upper, p[a]);
        }
    }
    return s;
}

// The pointers refer to elements of the tables vector beside them. Moving the struct keeps them
// valid, because the vector's storage moves along; a copy would still point into the source, and
// growing the vector can leave them dangling.
struct Tables {
    std::vector<DifferenceTable> tables;
    std::vector<const DifferenceTable*> pointers;
};

Tables RandomTables(int subgoals, int alternatives, std::mt19937& rng) {
    Tables t;
    for (int k = 0; k < subgoals; ++k)
        t.tables.push_back(RandomSubgoal(alternatives, rng).table);
    // Pointers are taken only after the last push_back, since an earlier one could be invalidated
    // when the vector reallocates.
    for (const auto& table : t.tables)
        t.pointers.push_back(&table);
    return t;
}

// The diagonal is compared as well, so both tables must leave it at the same value. Failures are
// non-fatal, so one run shows every pair that differs.
void ExpectSameTable(const DifferenceTable& got, const DifferenceTable& expected, int n,
                     Real tolerance, const std::string& where) {
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            EXPECT_NEAR(got[i][j].low, expected[i][j].low, tolerance)
                << where << " pair " << i << "," << j;
            EXPECT_NEAR(got[i][j].high, expected[i][j].high, tolerance)
                << where << " pair " << i << "," << j;
        }
    }
}

// low(i, j) = -high(j, i) exactly, and every range within the differences of the intervals.
void ExpectInvariants(const DifferenceTable& d, const std::vector<WeightInterval>& w,
                      const std::string& where) {
    const int n = static_cast<int>(w.size());
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (i == j) continue;
            const DifferenceRange& r = d[i][j];
            // Exact on purpose: the range of w_j - w_i is that of w_i - w_j mirrored, so the ends
            // must agree to the last bit, with no tolerance.
            EXPECT_EQ(r.low, -d[j][i].high) << where << " pair " << i << "," << j;
            EXPECT_LE(r.low, r.high + 1e-12) << where << " pair " << i << "," << j;
            // The intervals give only an outer limit, as both extremes need not occur at one
            // point. With w_i in [0.2, 0.5] and w_j in [0.1, 0.3] the difference must stay within
            // [-0.1, 0.4], but may be narrower.
            EXPECT_GE(r.low, w[i].lower - w[j].upper - 1e-9) << where << " pair " << i << "," << j;
            EXPECT_LE(r.high, w[i].upper - w[j].lower + 1e-9) << where << " pair " << i << "," << j;
        }
    }
}

// Gives the difference ranges. Within this namespace it hides the Bottom that gives weight
// intervals, which is why the tests call that one by its qualified name.
DifferenceTable Bottom(const ConstraintMatrix& m) {
    DifferenceTable out{};
    EXPECT_TRUE(BottomDifferences(m, out));
    return out;
}

// Intervals are optional; the tests call it both with and without them. A refusal is a non-fatal
// failure, after which the caller compares the initial table.
DifferenceTable Composite(const ConstraintMatrix& m, const Tables& t, int alternatives,
                          std::span<const WeightInterval> intervals = {}) {
    DifferenceTable out{};
    EXPECT_TRUE(CompositeDifferences(m, t.pointers, alternatives, intervals, out));
    return out;
}

// Needs at least one subgoal, and every subgoal must have as many intervals as the first, since
// only the first one's size is read and the rest pass as bare pointers.
std::vector<WeightInterval> CompositeIntervalsOf(
    const ConstraintMatrix& m, const std::vector<std::vector<WeightInterval>>& w) {
    std::vector<const WeightInterval*> pointers;
    for (const auto& t : w)
        pointers.push_back(t.data());
    const int alternatives = static_cast<int>(w.front().size());
    std::vector<WeightInterval> out(alternatives);
    EXPECT_TRUE(m.CompositeIntervals(pointers, alternatives, out));
    return out;
}

// When incremental is true the statements go in one at a time through Set; otherwise all are
// recorded first and a single rebuild applies them.
struct RegionCase {
    RegionKind kind;
    bool incremental;
};

class DominanceRegions : public ::testing::TestWithParam<RegionCase> {};

// Runs the same random statements through three matrices that differ only in their vertex list
// limits, then checks bottom and composite ranges of each against one brute-force vertex set.
TEST_P(DominanceRegions, MatchTheBruteForce) {
    const RegionCase rc = GetParam();
    // The seed depends only on the case, so a failing region comes back on the next run, and the
    // two sparse cases draw different regions.
    std::mt19937 rng(static_cast<unsigned>(2000 + 10 * static_cast<int>(rc.kind) + rc.incremental));
    for (int region = 0; region < 60; ++region) {
        const int n = 2 + static_cast<int>(rng() % 5);  // 2..6
        const auto statements = RandomStatements(rc.kind, n, rng);
        // The vertex list kept whatever it costs, no list at all (the LPs), and the standard
        // limits.
        DrivenMatrix list(n, {.work = 1L << 40});
        DrivenMatrix exact(n, {.vertices = 0});
        DrivenMatrix standard(n);
        for (DrivenMatrix* d : {&list, &exact, &standard}) {
            for (const Statement& s : statements) {
                if (rc.incremental) {
                    d->Set(s.i, s.j, s.v);
                } else {
                    // Matrix() gives only a const view, and RecordStated bypasses the mirror. That
                    // is fine here because the rebuild below reads the stated entries back and
                    // sets them through SetTracked. The cast is valid as the matrix itself is not
                    // const.
                    const_cast<ConstraintMatrix&>(d->Matrix()).RecordStated(s.i, s.j, s.v);
                }
            }
            if (!rc.incremental) d->RebuildConstraints();
        }
        const std::string where = std::string(KindName(rc.kind)) + " region " +
                                  std::to_string(region) + " n=" + std::to_string(n);
        // Without these two checks a change in the limits could send both matrices down the same
        // path, and the comparison would no longer cover the other one.
        ASSERT_TRUE(list.Matrix().HasVertexList()) << where;
        ASSERT_FALSE(exact.Matrix().HasVertexList()) << where;
        // The bounds come from the first matrix alone, so the checks below also require the other
        // two to have accepted the same region.
        const Points brute = BruteForceVertices(n, list.AppliedBounds());
        // With no vertices the expected ranges would stay at their inverted start {1, -1}.
        ASSERT_FALSE(brute.empty()) << where;

        const DifferenceTable bottom = BruteBottom(brute, n);
        for (const DrivenMatrix* d : {&list, &exact, &standard}) {
            const DifferenceTable got = Bottom(d->Matrix());
            ExpectSameTable(got, bottom, n, 1e-8, where + " bottom");
            ExpectInvariants(got, engine::testing::Bottom(d->Matrix()), where + " bottom");
        }

        const int alternatives = 2 + static_cast<int>(rng() % 4);
        std::vector<Subgoal> subgoals;
        Tables tables;
        std::vector<std::vector<WeightInterval>> intervals;
        // One subgoal for each member of the group, since the group's weights are what mixes them.
        for (int t = 0; t < n; ++t) {
            subgoals.push_back(RandomSubgoal(alternatives, rng));
            tables.tables.push_back(subgoals.back().table);
            intervals.push_back(subgoals.back().intervals);
        }
        // Taken once the vector has stopped growing, as in RandomTables.
        for (const auto& table : tables.tables)
            tables.pointers.push_back(&table);
        const DifferenceTable expected = BruteComposite(brute, tables.tables, alternatives);
        for (const DrivenMatrix* d : {&list, &exact, &standard}) {
            // The intervals serve twice: as an argument of the composite call and as the outer
            // limits its result is checked against.
            const auto own = CompositeIntervalsOf(d->Matrix(), intervals);
            const DifferenceTable got = Composite(d->Matrix(), tables, alternatives, own);
            ExpectSameTable(got, expected, alternatives, 1e-8, where + " composite");
            ExpectInvariants(got, own, where + " composite");
        }
        // Stop at the first bad region; the checks are non-fatal and the remaining regions would
        // bury its message.
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DominanceRegions,
                         ::testing::Values(RegionCase{RegionKind::kAllPairs, false},
                                           RegionCase{RegionKind::kEditorScale, false},
                                           RegionCase{RegionKind::kSparse, false},
                                           RegionCase{RegionKind::kSparse, true},
                                           RegionCase{RegionKind::kPinned, true},
                                           RegionCase{RegionKind::kConflicting, true},
                                           RegionCase{RegionKind::kNearSlack, true},
                                           RegionCase{RegionKind::kExtreme, false},
                                           RegionCase{RegionKind::kExtreme, true}),
                         [](const auto& info) {
                             // Some kinds are listed twice, once for each way of entering the
                             // statements, so the suffix is needed to keep the test names unique.
                             return std::string(KindName(info.param.kind)) +
                                    (info.param.incremental ? "OneByOne" : "Rebuilt");
                         });

// One subgoal per member, each giving its own alternative everything: the composite
// ranges are then those of w_i - w_j over the region itself, so the LPs must give what the
// closed form gives. Groups up to 13, too large for the brute force.
Tables UnitTables(int n) {
    Tables t;
    t.tables.assign(n, DifferenceTable{});
    for (int s = 0; s < n; ++s) {
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                // For the pair (0, 1) this is 1 in table 0, -1 in table 1 and 0 in the others, so
                // weighting the tables by w gives w_0 - w_1. Low equals high, so the subgoals add
                // no width of their own.
                const Real d = (i == s) - (j == s);
                t.tables[s][i][j] = {d, d};
            }
        }
    }
    for (const auto& table : t.tables)
        t.pointers.push_back(&table);
    return t;
}

// The composite ranges over unit tables are compared with the bottom ranges of the same matrix, so
// no outside reference is needed at sizes the enumeration cannot reach.
TEST(LargerGroups, ClosedFormAndLpsAgree) {
    // One generator serves all rows in turn, so adding, removing or reordering a row changes the
    // regions of the rows after it.
    std::mt19937 rng(91);
    const struct {
        RegionKind kind;
        int n;
        int regions;
    } sizes[] = {{RegionKind::kAllPairs, 13, 6},  {RegionKind::kEditorScale, 9, 4},
                 {RegionKind::kSparse, 11, 6},    {RegionKind::kConflicting, 13, 4},
                 {RegionKind::kNearSlack, 10, 4}, {RegionKind::kExtreme, 12, 6},
                 {RegionKind::kPinned, 13, 4}};
    for (const auto& size : sizes) {
        for (int region = 0; region < size.regions; ++region) {
            const int n = size.n;
            // A limit of 0 vertices rules out the list, which leaves the composite call to the
            // LPs.
            DrivenMatrix d(n, {.vertices = 0});
            for (const Statement& s : RandomStatements(size.kind, n, rng))
                d.Set(s.i, s.j, s.v);
            const std::string where = std::string(KindName(size.kind)) + " n=" + std::to_string(n) +
                                      " region " + std::to_string(region);
            const DifferenceTable closed = Bottom(d.Matrix());
            ExpectSameTable(Composite(d.Matrix(), UnitTables(n), n), closed, n, 1e-8, where);
            ExpectInvariants(closed, engine::testing::Bottom(d.Matrix()), where);
            if (HasFailure()) return;
        }
    }
}

// Groups of 7 and 8, where a vertex list that is kept whatever it costs is the reference
// for the LPs over random subgoal tables.
TEST(LargerGroups, VertexListAndLpsAgree) {
    std::mt19937 rng(17);
    for (RegionKind kind : {RegionKind::kAllPairs, RegionKind::kSparse, RegionKind::kConflicting}) {
        for (int region = 0; region < 4; ++region) {
            // Alternates between 7 and 8, so each kind gets two regions of either size.
            const int n = 7 + region % 2;
            const auto statements = RandomStatements(kind, n, rng);
            // All three limits are raised, as any one of them could otherwise drop the list that
            // serves as the reference; the assertion below confirms that it was kept.
            DrivenMatrix full(n, {.vertices = 1'000'000, .chainNodes = 65535, .work = 1L << 40});
            DrivenMatrix exact(n, {.vertices = 0});
            for (DrivenMatrix* d : {&full, &exact}) {
                for (const Statement& s : statements)
                    d->Set(s.i, s.j, s.v);
            }
            ASSERT_TRUE(full.Matrix().HasVertexList());
            // The tables are drawn once and shared, so a difference can come only from the two
            // matrices.
            const Tables t = RandomTables(n, 13, rng);
            const std::string where =
                std::string(KindName(kind)) + " region " + std::to_string(region);
            ExpectSameTable(Composite(exact.Matrix(), t, 13), Composite(full.Matrix(), t, 13), 13,
                            1e-9, where);
            if (HasFailure()) return;
        }
    }
}

// A region pinned to one point w: every range is the single value w_i - w_j, and a goal
// over such a region mixes its subgoals' ranges with the weights w.
TEST(PinnedRegions, GiveSingleValues) {
    std::mt19937 rng(3);
    // The lower end of 0.05 keeps each weight away from 0, so the ratios used as bounds below are
    // finite and at most 20.
    std::uniform_real_distribution<Real> unit(0.05, 1);
    for (int n : {2, 5, 13}) {
        std::vector<Real> w(n);
        Real total = 0;
        for (Real& x : w)
            total += x = unit(rng);
        for (Real& x : w)
            x /= total;
        DrivenMatrix d(n, {.vertices = 0});
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                // Each pair is bounded from both sides, which leaves only equality. For w = {0.25,
                // 0.75} the bounds are w_1 <= w_2 / 3 and w_2 <= 3 w_1, so w_2 = 3 w_1, and the
                // sum of 1 fixes the point.
                if (i != j) d.Set(i, j, w[i - 1] / w[j - 1]);
            }
        }
        const DifferenceTable bottom = Bottom(d.Matrix());
        const int alternatives = 4;
        const Tables t = RandomTables(n, alternatives, rng);
        const DifferenceTable composite = Composite(d.Matrix(), t, alternatives);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                EXPECT_NEAR(bottom[i][j].low, w[i] - w[j], 1e-12) << n << " " << i << "," << j;
                EXPECT_NEAR(bottom[i][j].high, w[i] - w[j], 1e-12) << n << " " << i << "," << j;
            }
        }
        // With the weights fixed there is nothing left to optimize: each end is the plain weighted
        // sum of the subgoals' ends, so the range can still have width although the region has
        // none.
        for (int i = 0; i < alternatives; ++i) {
            for (int j = 0; j < alternatives; ++j) {
                Real low = 0;
                Real high = 0;
                for (int s = 0; s < n; ++s) {
                    low += w[s] * t.tables[s][i][j].low;
                    high += w[s] * t.tables[s][i][j].high;
                }
                EXPECT_NEAR(composite[i][j].low, low, 1e-12) << n << " " << i << "," << j;
                EXPECT_NEAR(composite[i][j].high, high, 1e-12) << n << " " << i << "," << j;
            }
        }
    }
}

// Covers a matrix without a group, too few subgoal tables and a null table. Each call must return
// false and leave the output as it was.
TEST(Differences, RefuseWhatTheIntervalsRefuse) {
    ConstraintMatrix never;  // never rebuilt: no group
    DifferenceTable out{};
    // A recognizable value, checked at the end, that a refused call would destroy if it cleared or
    // partly filled the table.
    out[0][1] = {0.25, 0.5};
    const Tables t = UnitTables(2);
    EXPECT_FALSE(BottomDifferences(never, out));
    EXPECT_FALSE(CompositeDifferences(never, t.pointers, 2, {}, out));
    ConstraintMatrix two = Region(2, {});
    // One table for a group of two members.
    EXPECT_FALSE(CompositeDifferences(two, std::span(t.pointers).first(1), 2, {}, out));
    // The count is right here, but the second entry is null, so the entries themselves have to be
    // checked before the output is written.
    const DifferenceTable* missing[] = {t.pointers[0], nullptr};
    EXPECT_FALSE(CompositeDifferences(two, missing, 2, {}, out));
    EXPECT_EQ(out[0][1], (DifferenceRange{0.25, 0.5}));
}

}  // namespace
}  // namespace engine::testing
