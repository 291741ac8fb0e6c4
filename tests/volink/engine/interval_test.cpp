#include <gtest/gtest.h>

#include "test_support.h"

namespace engine::testing {
namespace {

// Every interval test runs on both paths: the vertex list and the computation without it.
class Intervals : public ::testing::TestWithParam<bool> {
  protected:
    ConstraintMatrix Make(int n, const std::vector<Bound>& bounds) {
        ConstraintMatrix m;
        if (GetParam()) m.SetVertexListLimits({.vertices = 0});
        m.Rebuild(n);
        for (const Bound& b : bounds)
            m.SetBound(b.i, b.j, b.v);
        EXPECT_EQ(m.HasVertexList(), !GetParam());
        return m;
    }
};

TEST_P(Intervals, BottomGoalWithOneBound) {
    const auto w = Bottom(Make(2, {{1, 2, 2}}));
    ASSERT_EQ(w.size(), 2u);
    EXPECT_NEAR(w[0].lower, 0, 1e-12);
    EXPECT_NEAR(w[0].upper, 2.0 / 3, 1e-12);
    EXPECT_NEAR(w[1].lower, 1.0 / 3, 1e-12);
    EXPECT_NEAR(w[1].upper, 1, 1e-12);
}

TEST_P(Intervals, BottomGoalWithoutBoundsSpansZeroToOne) {
    for (const WeightInterval& w : Bottom(Make(4, {}))) {
        EXPECT_EQ(w.lower, 0);
        EXPECT_EQ(w.upper, 1);
    }
}

TEST_P(Intervals, GroupOfOneIsTheWholeWeight) {
    const auto w = Bottom(Make(1, {}));
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0], (WeightInterval{1, 1}));
}

TEST_P(Intervals, CompositeOverAPinnedPoint) {
    ConstraintMatrix m = Make(2, {{1, 2, 1}, {2, 1, 1}});
    const WeightInterval s1[] = {{0.2, 0.4}};
    const WeightInterval s2[] = {{0.6, 0.8}};
    const WeightInterval* subgoals[] = {s1, s2};
    WeightInterval out[1];
    ASSERT_TRUE(m.CompositeIntervals(subgoals, 1, out));
    EXPECT_NEAR(out[0].lower, 0.4, 1e-12);
    EXPECT_NEAR(out[0].upper, 0.6, 1e-12);
}

TEST_P(Intervals, CompositeTakesEachEndAtItsOwnCorner) {
    // w1 / w2 in [1/2, 2]: the weights range over [1/3, 2/3].
    ConstraintMatrix m = Make(2, {{1, 2, 2}, {2, 1, 2}});
    const WeightInterval s1[] = {{0, 1}, {0.5, 0.5}};
    const WeightInterval s2[] = {{0.3, 0.6}, {0.5, 0.5}};
    const WeightInterval* subgoals[] = {s1, s2};
    WeightInterval out[2];
    ASSERT_TRUE(m.CompositeIntervals(subgoals, 2, out));
    EXPECT_NEAR(out[0].lower, 0.3 / 3, 1e-12);  // most weight on subgoal 1
    EXPECT_NEAR(out[0].upper, 2.0 / 3 + 0.6 / 3, 1e-12);
    EXPECT_NEAR(out[1].lower, 0.5, 1e-12);
    EXPECT_NEAR(out[1].upper, 0.5, 1e-12);
}

TEST_P(Intervals, EmptyGroupLeavesTheOutputAlone) {
    ConstraintMatrix m = Make(0, {});
    WeightInterval out[2] = {{0.1, 0.2}, {0.3, 0.4}};
    EXPECT_FALSE(m.BottomIntervals(out));
    const WeightInterval* none[] = {nullptr};
    EXPECT_FALSE(m.CompositeIntervals(std::span<const WeightInterval* const>(none, 0), 2, out));
    EXPECT_EQ(out[0], (WeightInterval{0.1, 0.2}));
    EXPECT_EQ(out[1], (WeightInterval{0.3, 0.4}));
}

// Regions where reading the bounds too literally loses corners; each interval is the
// true range over the region of the applied bounds.
struct TrueRangeCase {
    const char* name;
    int n;
    std::vector<Bound> bounds;
    int member;  // 1-based
    WeightInterval expected;
};

const TrueRangeCase kTrueRanges[] = {
    // w1 <= 2 w2, then w2 <= 3 w3: the corner with both tight has w1 = 6 / 10.
    {"chainOfSparseBounds", 3, {{1, 2, 2}, {2, 3, 3}}, 1, {0, 0.6}},
    // w2 <= w1 is only recorded (w2 >= 2 w1 holds); it must not veto chains through 1-2.
    {"recordedBoundStaysOut", 3, {{1, 2, 0.5}, {2, 1, 1}, {1, 3, 1}}, 1, {0, 0.25}},
    // A thin region: w1 / w2 in [1, 1 + 1e-7]; both corners count.
    {"nearlyPinned", 2, {{1, 2, 1 + 1e-7}, {2, 1, 1}}, 1, {0.5, (1 + 1e-7) / (2 + 1e-7)}},
    // Five steps of 9 pass the no-bound value; the chain still bounds w6 from below.
    {"longChain",
     6,
     {{1, 2, 9}, {2, 3, 9}, {3, 4, 9}, {4, 5, 9}, {5, 6, 9}},
     1,
     {0, 59049.0 / (59049 + 6561 + 729 + 81 + 9 + 1)}},
};

TEST_P(Intervals, TrueRanges) {
    for (const TrueRangeCase& c : kTrueRanges) {
        const auto w = Bottom(Make(c.n, c.bounds));
        ASSERT_EQ(w.size(), static_cast<std::size_t>(c.n)) << c.name;
        EXPECT_NEAR(w[c.member - 1].lower, c.expected.lower, 1e-12) << c.name;
        EXPECT_NEAR(w[c.member - 1].upper, c.expected.upper, 1e-12) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, Intervals, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Exact" : "VertexList"; });

}  // namespace
}  // namespace engine::testing
