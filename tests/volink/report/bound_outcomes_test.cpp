// What a rebuild does with each stated bound: the outcomes of small regions, and, on the
// sample models and random regions, that the applied bounds alone give the goal's region.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "volink/engine/bound_outcomes.h"
#include "volink/engine/region_kinds.h"
#include "volink/model/tav_reader.h"

namespace engine {
namespace {

using testing::RegionKind;
using testing::Statement;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A matrix as a goal's rebuild leaves it: the group of n, then every statement recorded.
ConstraintMatrix Recorded(int n, const std::vector<Statement>& statements) {
    ConstraintMatrix m;
    m.Rebuild(n);
    for (const Statement& s : statements)
        m.RecordStated(s.i, s.j, s.v);
    return m;
}

// The goal's own rebuild: its stated bounds applied again row-major over i, then j.
ConstraintMatrix RebuiltLikeAGoal(int n, const std::vector<Statement>& statements) {
    ConstraintMatrix stated = Recorded(n, statements);
    ConstraintMatrix m;
    m.Rebuild(n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (const Real v = stated.GetStatedBound(i, j); IsBound(v)) m.SetBound(i, j, v);
    return m;
}

struct Expected {
    int i, j;
    BoundOutcome outcome;
};

TEST(RebuildOutcomes, TellsWhatTheRebuildDoesWithEachBound) {
    const struct {
        const char* what;
        int n;
        std::vector<Statement> stated;
        std::vector<Expected> expected;
    } cases[] = {
        {"one bound", 3, {{1, 2, 2}}, {{1, 2, BoundOutcome::kApplied}}},
        // w2 <= w1 <= w3 before w2 <= 3 w3 comes: it holds already.
        {"implied by a chain",
         3,
         {{2, 3, 3}, {2, 1, 1}, {1, 3, 1}},
         {{1, 3, BoundOutcome::kApplied},
          {2, 1, BoundOutcome::kApplied},
          {2, 3, BoundOutcome::kImplied}}},
        // w1 <= w2, then w2 <= w1 / 2: against the lower bound 1 of w2 / w1.
        {"conflicting",
         2,
         {{1, 2, 1}, {2, 1, 0.5}},
         {{1, 2, BoundOutcome::kApplied}, {2, 1, BoundOutcome::kConflicting}}},
        {"not ratios",
         3,
         {{1, 2, 0}, {1, 3, -2}},
         {{1, 2, BoundOutcome::kNotRatio}, {1, 3, BoundOutcome::kNotRatio}}},
        {"self", 3, {{2, 2, 1}}, {{2, 2, BoundOutcome::kSelf}}},
        // Entries outside the group come last, whatever their indices.
        {"outside the group",
         2,
         {{3, 1, 2}, {2, 1, 3}, {1, 13, 0.5}},
         {{2, 1, BoundOutcome::kApplied},
          {1, 13, BoundOutcome::kOutsideGroup},
          {3, 1, BoundOutcome::kOutsideGroup}}},
        {"never rebuilt", 0, {{1, 2, 2}}, {{1, 2, BoundOutcome::kOutsideGroup}}},
        // A rebuild passes over these as it passes over "no bound".
        {"no bound", 2, {{1, 2, kNoBound}, {2, 1, kBoundLimit}, {2, 2, kNaN}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto outcomes = RebuildOutcomes(Recorded(c.n, c.stated));
        ASSERT_EQ(outcomes.size(), c.expected.size());
        for (std::size_t k = 0; k < outcomes.size(); ++k) {
            EXPECT_EQ(outcomes[k].i, c.expected[k].i) << k;
            EXPECT_EQ(outcomes[k].j, c.expected[k].j) << k;
            EXPECT_EQ(outcomes[k].outcome, c.expected[k].outcome) << k;
        }
    }
}

TEST(RebuildOutcomes, GivesTheRangeBeforeAndTheValueApplied) {
    // A reverse bound a hair below 1/4 pins the ratio at 1/4.
    const double reverse = 0.25 * (1 - 1e-7);
    const auto o = RebuildOutcomes(Recorded(2, {{1, 2, 4}, {2, 1, reverse}}));
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[0].outcome, BoundOutcome::kApplied);
    EXPECT_EQ(o[0].lowerBefore, 0);
    EXPECT_EQ(o[0].upperBefore, kNoBound);
    EXPECT_EQ(o[0].applied, 4);
    EXPECT_EQ(o[1].outcome, BoundOutcome::kApplied);
    EXPECT_EQ(o[1].value, reverse);
    EXPECT_EQ(o[1].lowerBefore, 0.25);
    EXPECT_EQ(o[1].applied, 0.25);

    const auto conflict = RebuildOutcomes(Recorded(2, {{1, 2, 0.5}, {2, 1, 1}}));
    ASSERT_EQ(conflict.size(), 2u);
    EXPECT_EQ(conflict[1].outcome, BoundOutcome::kConflicting);
    EXPECT_EQ(conflict[1].lowerBefore, 2);  // w1 <= w2 / 2: w2 / w1 at least 2
}

// Every pair's implied upper bound, as the goal has it.
std::vector<Real> Uppers(const ConstraintMatrix& m) {
    std::vector<Real> u;
    for (int i = 1; i <= m.Size(); ++i)
        for (int j = 1; j <= m.Size(); ++j)
            u.push_back(m.GetUpperBound(i, j));
    return u;
}

// The applied outcomes alone give the region the rebuild gave; the others are truly
// outside the range the bounds before them left.
void CheckAgainstRegion(const ConstraintMatrix& rebuilt, const std::string& what) {
    ConstraintMatrix alone;
    alone.Rebuild(rebuilt.Size());
    for (const StatedBoundOutcome& o : RebuildOutcomes(rebuilt)) {
        switch (o.outcome) {
            case BoundOutcome::kApplied:
                EXPECT_EQ(alone.SetBound(o.i, o.j, o.value), BoundEffect::kApplied) << what;
                break;
            case BoundOutcome::kImplied:
                EXPECT_GT(o.value, o.upperBefore) << what;
                break;
            case BoundOutcome::kConflicting:
                EXPECT_LT(o.value, o.lowerBefore) << what;
                break;
            case BoundOutcome::kNotRatio:
                EXPECT_FALSE(o.value > 0) << what;
                break;
            case BoundOutcome::kSelf:
                EXPECT_EQ(o.i, o.j) << what;
                break;
            case BoundOutcome::kOutsideGroup:
                ADD_FAILURE() << what << ": a rebuilt region keeps no entry outside its group";
                break;
        }
    }
    EXPECT_EQ(Uppers(alone), Uppers(rebuilt)) << what;
}

TEST(RebuildOutcomes, TheAppliedBoundsAloneGiveTheRegionOfRandomGoals) {
    std::mt19937 rng(21);
    for (RegionKind kind :
         {RegionKind::kAllPairs, RegionKind::kEditorScale, RegionKind::kSparse, RegionKind::kPinned,
          RegionKind::kConflicting, RegionKind::kNearSlack, RegionKind::kExtreme}) {
        for (int round = 0; round < 30; ++round) {
            const int n = 2 + static_cast<int>(rng() % 12);
            const auto statements = testing::RandomStatements(kind, n, rng);
            CheckAgainstRegion(RebuiltLikeAGoal(n, statements),
                               std::string(testing::KindName(kind)) + " n=" + std::to_string(n));
        }
    }
}

TEST(RebuildOutcomes, TheAppliedBoundsAloneGiveTheRegionOfTheSampleGoals) {
    for (const char* name : {"CAR.TAV", "LARGE.TAV"}) {
        const std::string path = std::string(VOLINK_EXAMPLES) + "/" + name;
        std::ifstream in(path, std::ios::binary);
        const auto h = model::ReadTav(in, path);
        ASSERT_NE(h, nullptr);
        for (const model::AhpGoal* goal : h->Goals())
            CheckAgainstRegion(goal->Constraints(), std::string(name) + " " + goal->Name());
    }
}

}  // namespace
}  // namespace engine
