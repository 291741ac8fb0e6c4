#include "volink/shell/title_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>

#include "screen_test_support.h"
#include "support/screen_rig.h"
#include "volink/shell/screen_layout.h"

namespace shell {
namespace {

using screentest::Box;
using screentest::CountColour;
using screentest::OnlyColours;
using screentest::SameIn;
using screentest::StartScreen;
using testsupport::ScreenRig;

// Leftmost and rightmost column of the box that holds the colour; {-1, -1} when none.
std::array<int, 2> ColumnsWith(const gfx::Page& page, Box b, int colour) {
    std::array<int, 2> span = {-1, -1};
    for (int x = b.x0; x <= b.x1; ++x)
        if (CountColour(page, {x, b.y0, x, b.y1}, colour) > 0) {
            if (span[0] < 0) span[0] = x;
            span[1] = x;
        }
    return span;
}

TEST(TitleScreen, WritesItsLinesInTheirRowsInsideTheWorkAreaOnly) {
    ScreenRig rig;
    StartScreen(rig);
    const gfx::Page before0 = rig.screen.pages[0];
    const gfx::Page before1 = rig.screen.pages[1];
    const int level = rig.host.Driver().Level();
    TitleScreen(rig.ctx);
    const gfx::Page& p = rig.screen.pages[0];

    EXPECT_TRUE(rig.screen.pages[1] == before1);
    EXPECT_TRUE(SameIn(p, before0, {0, 0, 639, 109}));
    EXPECT_TRUE(OnlyColours(p, {0, 110, 639, 349}, {9, 15}));
    EXPECT_EQ(rig.host.Driver().Level(), level);
    EXPECT_EQ(rig.host.Driver().X(), 320);
    EXPECT_EQ(rig.host.Driver().Y(), 245);

    // Rows of each line: the three title lines in 16-pixel cells centred on 145, 165 and
    // 185, "v 2.0" and the six credit lines in 8-pixel cells centred on 225, 275 ... 325.
    struct Band {
        int top, bottom;
    };
    const Band lines[] = {{137, 152}, {157, 172}, {177, 192}, {221, 228}, {271, 278},
                          {281, 288}, {291, 298}, {301, 308}, {311, 318}, {321, 328}};
    int covered = 0;
    for (const Band& band : lines) {
        SCOPED_TRACE(band.top);
        const Box rows{0, band.top, 639, band.bottom};
        EXPECT_GT(CountColour(p, rows, 15), 0);
        covered += CountColour(p, rows, 15);
    }
    EXPECT_EQ(covered, CountColour(p, {0, 110, 639, 349}, 15)) << "white between the lines";

    // "v 2.0" is centred on 320; the credits are one block of 43 cells centred on 320.
    const auto version = ColumnsWith(p, {0, 221, 639, 228}, 15);
    EXPECT_GE(version[0], 300);
    EXPECT_LE(version[1], 339);
    const auto credits = ColumnsWith(p, {0, 271, 639, 328}, 15);
    EXPECT_GE(credits[0], 148);
    EXPECT_LE(credits[1], 491);
    // "for" in the title font: three 16-pixel cells centred on 320.
    const auto word = ColumnsWith(p, {0, 157, 639, 172}, 15);
    EXPECT_GE(word[0], 296);
    EXPECT_LE(word[1], 343);
    // The subtitle stays clear of the screen's edges.
    const auto subtitle = ColumnsWith(p, {0, 177, 639, 192}, 15);
    EXPECT_GT(subtitle[0], 0);
    EXPECT_LT(subtitle[1], 639);

    // The default font is back for everything drawn afterwards.
    EXPECT_EQ(rig.gr.TextHeight("A"), 8);
}

// The lines as they should stand, drawn on a copy of the page before.
gfx::Page ExpectedHelp(const gfx::Page& before, const std::array<std::string_view, 7>& lines) {
    auto screen = std::make_unique<gfx::Screen>();
    gfx::Graphics gr(*screen);
    int driver = gfx::kDetect, mode = 0;
    gr.InitGraph(driver, mode, "");
    screen->pages[0] = before;
    gr.SetTextJustify(gfx::kLeftText, gfx::kBottomText);
    gr.SetColor(15);
    for (int i = 0; i < 7; ++i)
        gr.OutTextXY(200, 270 + 10 * i, lines[i]);
    return screen->pages[0];
}

TEST(DrawHelpLines, WritesTheSevenLinesOfFileAndGroupMode) {
    const std::array<std::string_view, 7> file = {
        "Current file    : TAB",
        "List TAVIN files: Empty command line + Right Button",
        "View TAVIN file : File name on command line + RB",
        "",
        "",
        "",
        "Press ENTER to accept choice or ESC to exit.",
    };
    const std::array<std::string_view, 7> group = {
        "Normal mode     : -",
        "Extented mode   : -E",
        "Group directory : SHIFT+TAB,   Current group : TAB",
        "Define group    : Group name on command line + TAB ",
        "List group files: Empty command line + Right Button",
        "",
        "Press ENTER to accept choice or ESC to exit.",
    };
    struct Case {
        int mode;
        const std::array<std::string_view, 7>& lines;
    } cases[] = {{0, file}, {1, group}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ScreenRig rig;
        StartScreen(rig);
        // Inside the green command line box, as its caller leaves it.
        rig.gr.SetFillStyle(gfx::kSolidFill, 2);
        rig.gr.Bar(192, 149, 630, 340);
        rig.gr.SetTextJustify(gfx::kLeftText, gfx::kBottomText);
        const gfx::Page before = rig.screen.pages[0];
        DrawHelpLines(rig.ctx, c.mode);
        EXPECT_TRUE(rig.screen.pages[0] == ExpectedHelp(before, c.lines));
        EXPECT_EQ(rig.gr.GetColor(), 0);
        // The last line stands at y = 330 in both modes.
        EXPECT_GT(CountColour(rig.screen.pages[0], {200, 323, 551, 330}, 15), 0);
    }
}

TEST(DrawHelpLines, OtherModesDrawNothing) {
    for (int mode : {-1, 2, 3}) {
        ScreenRig rig;
        StartScreen(rig);
        const gfx::Screen before = rig.screen;
        DrawHelpLines(rig.ctx, mode);
        EXPECT_TRUE(rig.screen.pages[0] == before.pages[0]) << mode;
        EXPECT_TRUE(rig.screen.pages[1] == before.pages[1]) << mode;
    }
}

}  // namespace
}  // namespace shell
