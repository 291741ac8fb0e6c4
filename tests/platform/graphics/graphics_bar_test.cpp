// Bar, Bar3D and the fills.
#include <climits>

#include "graphics_fixture.h"

namespace gfx::testing {
namespace {

TEST_F(GraphicsTest, BarIncludesBothCornersInEitherOrder) {
    const int corners[][4] = {
        {10, 20, 30, 40}, {30, 40, 10, 20}, {30, 20, 10, 40}, {10, 40, 30, 20}};
    for (const auto& c : corners) {
        g.ClearDevice();
        g.SetFillStyle(kSolidFill, 12);
        g.Bar(c[0], c[1], c[2], c[3]);
        EXPECT_EQ(Of(12), Solid(10, 20, 30, 40)) << c[0] << "," << c[1];
    }
    // Clearing the screen leaves the fill style as it was, so the bar below is still drawn in 12.
    g.ClearDevice();
    g.Bar(5, 7, 5, 7);
    EXPECT_EQ(Of(12), Solid(5, 7, 5, 7)) << "a one-pixel bar";
}

// The extreme int corners also catch arithmetic done before clipping, since a width such as
// INT_MAX - INT_MIN does not fit an int.
TEST_F(GraphicsTest, BarIsClippedToTheScreen) {
    struct Case {
        int x1, y1, x2, y2;
        Bounds expected;
    };
    const Case cases[] = {
        {-32768, -32768, 32767, 32767, Solid(0, 0, 639, 349)},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, Solid(0, 0, 639, 349)},
        {-5, -5, 2, 3, Solid(0, 0, 2, 3)},
        {630, 340, 640, 350, Solid(630, 340, 639, 349)},  // the work area's far corner
        {0, 110, 640, 350, Solid(0, 110, 639, 349)},
        {640, 0, 700, 10, Bounds{}},
        {-32768, 0, -1, 349, Bounds{}},
        {0, 350, 639, 32767, Bounds{}},
    };
    for (const Case& c : cases) {
        g.ClearDevice();
        g.SetFillStyle(kSolidFill, 9);
        const auto generation = screen->generation;
        g.Bar(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Of(9), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        // The generation has to change when pixels were drawn and stay put when the bar lies
        // wholly off the screen.
        EXPECT_EQ(screen->generation != generation, c.expected.count > 0);
    }
}

// Dots lie on even rows only, four columns apart, and every other such row is shifted by two:
// (0,0), (4,0), then (2,2), (6,2), then (0,4).
bool CloseDot(int x, int y) {
    return ((y % 8 == 0 || y % 8 == 4) && x % 4 == 0) || ((y % 8 == 2 || y % 8 == 6) && x % 4 == 2);
}

TEST_F(GraphicsTest, CloseDotIsAnchoredAtTheScreenOriginWithDotsOnBlack) {
    // A background that is neither the dot colour nor black shows that the gaps between dots are
    // written too.
    Paint(9);
    g.SetFillStyle(kCloseDotFill, 12);
    // Odd corners, so a pattern anchored at the bar's corner would differ.
    g.Bar(13, 155, 101, 161);
    g.Bar(203, 171, 150, 186);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool inside = (x >= 13 && x <= 101 && y >= 155 && y <= 161) ||
                                (x >= 150 && x <= 203 && y >= 171 && y <= 186);
            // Pixel (16,156) is a dot, as 156 % 8 is 4 and 16 % 4 is 0; (17,156) beside it must be
            // black.
            const int expected = !inside ? 9 : CloseDot(x, y) ? 12 : 0;
            ASSERT_EQ(At(x, y), expected) << x << "," << y;
        }
}

TEST_F(GraphicsTest, EmptyFillWritesBlack) {
    Paint(9);
    g.SetFillStyle(kEmptyFill, 12);
    g.Bar(1, 1, 4, 4);
    EXPECT_EQ(Of(0), Solid(1, 1, 4, 4));
    EXPECT_EQ(Of(12).count, 0);
}

// The pixel counts follow from the corners. Thin: 558 - 82 + 1 = 477 across, and 45 rows less the
// two already counted leave 43 on each side. Thick: the outer box less the hole, so 342 x 349 less
// 336 x 343. At the screen corner the frame would start at -1, so 224 x 110 remain of the outer
// box.
TEST_F(GraphicsTest, Bar3DOutlinesTheBarInTheCurrentColourAndThickness) {
    struct Case {
        int thickness;
        int x1, y1, x2, y2;
        Bounds outline, fill;
    };
    const Case cases[] = {
        // Thin: the four edges of the rectangle, the fill inside them.
        {kNormalWidth, 82, 101, 558, 145, Bounds{82, 101, 558, 145, 2L * 477 + 2L * 43},
         Solid(83, 102, 557, 144)},
        {kNormalWidth, 558, 145, 82, 101, Bounds{82, 101, 558, 145, 2L * 477 + 2L * 43},
         Solid(83, 102, 557, 144)},
        // Thick: a closed frame from one pixel outside to one inside the edges.
        {kThickWidth, 2, 2, 341, 348, Bounds{1, 1, 342, 349, 342L * 349 - 336L * 343},
         Solid(4, 4, 339, 346)},
        // The command panel: the outer ring of the frame lies off the screen.
        {kThickWidth, 0, 0, 222, 108, Bounds{0, 0, 223, 109, 224L * 110 - 219L * 105},
         Solid(2, 2, 220, 106)},
    };
    for (const Case& c : cases) {
        g.ClearDevice();
        g.SetLineStyle(kSolidLine, 0, c.thickness);
        g.SetFillStyle(kSolidFill, 9);
        g.SetColor(15);
        g.Bar3D(c.x1, c.y1, c.x2, c.y2, 0, false);
        SCOPED_TRACE(::testing::Message() << "thickness " << c.thickness << " at " << c.x1);
        EXPECT_EQ(Of(15), c.outline);
        EXPECT_EQ(Of(9), c.fill);
        // Outline, fill and black must add up to the whole screen, so no pixel has a fourth
        // colour.
        EXPECT_EQ(Of(15).count + Of(9).count + Of(0).count, 640L * 350);
    }
}

// A thick edge covers one pixel on either side: the edge at 222 fills 221 to 223 and the one at
// 223 fills 222 to 224, so together they make four columns.
TEST_F(GraphicsTest, TwoPanelsShareTheirThickBorder) {
    g.SetLineStyle(kSolidLine, 0, kThickWidth);
    g.SetFillStyle(kSolidFill, 9);
    g.SetColor(15);
    g.Bar3D(0, 0, 222, 108, 0, false);
    g.Bar3D(223, 0, 639, 108, 0, false);
    for (int x = 221; x <= 224; ++x)
        EXPECT_EQ(At(x, 50), 15) << x;
    EXPECT_EQ(At(220, 50), 9);
    EXPECT_EQ(At(225, 50), 9);
    // The edge at 639 would reach 640, which is off the screen, so only two columns of it remain.
    EXPECT_EQ(At(639, 50), 15);
    EXPECT_EQ(At(638, 50), 15);
    EXPECT_EQ(At(637, 50), 9);
    EXPECT_EQ(At(300, 109), 15);
    EXPECT_EQ(At(300, 110), 0);
}

}  // namespace
}  // namespace gfx::testing
