/*
 * Checks what stating a single bound w_i <= v * w_j does to a ConstraintMatrix. The stated table
 * and the region are separate state: a value can be kept as stated while the bounds and vertices
 * stay as they were. SetBound reports which of these happened, and Rebuild starts again from an
 * empty table. The tests therefore look at the returned effect, the stated value and the region
 * side by side.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "test_support.h"

namespace engine::testing {
namespace {

TEST(ConstraintMatrixState, NewMatrixHasNoBounds) {
    ConstraintMatrix m;
    EXPECT_EQ(m.Size(), 0);
    EXPECT_TRUE(m.Vertices().empty());
    for (int i = 1; i <= kMaxGroup; ++i) {
        for (int j = 1; j <= kMaxGroup; ++j) {
            EXPECT_EQ(m.GetStatedBound(i, j), kNoBound);
            EXPECT_EQ(m.GetUpperBound(i, j), kNoBound);
            EXPECT_EQ(m.GetLowerBound(i, j), 0);
        }
    }
    // The output has room for three members, so the refusal comes from the matrix having no group
    // yet and not from a missing buffer.
    std::vector<WeightInterval> out(3);
    EXPECT_FALSE(m.BottomIntervals(out));
}

TEST(ConstraintMatrixState, RebuildClampsTheGroupSize) {
    ConstraintMatrix m;
    m.Rebuild(20);
    EXPECT_EQ(m.Size(), kMaxGroup);
    // A simplex without bounds has one vertex per member, so the vertex count confirms that the
    // clamped size reached the region too.
    EXPECT_EQ(m.Vertices().size(), static_cast<std::size_t>(kMaxGroup));
    m.Rebuild(-1);
    EXPECT_EQ(m.Size(), 0);
    EXPECT_TRUE(m.Vertices().empty());
}

TEST(ConstraintMatrixState, RecordStatedWritesOneEntryOnly) {
    ConstraintMatrix m;
    m.Rebuild(3);
    m.RecordStated(1, 2, 5);
    EXPECT_EQ(m.GetStatedBound(1, 2), 5);
    // StatedEntry takes the two members in the opposite order to GetStatedBound, so both calls
    // read the same entry.
    EXPECT_EQ(m.StatedEntry(2, 1), 5);
    EXPECT_EQ(m.GetStatedBound(2, 1), kNoBound);
    EXPECT_EQ(m.GetUpperBound(1, 2), kNoBound);  // no closure ran
    // The simplex of three members still has its three corners, so the recorded bound has not cut
    // the region.
    EXPECT_EQ(m.Vertices().size(), 3u);
    m.RecordStated(0, 2, 1);  // outside the table: ignored
    m.RecordStated(1, 14, 1);
    EXPECT_EQ(m.GetStatedBound(0, 2), kNoBound);
}

TEST(ConstraintMatrixState, RebuildClearsEverythingAndStartsFromTheSimplex) {
    ConstraintMatrix m;
    m.Rebuild(3);
    // Leaves a stated bound, a closed bound and a cut vertex list behind, so the second Rebuild
    // has something to clear.
    m.SetBound(1, 2, 2);
    m.Rebuild(3);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(m.GetStatedBound(i, j), kNoBound);
            EXPECT_EQ(m.GetUpperBound(i, j), kNoBound);
            EXPECT_EQ(m.GetLowerBound(i, j), 0);
        }
    }
    // Sorting makes the comparison independent of the order in which the engine lists the corners.
    EXPECT_EQ(Sorted(m.Vertices(), 3),
              (std::vector<std::vector<Real>>{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}));
}

struct SetBoundCase {
    const char* name;
    std::vector<Bound> before;
    Bound bound;
    BoundEffect effect;
    Real stated;        // GetStatedBound(bound.i, bound.j) afterwards
    bool verticesSame;  // the vertex list is unchanged
};

// A failure names the case, not the bytes of its parameter.
void PrintTo(const SetBoundCase& c, std::ostream* os) {
    *os << c.name;
}

class SetBoundEffect : public ::testing::TestWithParam<SetBoundCase> {};

// Starts from a region with the earlier bounds, sets one more and checks the effect, the stated
// value and the vertices. The stated value must be stored even when the region ignores it.
TEST_P(SetBoundEffect, DecidesAsTheRangeSays) {
    const SetBoundCase& c = GetParam();
    ConstraintMatrix m = Region(3, c.before);
    // Taken before the call as a separate sorted copy, since the matrix is about to change in
    // place.
    const auto before = Sorted(m.Vertices(), 3);
    EXPECT_EQ(m.SetBound(c.bound.i, c.bound.j, c.bound.v), c.effect);
    EXPECT_EQ(m.GetStatedBound(c.bound.i, c.bound.j), c.stated);
    EXPECT_EQ(Sorted(m.Vertices(), 3) == before, c.verticesSame);
}

// After w1 <= 2 w2 the ratio w2 / w1 is at least 0.5. Stating 0.5 pins it, 0.4 is only recorded,
// and a shortfall of 5e-7 relative is still applied while 2e-6 is not. With w2 <= w3 added, w1 <=
// 2 w3 is implied: stating 5 changes nothing, while stating exactly 2 counts as applied though no
// vertex moves. Loosening a stated bound leaves the vertices alone and asks for a rebuild.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetBoundEffect,
    ::testing::Values(
        SetBoundCase{"tightens", {}, {1, 2, 2}, BoundEffect::kApplied, 2, false},
        SetBoundCase{"pins", {{1, 2, 2}}, {2, 1, 0.5}, BoundEffect::kApplied, 0.5, false},
        SetBoundCase{"belowLower", {{1, 2, 2}}, {2, 1, 0.4}, BoundEffect::kRecorded, 0.4, true},
        SetBoundCase{"loosens", {{1, 2, 2}}, {1, 2, 3}, BoundEffect::kNeedsRebuild, 3, true},
        SetBoundCase{
            "toNoBound", {{1, 2, 2}}, {1, 2, kNoBound}, BoundEffect::kNeedsRebuild, kNoBound, true},
        SetBoundCase{
            "aboveImplied", {{1, 2, 2}, {2, 3, 1}}, {1, 3, 5}, BoundEffect::kRecorded, 5, true},
        SetBoundCase{"sameMember", {}, {2, 2, 0.5}, BoundEffect::kRecorded, 0.5, true},
        SetBoundCase{"outsideGroup", {}, {1, 4, 0.5}, BoundEffect::kRecorded, 0.5, true},
        SetBoundCase{"zero", {}, {1, 2, 0}, BoundEffect::kRecorded, 0, true},
        SetBoundCase{"negative", {}, {1, 2, -3}, BoundEffect::kRecorded, -3, true},
        SetBoundCase{"tiny", {}, {1, 2, 1e-9}, BoundEffect::kApplied, 1e-9, false},
        SetBoundCase{"denormal", {}, {1, 2, 5e-324}, BoundEffect::kApplied, 5e-324, false},
        SetBoundCase{
            "exactUpperTie", {{1, 2, 2}, {2, 3, 1}}, {1, 3, 2}, BoundEffect::kApplied, 2, true},
        SetBoundCase{"withinSlack",
                     {{1, 2, 2}},
                     {2, 1, 0.5 * (1 - 5e-7)},
                     BoundEffect::kApplied,
                     0.5 * (1 - 5e-7),
                     false},
        SetBoundCase{"pastSlack",
                     {{1, 2, 2}},
                     {2, 1, 0.5 * (1 - 2e-6)},
                     BoundEffect::kRecorded,
                     0.5 * (1 - 2e-6),
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike member 4 of a group of three, which has a place in the table and keeps its stated value,
// these indices have no entry at all.
TEST(SetBound, IndicesOutsideTheTableChangeNothing) {
    ConstraintMatrix m = Region(3, {});
    for (auto [i, j] : {std::pair{0, 1}, {1, 0}, {14, 1}, {1, 14}, {-1, 2}}) {
        EXPECT_EQ(m.SetBound(i, j, 2), BoundEffect::kRecorded);
        EXPECT_EQ(m.GetStatedBound(i, j), kNoBound);
    }
    EXPECT_EQ(m.Vertices().size(), 3u);
}

TEST(SetBound, SlackPinsTheRatioAtTheImpliedLowerBound) {
    // A reverse bound written as a rounded reciprocal still pins the ratio.
    ConstraintMatrix m = Region(3, {{1, 2, 3}});
    // The float nearest to 1/3 lies slightly above it, by about 3e-8 relative. The extra factor
    // takes it below, so the bound really falls short of the implied lower bound.
    const Real reciprocal = static_cast<float>(1.0 / 3.0) * (1 - 1e-7);
    ASSERT_LT(reciprocal, 1.0 / 3.0);
    EXPECT_EQ(m.SetBound(2, 1, reciprocal), BoundEffect::kApplied);
    // The stated value stays as written, while the region uses exactly 1/3. Applying the shorter
    // value as it is would put the upper bound below the lower one.
    EXPECT_EQ(m.GetStatedBound(2, 1), reciprocal);
    EXPECT_DOUBLE_EQ(m.GetUpperBound(2, 1), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(m.GetLowerBound(2, 1), 1.0 / 3.0);
    // Fixes w1 = 1.5 w3 beside w1 = 3 w2, so the weights can only be 1/2, 1/6 and 1/3.
    m.SetBound(1, 3, 1.5);
    m.SetBound(3, 1, 1 / 1.5);
    // A consistent point judgment: every interval is a point.
    for (const WeightInterval& w : Bottom(m))
        EXPECT_NEAR(w.upper - w.lower, 0, 1e-9);
}

TEST(SetBound, NonPositiveValuesNeverReachTheRegion) {
    // Recorded, saved, and never applied: no division by them, at a rebuild either.
    for (Real v : {0.0, -1.0, -0.0, -1e-300, std::nan("")}) {
        // A valid bound comes first, so the loop below can also show that it survives the bad
        // value.
        ConstraintMatrix m = Region(3, {{1, 2, 2}});
        m.SetBound(2, 3, v);
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                EXPECT_FALSE(std::isnan(m.GetUpperBound(i, j)));
                // Pairs without a bound are included, so this also relies on kNoBound being a
                // finite number.
                EXPECT_FALSE(std::isinf(m.GetUpperBound(i, j)));
                EXPECT_FALSE(std::isnan(m.GetLowerBound(i, j)));
                EXPECT_FALSE(std::isinf(m.GetLowerBound(i, j)));
            }
        }
        const auto w = Bottom(m);
        ASSERT_EQ(w.size(), 3u);
        // These are the intervals of w1 <= 2 w2 alone. With w3 = 0 the first weight reaches 2/3,
        // and the third can take everything, which it could not if a bound on w2 over w3 had cut
        // the region differently.
        EXPECT_DOUBLE_EQ(w[0].upper, 2.0 / 3.0);
        EXPECT_DOUBLE_EQ(w[2].upper, 1.0);
    }
}

}  // namespace
}  // namespace engine::testing
