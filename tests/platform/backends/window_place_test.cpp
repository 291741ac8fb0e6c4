// Where a new window goes and how large it is, and the text that remembers it.

#include "platform/backends/window_place.h"

#include <gtest/gtest.h>

#include <ostream>

namespace backends {

// gtest finds this overload by argument-dependent lookup, so it must stand in the namespace of
// WindowRect and outside the unnamed one, which such a lookup does not search.
void PrintTo(const WindowRect& r, std::ostream* os) {
    *os << r.w << " x " << r.h << " at " << r.x << ", " << r.y;
}

namespace {

const WindowRect kDesk{0, 0, 1600, 1200};
// The same screen with a 30-pixel panel along the top.
const WindowRect kPanelled{0, 30, 1600, 1170};
// Starts at x = 1600, just where kDesk ends, so a window's centre lies on one display or the other
// and never on both.
const WindowRect kSecond{1600, 0, 1920, 1080};

TEST(PlaceWindow, NeverLargerThanTheUsableAreaAndWhollyInside) {
    struct Case {
        const char* what;
        int scale;
        // With a saved place, true takes the size from the scale and only the position from the
        // saved rectangle; false keeps the saved size.
        bool scaleGiven = false;
        std::optional<WindowRect> saved = {};
        std::vector<WindowRect> areas;
        WindowRect want;
    };
    // One step of scale is 640 x 350. Scale 3 needs 1920 x 1050, wider than 1600, so 2 is used and
    // 1280 x 700 is centred: x = (1600 - 1280) / 2 = 160, y = (1200 - 700) / 2 = 250. Under the
    // panel y = 30 + (1170 - 700) / 2 = 265. In 600 x 300 the height limits: 300 * 640 / 350
    // rounds to 549. A saved place counts while its centre is on a display: 1000 + 450 = 1450 is,
    // and x becomes 1600 - 900 = 700; 1500 + 450 = 1950 is not.
    const Case cases[] = {
        {.what = "scale 3 on 1600 x 1200: the largest multiple that fits",
         .scale = 3,
         .scaleGiven = true,
         .areas = {kDesk},
         .want = {160, 250, 1280, 700}},
        {.what = "the default scale, centred in the area below the panel",
         .scale = 2,
         .areas = {kPanelled},
         .want = {160, 265, 1280, 700}},
        {.what = "no multiple fits: the screen's shape as large as fits",
         .scale = 1,
         .areas = {{0, 0, 600, 300}},
         .want = {25, 0, 549, 300}},
        {.what = "saved and on screen: kept",
         .scale = 2,
         .saved = WindowRect{100, 50, 900, 500},
         .areas = {kDesk},
         .want = {100, 50, 900, 500}},
        {.what = "saved half off the right edge: moved in, size kept",
         .scale = 2,
         .saved = WindowRect{1000, 100, 900, 500},
         .areas = {kDesk},
         .want = {700, 100, 900, 500}},
        {.what = "saved above the panel: moved below it",
         .scale = 2,
         .saved = WindowRect{40, 0, 900, 500},
         .areas = {kPanelled},
         .want = {40, 30, 900, 500}},
        {.what = "saved with its centre off every display: the default place",
         .scale = 2,
         .saved = WindowRect{1500, 100, 900, 500},
         .areas = {kDesk},
         .want = {160, 250, 1280, 700}},
        {.what = "saved far off (a damaged or foreign file): the default place",
         .scale = 2,
         .saved = WindowRect{-30000, -30000, 640, 350},
         .areas = {kDesk},
         .want = {160, 250, 1280, 700}},
        {.what = "saved larger than the area: the area",
         .scale = 2,
         .saved = WindowRect{0, 0, 3000, 2000},
         .areas = {kDesk},
         .want = {0, 0, 1600, 1200}},
        {.what = "saved smaller than the smallest window: the smallest",
         .scale = 2,
         .saved = WindowRect{10, 10, 50, 40},
         .areas = {kDesk},
         .want = {10, 10, 320, 175}},
        {.what = "a scale given: its size at the saved place",
         .scale = 1,
         .scaleGiven = true,
         .saved = WindowRect{100, 50, 900, 500},
         .areas = {kDesk},
         .want = {100, 50, 640, 350}},
        {.what = "saved on the second display: stays there",
         .scale = 2,
         .saved = WindowRect{2000, 100, 1280, 700},
         .areas = {kDesk, kSecond},
         .want = {2000, 100, 1280, 700}},
        {.what = "off the second display's bottom: moved up on it",
         .scale = 2,
         .saved = WindowRect{2000, 700, 1280, 700},
         .areas = {kDesk, kSecond},
         .want = {2000, 380, 1280, 700}},
        {.what = "no display known: the scale's size",
         .scale = 3,
         .areas = {},
         .want = {0, 0, 1920, 1050}},
    };
    for (const Case& c : cases) {
        const WindowRect r = PlaceWindow(c.scale, c.scaleGiven, c.saved, c.areas);
        EXPECT_EQ(r, c.want) << c.what;
    }
}

// The format is strict: four decimal numbers with single spaces between them and at most one
// newline after them. Positions may be negative, as on a display left of or above the first, but
// sizes must be positive. Numbers out of range are refused, including one of twenty digits that
// overflows 64 bits.
TEST(WindowState, ReadsBackWhatItWritesAndNothingElse) {
    for (const WindowRect& r : {WindowRect{10, 20, 1280, 700}, WindowRect{-5, -7, 640, 350}}) {
        EXPECT_EQ(ParseWindowState(FormatWindowState(r)), r);
    }
    EXPECT_EQ(FormatWindowState({10, 20, 1280, 700}), "10 20 1280 700\n");
    // The closing newline is written but not required on reading.
    EXPECT_EQ(ParseWindowState("3 4 700 400"), (WindowRect{3, 4, 700, 400}));
    for (const char* bad :
         {"", "\n", "10 20 1280", "10 20 1280 700 5", "10  20 1280 700", " 10 20 1280 700",
          "a b c d", "10 20 0 700", "10 20 1280 -700", "10 20 99999 700", "99999 20 640 350",
          "1e3 20 640 350", "10 20 1280 700\n\n", "10 20 1280 700\nextra", "10 20 1280 700x",
          "99999999999999999999 1 2 3"}) {
        // The quotes make an empty text or a leading blank visible in a failure message.
        EXPECT_FALSE(ParseWindowState(bad)) << '"' << bad << '"';
    }
}

}  // namespace
}  // namespace backends
