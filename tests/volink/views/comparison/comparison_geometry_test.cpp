#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "volink/views/comparison_view.h"

namespace views {
namespace {

TEST(ComparisonGeometry, RowsLieEvery25PixelsFrom153) {
    EXPECT_EQ(RowCentre(1), 153);
    EXPECT_EQ(RowCentre(2), 178);
    EXPECT_EQ(RowCentre(8), 328);
}

TEST(ComparisonGeometry, RatiosMapToBothEndsOfTheScale) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double r;
        int left, right;
    };
    const Case cases[] = {
        {engine::kNoBound, 111, 525},
        {20000, 111, 525},  // larger than no bound, as a file may hold: shown as none
        {nan, 111, 525},
        {9.5, 111, 525},
        {9, 133, 503},
        {2.5, 282, 354},  // N(34.5) = 35: halves away from zero
        {2, 294, 342},
        {1, 317, 319},
        {0.5, 340, 296},
        {1.0 / 9, 501, 135},
        {0.05, 501, 135},
        {0, 501, 135},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeftPosition(c.r), c.left) << c.r;
        EXPECT_EQ(RightPosition(c.r), c.right) << c.r;
    }
}

TEST(ComparisonGeometry, PointerPositionsGiveRatios) {
    struct Case {
        int x;
        bool left;
        double r;
    };
    const Case cases[] = {
        {134, true, 9},
        {112, true, engine::kNoBound},
        {133, true, engine::kNoBound},
        {318, true, 1},
        {318, false, 1},
        {341, true, 0.5},
        {295, false, 0.5},
        {502, false, 9},
        {503, false, engine::kNoBound},
        {524, false, engine::kNoBound},
        {502, true, 1.0 / 9},
        {134, false, 1.0 / 9},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RatioAt(c.x, c.left), c.r) << c.x << (c.left ? " left" : " right");
}

// The end a movement draws (one pixel outside the pointer) is where the stated bound is
// drawn afterwards, at every position the pointer may take.
TEST(ComparisonGeometry, TheDrawnEndIsWhereTheStatedBoundIsDrawn) {
    for (int x = 112; x <= 502; ++x) {
        if (x > 112 && x < 134) continue;  // the snap zone: the pointer never rests there
        EXPECT_EQ(LeftPosition(RatioAt(x, true)), x - 1) << x;
    }
    for (int x = 134; x <= 524; ++x) {
        if (x > 502 && x < 524) continue;
        EXPECT_EQ(RightPosition(RatioAt(x, false)), x + 1) << x;
    }
}

}  // namespace
}  // namespace views
