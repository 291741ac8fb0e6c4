// Random operations with extreme arguments: the pages stay within the screen memory (the
// sanitizer build checks every access) and hold colours 0..15 only.
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "graphics_fixture.h"

namespace gfx::testing {
namespace {

// Runs 20000 randomly chosen drawing, image and setting calls on one Graphics object, with many
// arguments out of range. State builds up from step to step: colours, styles, pages and the last
// saved image carry over into later calls. After each step the page numbers and the generation
// counter are checked, and at intervals all pixels.
TEST_F(GraphicsTest, RandomOperationsKeepThePagesValid) {
    // The fixed seed lets a failing step be repeated with the same build and library.
    std::mt19937 random(20261222);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const int extremes[] = {INT_MIN, INT_MAX, -32768, 32767, -1, 0, 639, 640, 349, 350, -8, 647};
    // One coordinate in four comes from the twelve extremes, so the index limit 11 must follow the
    // size of that array. The rest fall on the screen or up to about 100 pixels around it.
    auto coordinate = [&] { return pick(0, 3) == 0 ? extremes[pick(0, 11)] : pick(-100, 740); };
    auto text = [&] {
        std::string s(static_cast<std::size_t>(pick(0, 40)), ' ');
        for (char& c : s)
            c = static_cast<char>(pick(0, 255));
        return s;
    };
    std::vector<std::uint8_t> saved;
    auto generation = screen->generation;
    for (int step = 0; step < 20000; ++step) {
        switch (pick(0, 13)) {
            case 0:
                g.Bar(coordinate(), coordinate(), coordinate(), coordinate());
                break;
            case 1:
                g.Bar3D(coordinate(), coordinate(), coordinate(), coordinate(), 0, false);
                break;
            case 2:
                g.Line(coordinate(), coordinate(), coordinate(), coordinate());
                break;
            case 3:
                g.MoveTo(coordinate(), coordinate());
                break;
            case 4:
                g.LineTo(coordinate(), coordinate());
                break;
            case 5:
                g.OutTextXY(coordinate(), coordinate(), text());
                break;
            case 6: {
                // The corners are kept in variables because ImageSize and GetImage must see the
                // same rectangle, or the buffer would not fit.
                const int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(),
                          y2 = coordinate();
                saved.assign(g.ImageSize(x1, y1, x2, y2), 0);
                g.GetImage(x1, y1, x2, y2, saved);
                break;
            }
            case 7:
                // Inverts one byte, in the header or the pixels, about one time in four. The
                // damage stays until the next save replaces the buffer, which is empty before the
                // first.
                if (!saved.empty() && pick(0, 3) == 0)
                    saved[pick(0, int(saved.size()) - 1)] ^= 0xFF;
                g.PutImage(coordinate(), coordinate(), saved, pick(-1, 5));
                break;
            case 8:
                g.SetActivePage(pick(-1, 2));
                break;
            case 9:
                g.SetVisualPage(pick(-1, 2));
                break;
            case 10:
                g.SetColor(pick(INT_MIN, INT_MAX));
                g.SetFillStyle(pick(-1, 12), pick(-20, 300));
                break;
            case 11:
                g.SetLineStyle(pick(-1, 4), 0xFFFF, pick(0, 4));
                break;
            case 12:
                g.SetTextJustify(pick(-1, 3), pick(-1, 3));
                break;
            default:
                g.SetTextStyle(pick(-1, 2), pick(0, 1), pick(0, 11));
                break;
        }
        // Discards the result, as refused calls are expected here.
        g.GraphResult();
        ASSERT_TRUE(g.GetActivePage() == 0 || g.GetActivePage() == 1);
        ASSERT_TRUE(g.GetVisualPage() == 0 || g.GetVisualPage() == 1);
        ASSERT_GE(screen->generation, generation);
        generation = screen->generation;
        // Scanning both pages is slow, so it happens once per 1000 steps. The last scan falls on
        // step 19999, after the final operation.
        if (step % 1000 == 999) {
            for (const Page& page : screen->pages)
                for (std::uint8_t pixel : page)
                    ASSERT_LE(pixel, 15) << "step " << step;
        }
    }
    EXPECT_GT(Of(0).count, 0);
    EXPECT_LT(Of(0).count, 640L * 350) << "something was drawn";
}

}  // namespace
}  // namespace gfx::testing
