#include <gtest/gtest.h>

#include "test_support.h"
#include "volink/engine/bound_table.h"
#include "volink/engine/closure.h"

namespace engine::testing {
namespace {

TEST(Closure, NewGroupOfThreeIsUnboundedEverywhere) {
    ConstraintMatrix m = Region(3, {});
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(m.GetUpperBound(i, j), kNoBound) << i << "," << j;
            EXPECT_EQ(m.GetLowerBound(i, j), 0);
        }
    }
    EXPECT_EQ(m.Vertices().size(), 3u);
}

TEST(Closure, ChainsMultiply) {
    ConstraintMatrix m = Region(3, {{1, 2, 2}, {2, 3, 3}});
    EXPECT_DOUBLE_EQ(m.GetUpperBound(1, 3), 6);        // Upper[3][1]
    EXPECT_DOUBLE_EQ(m.GetLowerBound(3, 1), 1.0 / 6);  // Lower[1][3]
    EXPECT_EQ(m.GetUpperBound(3, 1), kNoBound);
    EXPECT_EQ(m.GetLowerBound(1, 3), 0);
    // The diagonal holds the cycle products; here there is no cycle.
    EXPECT_EQ(m.GetUpperBound(1, 1), kNoBound);
}

TEST(Closure, DiagonalHoldsTheSmallestCycleProduct) {
    // w1 / w2 in [1, 2], w2 / w3 in [1, 3]: the cycles through 1 multiply to 2 and 6.
    ConstraintMatrix m = Region(3, {{1, 2, 2}, {2, 1, 1}, {2, 3, 3}, {3, 2, 1}});
    EXPECT_DOUBLE_EQ(m.GetUpperBound(1, 1), 2);
    EXPECT_DOUBLE_EQ(m.GetLowerBound(1, 1), 0.5);
    EXPECT_DOUBLE_EQ(m.GetUpperBound(3, 3), 3);
}

TEST(Closure, LongChainsKeepTheirTrueProduct) {
    // Six steps of 9 exceed the no-bound value; the bound is still a bound.
    std::vector<Bound> chain;
    for (int k = 1; k <= 6; ++k)
        chain.push_back({k, k + 1, 9});
    ConstraintMatrix m = Region(7, chain);
    EXPECT_DOUBLE_EQ(m.GetUpperBound(1, 7), 531441);
    EXPECT_DOUBLE_EQ(m.GetLowerBound(7, 1), 1.0 / 531441);
    // So a reverse bound that would empty the region is refused, and one that fits applies.
    EXPECT_EQ(m.SetBound(7, 1, 1e-6), BoundEffect::kRecorded);
    EXPECT_EQ(m.SetBound(7, 1, 2e-6), BoundEffect::kApplied);
    const auto w = Bottom(m);
    ASSERT_EQ(w.size(), 7u);
    EXPECT_GT(w[6].upper, 0);
}

TEST(Closure, MarkerValueFromAChainStaysABound) {
    ConstraintMatrix m = Region(3, {{1, 2, 100}, {2, 3, 100}});
    EXPECT_GT(m.GetUpperBound(1, 3), kNoBound);
    EXPECT_LT(m.GetUpperBound(1, 3), 10000.001);
}

TEST(Closure, IncrementalMatchesFullClosure) {
    // Bounds in a fixed pseudo-random order; after each one the incremental closure must
    // agree with a full closure of the same applied bounds.
    const int n = 6;
    BoundTable applied = UnboundedTable();
    BoundTable inc;
    CloseAll(applied, n, inc);
    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 1000; };
    for (int step = 0; step < 40; ++step) {
        const int i = static_cast<int>(next() % n);
        const int j = static_cast<int>(next() % n);
        if (i == j) continue;
        const Real v = 0.2 + next() / 200.0;
        const Real lowerBound = IsFinite(inc[i][j]) ? 1 / inc[i][j] : 0;
        if (v > inc[j][i] || v < lowerBound) continue;  // only bounds the range test allows
        applied[j][i] = v;
        CloseAdded(n, i, j, v, inc);
        BoundTable full;
        CloseAll(applied, n, full);
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                if (IsFinite(full[r][c])) {
                    EXPECT_NEAR(inc[r][c], full[r][c], 1e-12 * full[r][c]) << r << c;
                } else {
                    EXPECT_FALSE(IsFinite(inc[r][c])) << r << c;
                }
            }
        }
    }
}

}  // namespace
}  // namespace engine::testing
