// ImageSize, GetImage and PutImage.
#include <climits>
#include <vector>

#include "graphics_fixture.h"

namespace gfx::testing {
namespace {

// Measures rectangles of the screen, saves them into byte buffers and puts them back, then
// compares the stored pages pixel by pixel. PaintNoise fills a page so that misplaced pixels show,
// and leaves that page active. Save asks ImageSize for the buffer length before GetImage fills it,
// and expects no error. The tests build on these two helpers: round trips in place, moves between
// pages and over the edges, put modes, and buffers altered by hand.
class GraphicsImageTest : public GraphicsTest {
  protected:
    // A page where every pixel differs from its neighbours.
    void PaintNoise(int page, int seed) {
        g.SetActivePage(page);
        // One step right adds 7 and one step down adds 3, modulo 16, so a shift of 1 to 15 pixels
        // along one axis changes every pixel.
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                g.PutPixel(x, y, (x * 7 + y * 3 + seed) % 16);
    }

    std::vector<std::uint8_t> Save(int x1, int y1, int x2, int y2) {
        std::vector<std::uint8_t> buffer(g.ImageSize(x1, y1, x2, y2));
        g.GetImage(x1, y1, x2, y2, buffer);
        EXPECT_EQ(g.GraphResult(), kGrOk);
        return buffer;
    }
};

TEST_F(GraphicsImageTest, ImageSizeCountsTheOnScreenPart) {
    struct Case {
        int x1, y1, x2, y2;
        std::size_t pixels;
    };
    // Corners are inclusive and may come in either order: 80..560 is 481 columns and 99..147 is 49
    // rows. Clipping to the screen comes first, so -10..9 counts as 0..9 on both axes, 100 pixels,
    // while 700..800 leaves just the header.
    const Case cases[] = {
        {80, 99, 560, 147, 481u * 49},
        {560, 147, 80, 99, 481u * 49},
        {0, 0, 343, 350, 344u * 350},
        {192, 149, 630, 340, 439u * 192},
        {-10, -10, 9, 9, 10u * 10},
        {0, 0, 639, 349, 640u * 350},
        {-32768, -32768, 32767, 32767, 640u * 350},
        {700, 0, 800, 10, 0},
        {5, 5, 5, 5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.ImageSize(c.x1, c.y1, c.x2, c.y2), kImageHeaderSize + c.pixels)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

TEST_F(GraphicsImageTest, SaveThenRestoreGivesBackThePageExactly) {
    struct Case {
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {80, 99, 560, 147},    // message box
        {343, 350, 0, 0},      // list window, reaching past the bottom edge, corners swapped
        {-10, -20, 30, 40},    // off the top left
        {600, 300, 700, 400},  // off the bottom right
        {0, 0, 639, 349},     {INT_MIN, INT_MAX, INT_MAX, INT_MIN},
    };
    for (const Case& c : cases) {
        // The mask keeps the seed in 0..15 for a negative x1 too: -10 gives 6, where % would give
        // -10 and could make a colour negative.
        PaintNoise(0, c.x1 & 15);
        const Page before = screen->pages[0];
        const auto buffer = Save(c.x1, c.y1, c.x2, c.y2);
        // Painting over the saved rectangle makes the restore prove itself; without this a
        // PutImage that did nothing would pass.
        g.SetFillStyle(kSolidFill, 15);
        g.Bar(c.x1, c.y1, c.x2, c.y2);
        // The position is the top left corner of the rectangle as requested, not of its visible
        // part. The case starting at (-10, -20) is therefore put back at (-10, -20), and min sorts
        // out swapped corners.
        g.PutImage(std::min(c.x1, c.x2), std::min(c.y1, c.y2), buffer, kCopyPut);
        EXPECT_EQ(g.GraphResult(), kGrOk);
        EXPECT_TRUE(screen->pages[0] == before) << c.x1 << "," << c.y1;
    }
}

TEST_F(GraphicsImageTest, ImagesMoveBetweenPagesAndPlaces) {
    PaintNoise(0, 0);
    g.SetActivePage(0);
    const auto buffer = Save(10, 20, 49, 29);
    g.SetActivePage(1);
    g.PutImage(100, 200, buffer, kCopyPut);
    // Starting from all zeros makes the comparison cover the whole page, so a pixel written
    // outside the 40 x 10 target fails too.
    Page expected{};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            expected[(200 + y) * kScreenWidth + 100 + x] =
                screen->pages[0][(20 + y) * kScreenWidth + 10 + x];
    EXPECT_TRUE(screen->pages[1] == expected);

    // Put partly off the screen: only the pixels that land on it are written.
    g.ClearDevice();
    // Thirty of the 40 columns fall off the left, so screen column 0 shows source column 10 + 30 =
    // 40. Rows 345..349 leave room for five of the ten.
    g.PutImage(-30, 345, buffer, kCopyPut);
    expected.fill(0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x)
            expected[(345 + y) * kScreenWidth + x] =
                screen->pages[0][(20 + y) * kScreenWidth + 40 + x];
    EXPECT_TRUE(screen->pages[1] == expected);

    // A rectangle saved partly off the screen keeps its offset when put elsewhere.
    g.SetActivePage(0);
    // Only 5 x 5 pixels are on the screen, at offset (5, 5) in the 10 x 10 request. Put at (100,
    // 100), page 0's pixel (0, 0) lands on (105, 105).
    const auto corner = Save(-5, -5, 4, 4);
    g.SetActivePage(1);
    g.ClearDevice();
    g.PutImage(100, 100, corner, kCopyPut);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(At(100 + x, 100 + y, 1), x >= 5 && y >= 5 ? At(x - 5, y - 5, 0) : 0)
                << x << "," << y;
}

TEST_F(GraphicsImageTest, PutModesCombineWithThePage) {
    struct Case {
        int mode, expected;  // saved pixels 0b0110 put over 0b1100
    };
    // With 6 over 12: copy gives 6, xor 10, or 14, and 4. The not mode inverts the saved pixel
    // within four bits, 15 - 6 = 9, and ignores the 12.
    const Case cases[] = {{kCopyPut, 6}, {kXorPut, 10}, {kOrPut, 14}, {kAndPut, 4}, {kNotPut, 9}};
    for (const Case& c : cases) {
        // 13 pixels wide: rows are combined eight at a time, then one by one.
        g.SetFillStyle(kSolidFill, 6);
        g.Bar(0, 0, 12, 1);
        const auto buffer = Save(0, 0, 12, 1);
        g.SetFillStyle(kSolidFill, 12);
        g.Bar(100, 10, 112, 11);
        g.PutImage(100, 10, buffer, c.mode);
        // The range is one pixel larger than the target on each side, so a row or column too many
        // is caught.
        for (int y = 9; y <= 12; ++y)
            for (int x = 99; x <= 113; ++x) {
                const bool inside = y >= 10 && y <= 11 && x >= 100 && x <= 112;
                EXPECT_EQ(At(x, y), inside ? c.expected : 0) << "mode " << c.mode << " " << x;
            }
    }
}

TEST_F(GraphicsImageTest, DamagedOrShortBuffersAreRefused) {
    PaintNoise(0, 3);
    const Page before = screen->pages[0];
    const auto generation = screen->generation;

    std::vector<std::uint8_t> small(g.ImageSize(0, 0, 9, 9) - 1, 0xAA);
    g.GetImage(0, 0, 9, 9, small);
    EXPECT_EQ(g.GraphResult(), kGrError);
    EXPECT_EQ(small, std::vector<std::uint8_t>(small.size(), 0xAA)) << "left untouched";

    auto good = Save(0, 0, 9, 9);
    const std::vector<std::uint8_t> truncated(good.begin(), good.end() - 1);
    auto negative = good;
    // Header numbers are stored low byte first, so byte 11 holds the sign of the width. Setting
    // byte 14 adds 65536 to the height of 10.
    negative[11] = 0x80;  // width < 0
    auto huge = good;
    huge[14] = 1;  // height 65546
    auto offset = good;
    offset[3] = 0xFF;  // offset x < 0
    // The last buffer ends inside the header, one byte before the height is complete.
    for (const auto& bad : {truncated, negative, huge, offset, std::vector<std::uint8_t>(15)}) {
        g.PutImage(0, 0, bad, kCopyPut);
        EXPECT_EQ(g.GraphResult(), kGrError);
    }
    // The buffer is intact here, so the refusal can come only from the mode.
    g.PutImage(0, 0, good, 5);
    EXPECT_EQ(g.GraphResult(), kGrError);
    EXPECT_TRUE(screen->pages[0] == before);
    EXPECT_EQ(screen->generation, generation);

    // Pixel bytes above 15 cannot put colours the palette does not have.
    good[kImageHeaderSize] = 0xF3;
    // Pixels follow the header one byte each, row by row, so index 9 is the end of the first
    // 10-pixel row. The low four bits count: 0xF3 shows as 3 and 0x85 as 5.
    good[kImageHeaderSize + 9] = 0x85;
    g.PutImage(0, 0, good, kCopyPut);
    EXPECT_EQ(At(0, 0), 3);
    EXPECT_EQ(At(9, 0), 5);
}

}  // namespace
}  // namespace gfx::testing
