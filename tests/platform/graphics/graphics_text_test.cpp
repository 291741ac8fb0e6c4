// OutTextXY, justification, the font and the text styles.
#include <climits>
#include <string>

#include "graphics_fixture.h"
#include "platform/graphics/font8x8.h"

namespace gfx::testing {
namespace {

const std::string kBlocks2 = "\xDB\xDB";  // two full blocks: a 16 x 8 solid rectangle

TEST_F(GraphicsTest, JustificationPlacesTheTextCells) {
    struct Case {
        int h, v;
        Bounds expected;  // of two full blocks written at (100, 50)
    };
    const Case cases[] = {
        {kLeftText, kTopText, Solid(100, 50, 115, 57)},
        {kLeftText, kCenterText, Solid(100, 46, 115, 53)},
        {kLeftText, kBottomText, Solid(100, 43, 115, 50)},
        {kCenterText, kTopText, Solid(92, 50, 107, 57)},
        {kCenterText, kCenterText, Solid(92, 46, 107, 53)},
        {kCenterText, kBottomText, Solid(92, 43, 107, 50)},
        {kRightText, kTopText, Solid(85, 50, 100, 57)},
        {kRightText, kCenterText, Solid(85, 46, 100, 53)},
        {kRightText, kBottomText, Solid(85, 43, 100, 50)},
    };
    for (const Case& c : cases) {
        g.ClearDevice();
        g.SetColor(15);
        g.SetTextJustify(c.h, c.v);
        g.OutTextXY(100, 50, kBlocks2);
        EXPECT_EQ(Of(15), c.expected) << "justify " << c.h << "/" << c.v;
    }
}

TEST_F(GraphicsTest, CentredOddLengthTextStartsHalfItsWidthLeft) {
    // Scale label "1" at x = 318: its cell is 314..321.
    g.SetTextJustify(kCenterText, kCenterText);
    g.OutTextXY(318, 118, "\xDB");
    EXPECT_EQ(Of(15), Solid(314, 114, 321, 121));
    g.ClearDevice();
    g.OutTextXY(320, 225, "v 2.0\xDB");  // six cells: 296..343, last one solid
    EXPECT_EQ(At(336, 221), 15);
    EXPECT_EQ(At(343, 228), 15);
    EXPECT_EQ(At(344, 225), 0);
}

TEST_F(GraphicsTest, GlyphsWriteOnlyTheirSetPixelsInTheCurrentColour) {
    Paint(9);
    g.SetColor(15);
    g.OutTextXY(20, 30, "Ag");
    int set = 0;
    for (int c = 0; c < 2; ++c) {
        const Glyph8x8& glyph = kFont8x8[static_cast<unsigned char>("Ag"[c])];
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b) {
                const bool on = (glyph[r] >> (7 - b)) & 1;
                set += on;
                EXPECT_EQ(At(20 + 8 * c + b, 30 + r), on ? 15 : 9) << c << " " << r << " " << b;
            }
    }
    EXPECT_EQ(Of(15).count, set);

    // Blocks in the background colour blank the text; the name written over them again
    // shows on the blank.
    g.SetColor(9);
    g.OutTextXY(20, 30, kBlocks2);
    EXPECT_EQ(Of(9), Solid(0, 0, 639, 349));
    g.SetColor(12);
    g.OutTextXY(20, 30, kBlocks2);
    g.SetColor(15);
    g.OutTextXY(20, 30, "Ag");
    EXPECT_EQ(Of(15).count, set);
    EXPECT_EQ(Of(12).count, 128 - set);
}

TEST(GraphicsFontTest, FontHasTheCharactersTheScreensDrawWith) {
    auto count = [](unsigned char code) {
        int n = 0;
        for (std::uint8_t row : kFont8x8[code])
            for (int b = 0; b < 8; ++b)
                n += (row >> b) & 1;
        return n;
    };
    EXPECT_EQ(count(219), 64) << "full block";
    for (unsigned char blank : {0, 32, 255})
        EXPECT_EQ(count(blank), 0) << int(blank);
    for (int code = 33; code < 127; ++code)
        EXPECT_GT(count(code), 0) << code;
    for (int code = 128; code < 255; ++code)
        EXPECT_GT(count(code), 0) << code;

    // 179 is a vertical bar that runs through every row in the same columns, 196 a
    // horizontal bar across all eight columns, so both join their neighbours.
    const Glyph8x8& bar = kFont8x8[179];
    EXPECT_NE(bar[0], 0);
    for (std::uint8_t row : bar)
        EXPECT_EQ(row, bar[0]);
    int fullRows = 0;
    for (std::uint8_t row : kFont8x8[196]) {
        EXPECT_TRUE(row == 0 || row == 0xFF);
        fullRows += row == 0xFF;
    }
    EXPECT_GE(fullRows, 1);
}

TEST(GraphicsFontTest, EveryCharacterHasItsOwnGlyph) {
    // Only the blanks (0, space, 255) look alike; a font that substitutes one character's
    // shape for another's shows up here.
    for (int a = 0; a < 256; ++a)
        for (int b = a + 1; b < 256; ++b) {
            const bool blanks = (a == 0 || a == 32) && (b == 32 || b == 255);
            if (!blanks) {
                EXPECT_NE(kFont8x8[a], kFont8x8[b]) << a << " and " << b;
            }
        }
}

TEST(GraphicsFontTest, BoxDrawingLinesContinueIntoTheirNeighbours) {
    // Arms up, down, left, right of the characters 179..218: 0 none, 1 single, 2 double.
    const char* const arms[] = {"1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200",
                                "0220", "2020", "2010", "1020", "0110", "1001", "1011", "0111",
                                "1101", "0011", "1111", "1102", "2201", "2002", "0202", "2022",
                                "0222", "2202", "0022", "2222", "1022", "2011", "0122", "0211",
                                "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101"};
    auto column = [](int code, int x) {
        int bits = 0;
        for (int r = 0; r < 8; ++r)
            bits |= ((kFont8x8[code][r] >> (7 - x)) & 1) << r;
        return bits;
    };
    for (int a = 0; a < 40; ++a)
        for (int b = 0; b < 40; ++b) {
            const int ca = 179 + a, cb = 179 + b;
            // a above b: a's down arm meets b's up arm in the same columns.
            if (arms[a][1] != '0' && arms[a][1] == arms[b][0]) {
                EXPECT_EQ(kFont8x8[ca][7], kFont8x8[cb][0]) << ca << " above " << cb;
            }
            // a left of b: a's right arm meets b's left arm in the same rows.
            if (arms[a][3] != '0' && arms[a][3] == arms[b][2]) {
                EXPECT_EQ(column(ca, 7), column(cb, 0)) << ca << " left of " << cb;
            }
        }
    // And an arm reaches the edge of its cell, a missing arm does not.
    for (int a = 0; a < 40; ++a) {
        EXPECT_EQ(kFont8x8[179 + a][0] != 0, arms[a][0] != '0') << 179 + a;
        EXPECT_EQ(kFont8x8[179 + a][7] != 0, arms[a][1] != '0') << 179 + a;
        EXPECT_EQ(column(179 + a, 0) != 0, arms[a][2] != '0') << 179 + a;
        EXPECT_EQ(column(179 + a, 7) != 0, arms[a][3] != '0') << 179 + a;
    }
}

TEST_F(GraphicsTest, BoxDrawingCharactersJoinAcrossCells) {
    g.SetColor(4);
    g.OutTextXY(100, 100, "\xC4\xC4\xC4");
    for (int y = 100; y < 108; ++y) {
        int run = 0;
        for (int x = 100; x < 124; ++x)
            run += At(x, y) == 4;
        EXPECT_TRUE(run == 0 || run == 24) << "row " << y;
    }
    g.ClearDevice();
    for (int row = 0; row < 3; ++row)
        g.OutTextXY(200, 200 + 8 * row, "\xB3");
    const Bounds b = Of(4);
    EXPECT_EQ(b.y1, 200);
    EXPECT_EQ(b.y2, 223);
    EXPECT_EQ(b.count, 24L * (b.x2 - b.x1 + 1));
}

TEST_F(GraphicsTest, TextIsClippedPixelByPixelAtTheScreenEdges) {
    struct Case {
        int x, y;
        Bounds expected;
    };
    const Case cases[] = {
        {-3, -2, Solid(0, 0, 12, 5)}, {627, 345, Solid(627, 345, 639, 349)},
        {-16, 0, Bounds{}},           {640, 0, Bounds{}},
        {0, 350, Bounds{}},           {0, -8, Bounds{}},
        {-32768, -32768, Bounds{}},   {INT_MAX, INT_MIN, Bounds{}},
        {INT_MIN, 10, Bounds{}},
    };
    for (const Case& c : cases) {
        g.ClearDevice();
        g.OutTextXY(c.x, c.y, kBlocks2);
        EXPECT_EQ(Of(15), c.expected) << c.x << "," << c.y;
    }
    // A clipped glyph keeps the pixels it has on the screen: the text cut at the left and
    // bottom edges matches the same text written whole.
    g.ClearDevice();
    g.OutTextXY(100, 100, "Ag%\x01");
    g.OutTextXY(-5, 345, "Ag%\x01");
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 27; ++x)
            ASSERT_EQ(At(x, 345 + y), At(105 + x, 100 + y)) << x << "," << y;

    // A long text that starts far off the left edge still reaches the screen.
    g.ClearDevice();
    g.OutTextXY(-8 * 1000, 0, std::string(1002, '\xDB'));
    EXPECT_EQ(Of(15), Solid(0, 0, 15, 7));
}

TEST_F(GraphicsTest, TextSizesScaleTheCells) {
    g.SetTextStyle(kDefaultFont, kHorizDir, 2);
    EXPECT_EQ(g.TextWidth("abc"), 48);
    EXPECT_EQ(g.TextHeight("abc"), 16);
    g.OutTextXY(10, 10, "\xDB");
    EXPECT_EQ(Of(15), Solid(10, 10, 25, 25));

    // The title font at size 3 has 16 x 16 cells; centred at (320, 145).
    g.ClearDevice();
    g.SetTextStyle(kTitleFont, kHorizDir, 3);
    EXPECT_EQ(g.TextWidth("for"), 48);
    EXPECT_EQ(g.TextHeight("for"), 16);
    g.SetTextJustify(kCenterText, kCenterText);
    g.OutTextXY(320, 145, kBlocks2);
    EXPECT_EQ(Of(15), Solid(304, 137, 335, 152));
}

TEST_F(GraphicsTest, TitleFontSmoothsDiagonalsAndKeepsStraightStrokes) {
    g.SetTextStyle(kTitleFont, kHorizDir, 3);
    auto doubled = [](unsigned char code, int x, int y) {
        if (x < 0 || y < 0 || x > 15 || y > 15) return false;
        return bool((kFont8x8[code][y / 2] >> (7 - x / 2)) & 1);
    };
    // Straight strokes come out as the glyph doubled.
    for (unsigned char code : {196, 179, 219}) {
        g.ClearDevice();
        g.OutTextXY(0, 0, std::string(1, static_cast<char>(code)));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(At(x, y), doubled(code, x, y) ? 15 : 0) << int(code) << " " << x;
    }
    // A diagonal glyph changes, but only on the edge of its doubled shape.
    g.ClearDevice();
    g.OutTextXY(0, 0, "V");
    int changed = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if ((At(x, y) == 15) == doubled('V', x, y)) continue;
            ++changed;
            bool set = false, clear = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    (doubled('V', x + dx, y + dy) ? set : clear) = true;
            EXPECT_TRUE(set && clear) << x << "," << y;
        }
    EXPECT_GT(changed, 0);
}

}  // namespace
}  // namespace gfx::testing
