// Line, MoveTo and LineTo.
#include <climits>
#include <utility>
#include <vector>

#include "graphics_fixture.h"

namespace gfx::testing {
namespace {

using Points = std::vector<std::pair<int, int>>;

// Draws lines on page 0 and checks exactly which pixels they light. Where the course of a line
// matters, this helper lists the pixels of one colour row by row and left to right, so expected
// lists must use that order too. Where extent is enough, the tests compare bounds and a pixel
// count. The cases go from straight and sloped lines to thick ones, ends far outside the screen,
// and the current position.
Points PixelsOf(const Screen& s, int colour) {
    Points points;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (s.Pixels(0)[y * kScreenWidth + x] == colour) points.emplace_back(x, y);
    return points;
}

TEST_F(GraphicsTest, StraightLinesIncludeBothEndsAndWidenAcrossTheirLength) {
    struct Case {
        int thickness, x1, y1, x2, y2;
        Bounds expected;
    };
    // A thick line gains one pixel on either side across its direction and none at its ends: y =
    // 20 becomes rows 19..21, still from column 2 to 341. A single point is widened vertically, as
    // a horizontal line would be.
    const Case cases[] = {
        {kNormalWidth, 4, 348, 339, 348, Solid(4, 348, 339, 348)},
        {kNormalWidth, 339, 348, 4, 348, Solid(4, 348, 339, 348)},
        {kNormalWidth, 319, 137, 319, 325, Solid(319, 137, 319, 325)},
        {kNormalWidth, 7, 7, 7, 7, Solid(7, 7, 7, 7)},
        {kThickWidth, 2, 20, 341, 20, Solid(2, 19, 341, 21)},
        {kThickWidth, 114, 2, 114, 348, Solid(113, 2, 115, 348)},
        {kThickWidth, 226, 348, 226, 2, Solid(225, 2, 227, 348)},
        {kThickWidth, 4, 348, 339, 348, Solid(4, 347, 339, 349)},  // clipped below
        {kThickWidth, 0, 0, 0, 5, Solid(0, 0, 1, 5)},              // clipped left
        {kThickWidth, 7, 7, 7, 7, Solid(7, 6, 7, 8)},
    };
    for (const Case& c : cases) {
        g.ClearDevice();
        g.SetColor(4);
        g.SetLineStyle(kSolidLine, 0, c.thickness);
        g.Line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Of(4), c.expected)
            << c.thickness << ": " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST_F(GraphicsTest, SlopedLinesRoundHalvesTheSameWayInBothDirections) {
    // (0, 0)-(10, 5): y = x / 2, halves go down.
    const Points shallow = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3},
                            {6, 3}, {7, 4}, {8, 4}, {9, 5}, {10, 5}};
    // (0, 0)-(3, 9): x = y / 3 rounded to the nearest column, one pixel per row.
    const Points steep = {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4},
                          {2, 5}, {2, 6}, {2, 7}, {3, 8}, {3, 9}};
    // Compares row before column, the order in which PixelsOf scans, so the lists can be written
    // in the order a line is travelled.
    auto sorted = [](Points p) {
        std::sort(p.begin(), p.end(), [](auto a, auto b) {
            return std::pair(a.second, a.first) < std::pair(b.second, b.first);
        });
        return p;
    };
    // At x = 1 the exact y is 0.5. Rounding that depended on the direction of travel would pick
    // row 1 one way and row 0 the other.
    for (bool reversed : {false, true}) {
        g.ClearDevice();
        g.SetColor(1);
        reversed ? g.Line(10, 5, 0, 0) : g.Line(0, 0, 10, 5);
        EXPECT_EQ(PixelsOf(*screen, 1), sorted(shallow)) << "reversed " << reversed;
        g.ClearDevice();
        reversed ? g.Line(3, 9, 0, 0) : g.Line(0, 0, 3, 9);
        EXPECT_EQ(PixelsOf(*screen, 1), sorted(steep)) << "reversed " << reversed;
    }
}

TEST_F(GraphicsTest, ThickSlopedLinesWidenAcrossTheirMajorAxis) {
    g.SetColor(2);
    g.SetLineStyle(kSolidLine, 0, kThickWidth);
    g.Line(100, 100, 110, 105);  // shallow: three pixels per column
    for (int x = 100; x <= 110; ++x) {
        // Adding 1 before halving sends halves down: x = 101 gives row 101, x = 102 also 101, x =
        // 103 gives 102.
        const int y = 100 + (x - 100 + 1) / 2;
        for (int dy = -1; dy <= 1; ++dy)
            EXPECT_EQ(At(x, y + dy), 2) << x;
        EXPECT_EQ(At(x, y - 2), 0) << x;
        EXPECT_EQ(At(x, y + 2), 0) << x;
    }
    EXPECT_EQ(Of(2).count, 33);
    g.ClearDevice();
    g.Line(200, 200, 203, 209);  // steep: three pixels per row
    // Ten rows of three pixels make 30, and columns 200..203 grow to 199..204 while the rows stay
    // as they were.
    EXPECT_EQ(Of(2), (Bounds{199, 200, 204, 209, 30}));
    g.ClearDevice();
    g.Line(300, 300, 305, 305);  // 45 degrees counts as shallow
    // Six columns of three pixels make 18. The rows grow to 299..306 and the columns do not, which
    // shows the widening is vertical.
    EXPECT_EQ(Of(2), (Bounds{300, 299, 305, 306, 18}));
}

TEST_F(GraphicsTest, LinesWithFarEndsKeepTheirCourseOnScreen) {
    g.SetColor(5);
    g.Line(-32768, -32768, 32767, 32767);
    Points diagonal;
    for (int k = 0; k < kScreenHeight; ++k)
        diagonal.emplace_back(k, k);
    EXPECT_EQ(PixelsOf(*screen, 5), diagonal);

    g.ClearDevice();
    // The distance between these ends does not fit in an int, so computing it in that type would
    // overflow.
    g.Line(INT_MIN, 100, INT_MAX, 100);
    g.Line(200, INT_MAX, 200, INT_MIN);
    // The two lines share the pixel (200, 100), hence 640 + 350 - 1.
    EXPECT_EQ(Of(5).count, 640 + 349);
    EXPECT_EQ(At(0, 100), 5);
    EXPECT_EQ(At(639, 100), 5);
    EXPECT_EQ(At(200, 0), 5);
    EXPECT_EQ(At(200, 349), 5);

    g.ClearDevice();
    g.SetLineStyle(kSolidLine, 0, kThickWidth);
    g.Line(-1, -100, -1, 500);  // its right edge is column 0
    g.Line(-5, -2, 700, -2);    // one row too high even with its width
    EXPECT_EQ(Of(5), Solid(0, 0, 0, 349));
}

TEST_F(GraphicsTest, LineToMovesTheCurrentPositionAndLineDoesNot) {
    g.SetColor(3);
    g.MoveTo(10, 10);
    g.LineTo(20, 10);
    EXPECT_EQ(g.GetX(), 20);
    EXPECT_EQ(g.GetY(), 10);
    g.LineTo(20, 30);
    g.Line(50, 50, 60, 50);
    EXPECT_EQ(g.GetX(), 20);
    EXPECT_EQ(g.GetY(), 30);
    // The second stroke covers 21 rows, but its first pixel (20, 10) was already lit by the first,
    // so it adds 20. Both horizontal strokes have 11 pixels.
    EXPECT_EQ(Of(3).count, 11 + 20 + 11);
    EXPECT_EQ(At(20, 30), 3);
    // The current position may lie off the screen.
    g.MoveTo(-100, 40);
    g.LineTo(5, 40);
    EXPECT_EQ(At(0, 40), 3);
    EXPECT_EQ(At(5, 40), 3);
    EXPECT_EQ(At(6, 40), 0);
}

}  // namespace
}  // namespace gfx::testing
