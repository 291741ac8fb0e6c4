// Where the screen lies in a window of any size, and how pointer positions map.

#include "platform/backends/window_layout.h"

#include <gtest/gtest.h>

#include "platform/graphics/screen.h"

namespace backends {
namespace {

TEST(FitScreen, KeepsTheAspectAndCentres) {
    struct Case {
        int w, h;
        ScreenPlacement p;
    };
    const Case cases[] = {
        {1280, 700, {0, 0, 1280, 700, 2.0}},   {1400, 700, {60, 0, 1280, 700, 2.0}},
        {1280, 900, {0, 100, 1280, 700, 2.0}}, {960, 600, {0, 37, 960, 525, 1.5}},
        {0, 0, {0, 0, 1, 1, 1.0 / 640}},
    };
    for (const Case& c : cases) {
        const ScreenPlacement p = FitScreen(c.w, c.h);
        EXPECT_EQ(p.x, c.p.x) << c.w << " x " << c.h;
        EXPECT_EQ(p.y, c.p.y) << c.w << " x " << c.h;
        EXPECT_EQ(p.w, c.p.w) << c.w << " x " << c.h;
        EXPECT_EQ(p.h, c.p.h) << c.w << " x " << c.h;
        EXPECT_DOUBLE_EQ(p.scale, c.p.scale) << c.w << " x " << c.h;
    }
}

class WindowLayoutTest : public ::testing::Test {
  protected:
    void Resize(int w, int h) { layout.Resize(w, h); }
    WindowLayout layout;
};

// At any size of at least one window pixel per screen pixel, warping the pointer to a
// screen pixel and reading it back gives that pixel.
TEST_F(WindowLayoutTest, EveryScreenPixelSurvivesTheWayThroughTheWindow) {
    struct Size {
        int w, h;
    };
    for (const Size size :
         {Size{1280, 700}, Size{960, 525}, Size{1400, 700}, Size{1000, 900}, Size{700, 600}}) {
        Resize(size.w, size.h);
        for (int y = 0; y < gfx::kScreenHeight; y += 7) {
            for (int x = 0; x < gfx::kScreenWidth; ++x) {
                int wx, wy, sx, sy;
                layout.ScreenToWindow(x, y, wx, wy);
                layout.WindowToScreen(wx, wy, sx, sy);
                ASSERT_EQ(sx, x) << size.w << " x " << size.h << " at " << x << "," << y;
                ASSERT_EQ(sy, y) << size.w << " x " << size.h << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(WindowLayoutTest, TheBordersAndBeyondAreClampedOntoTheScreen) {
    Resize(1400, 700);  // scale 2, black borders of 60 left and right
    struct Case {
        int wx, wy, x, y;
        bool on;  // on that pixel itself, not clamped onto it
    };
    const Case cases[] = {
        {0, 0, 0, 0, false},           {59, 350, 0, 175, false},  {60, 350, 0, 175, true},
        {61, 350, 0, 175, true},       {62, 350, 1, 175, true},   {1339, 699, 639, 349, true},
        {1340, 10, 639, 5, false},     {1399, 10, 639, 5, false}, {-50, -50, 0, 0, false},
        {5000, 5000, 639, 349, false},
    };
    for (const Case& c : cases) {
        int x, y;
        layout.WindowToScreen(c.wx, c.wy, x, y);
        EXPECT_EQ(x, c.x) << c.wx << "," << c.wy;
        EXPECT_EQ(y, c.y) << c.wx << "," << c.wy;
        EXPECT_EQ(layout.OnPixel(c.wx, c.wy, c.x, c.y), c.on) << c.wx << "," << c.wy;
    }
    Resize(1280, 900);  // scale 2, borders of 100 above and below
    int x, y;
    layout.WindowToScreen(640, 50, x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 0);
    layout.WindowToScreen(640, 850, x, y);
    EXPECT_EQ(y, 349);
}

}  // namespace
}  // namespace backends
