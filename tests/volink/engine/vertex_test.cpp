#include <gtest/gtest.h>

#include "test_support.h"

namespace engine::testing {
namespace {

using Points = std::vector<std::vector<Real>>;

void ExpectSameVertices(const ConstraintMatrix& m, Points expected) {
    const int n = m.Size();
    const Points got = Sorted(m.Vertices(), n);
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t p = 0; p < got.size(); ++p) {
        for (int k = 0; k < n; ++k)
            EXPECT_NEAR(got[p][k], expected[p][k], 1e-12);
    }
}

TEST(Vertices, UnitVectorsRunBackwards) {
    ConstraintMatrix m = Region(3, {});
    ASSERT_EQ(m.Vertices().size(), 3u);
    EXPECT_EQ(m.Vertices()[0].w[2], 1);
    EXPECT_EQ(m.Vertices()[2].w[0], 1);
}

TEST(Vertices, OneBoundCutsAUnitVector) {
    ExpectSameVertices(Region(2, {{1, 2, 2}}), {{2.0 / 3, 1.0 / 3}, {0, 1}});
}

TEST(Vertices, RatioBetweenHalfAndTwo) {
    ExpectSameVertices(Region(3, {{1, 2, 2}, {2, 1, 2}}),
                       {{0, 0, 1}, {2.0 / 3, 1.0 / 3, 0}, {1.0 / 3, 2.0 / 3, 0}});
}

TEST(Vertices, PinnedRatioCutsButGeneratesNothing) {
    ConstraintMatrix m = Region(3, {{1, 2, 2}});
    m.SetBound(2, 1, 0.5);
    ExpectSameVertices(m, {{0, 0, 1}, {2.0 / 3, 1.0 / 3, 0}});
}

TEST(Vertices, AllPairsOfThreeGiveFiveVertices) {
    // w1/w2 in [1, 3], w1/w3 in [2, 5], w2/w3 in [1, 2], applied in rebuild order.
    ConstraintMatrix m =
        Region(3, {{1, 2, 3}, {1, 3, 5}, {2, 1, 1}, {2, 3, 2}, {3, 1, 0.5}, {3, 2, 1}});
    Points expected;
    auto point = [](Real w1, Real w2, Real w3) {
        const Real s = w1 + w2 + w3;
        return std::vector<Real>{w1 / s, w2 / s, w3 / s};
    };
    // (w1, w2, w3) with w3 = 1: w1 = 2, w2 = 1..2 (w1 >= w2); w1 = 5, w2 = 5/3..2 (w1 <= 3 w2)
    expected = {point(2, 1, 1), point(2, 2, 1), point(5, 2, 1), point(5, 5.0 / 3, 1),
                point(3, 1, 1)};
    ExpectSameVertices(m, expected);
}

TEST(Vertices, GeneratedDuplicateIsNotAdded) {
    // The plane of the tie already holds listed vertices; applying it adds nothing.
    ConstraintMatrix m = Region(3, {{1, 2, 2}, {2, 3, 1}});
    const auto before = Sorted(m.Vertices(), 3);
    ASSERT_EQ(m.SetBound(1, 3, 2), BoundEffect::kApplied);
    EXPECT_EQ(Sorted(m.Vertices(), 3), before);
}

TEST(Vertices, SparseChainKeepsTheVertexOfBothPlanes) {
    // After w1 <= a w2 and then w2 <= v w3 the vertex with both tight must be found.
    ConstraintMatrix m = Region(3, {{1, 2, 2}, {2, 3, 3}});
    const Real s = 6 + 3 + 1;
    ExpectSameVertices(m, {{0, 0, 1}, {0, 3.0 / 4, 1.0 / 4}, {6 / s, 3 / s, 1 / s}});
    EXPECT_NEAR(Bottom(m)[0].upper, 0.6, 1e-12);
}

}  // namespace
}  // namespace engine::testing
