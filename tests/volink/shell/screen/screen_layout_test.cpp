#include "volink/shell/screen_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string_view>

#include "screen_test_support.h"
#include "support/screen_rig.h"
#include "volink/shell/command_table.h"

namespace shell {
namespace {

using screentest::At;
using screentest::Box;
using screentest::CountColour;
using screentest::LabelCells;
using screentest::OnlyColours;
using screentest::StartScreen;
using testsupport::ScreenRig;

TEST(InitGraphics, FillsTheWorkAreaOfBothPagesAndLeavesPageZeroCurrent) {
    ScreenRig rig;
    // Starting from page 1 makes the later checks for page 0 depend on InitGraphics switching
    // back, not on the initial state.
    rig.ctx.SetScreenPage(1);
    for (int page : {0, 1}) {
        rig.gr.SetActivePage(page);
        // One stray pixel goes into the work area and one into the strip of each page. Colour 4 is
        // in none of the sets expected below, so a page that is not wiped in both parts fails.
        rig.gr.PutPixel(300, 200, 4);
        rig.gr.PutPixel(10, 10, 4);
    }
    std::ostringstream out;
    ASSERT_TRUE(InitGraphics(rig.ctx, out));
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(rig.ctx.ScreenPage, 0);
    EXPECT_EQ(rig.gr.GetActivePage(), 0);
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        const gfx::Page& p = rig.screen.pages[page];
        // Page 1 has the comparison scale in black: its line, centre line and marks.
        EXPECT_TRUE(OnlyColours(
            p, {0, 110, 639, 349},
            page == 0 ? std::initializer_list<int>{9} : std::initializer_list<int>{9, 0}));
        EXPECT_TRUE(OnlyColours(p, {0, 0, 639, 109}, {0}));  // the strip comes later
    }
    EXPECT_EQ(rig.Pixel(1, 111, 126), 0);
    EXPECT_EQ(rig.Pixel(1, 525, 126), 0);
    EXPECT_EQ(rig.Pixel(1, 319, 137), 0);
    // The centre line's lower end: row 325 is still black, and row 326 is work area colour again.
    EXPECT_EQ(rig.Pixel(1, 319, 325), 0);
    EXPECT_EQ(rig.Pixel(1, 319, 326), 9);
}

TEST(DrawPanels, OutlinesBothPanelsOnBothPagesWithPageZeroCurrent) {
    ScreenRig rig;
    // The pointer's level must be the same before and after, so each hide during the drawing has
    // to be paired with a show.
    const int level = rig.host.Driver().Level();
    rig.ctx.SetScreenPage(1);
    StartScreen(rig);
    EXPECT_EQ(rig.ctx.ScreenPage, 0);
    EXPECT_EQ(rig.gr.GetActivePage(), 0);
    EXPECT_EQ(rig.host.Driver().Level(), level);
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        const gfx::Page& p = rig.screen.pages[page];
        // Thick frames: one pixel outside to one inside each edge; 222..224 is where the
        // two panels' frames meet.
        EXPECT_TRUE(OnlyColours(p, {0, 0, 1, 108}, {15}));
        EXPECT_TRUE(OnlyColours(p, {221, 0, 224, 109}, {15}));
        EXPECT_TRUE(OnlyColours(p, {638, 0, 639, 109}, {15}));
        EXPECT_TRUE(OnlyColours(p, {0, 0, 639, 1}, {15}));
        EXPECT_TRUE(OnlyColours(p, {0, 107, 224, 109}, {15}));
        // Light blue inside, around the grid and in the weights panel.
        EXPECT_TRUE(OnlyColours(p, {2, 2, 5, 106}, {9}));
        EXPECT_TRUE(OnlyColours(p, {2, 2, 220, 20}, {9}));
        EXPECT_TRUE(OnlyColours(p, {2, 87, 220, 106}, {9}));
        // The gap between the first two button columns: cells are 67 pixels wide and repeat every
        // 72, so column 0 ends at 72 and column 1 starts at 78. The next box is the gap between
        // the rows, 44 to 63.
        EXPECT_TRUE(OnlyColours(p, {73, 21, 77, 86}, {9}));
        EXPECT_TRUE(OnlyColours(p, {6, 44, 216, 63}, {9}));
        EXPECT_TRUE(OnlyColours(p, {225, 2, 637, 106}, {9}));
        // The work area is left as it was (page 1 with its scale).
        EXPECT_TRUE(OnlyColours(
            p, {0, 110, 639, 349},
            page == 0 ? std::initializer_list<int>{9} : std::initializer_list<int>{9, 0}));
    }
}

// Every button of both pages: black cell, both labels white and centred on their places.
TEST(DrawPanels, DrawsTheButtonsOfEachPageWithBothLabels) {
    ScreenRig rig;
    StartScreen(rig);
    for (int page : {0, 1})
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                SCOPED_TRACE(::testing::Message() << "page " << page << " cell " << c << "," << r);
                const gfx::Page& p = rig.screen.pages[page];
                // Column 2, row 1 gives x 150 to 216 and y 64 to 86. This is the drawn cell;
                // HitTest reacts to a slightly smaller one in the later columns and row.
                const Box cell{6 + 72 * c, 21 + 43 * r, 72 + 72 * c, 43 + 43 * r};
                const std::uint8_t code = ButtonCode(page, r, c);
                // Codes below kCodeLoad are areas, not buttons, so such a cell must look like bare
                // panel. On page 1 this holds for five of the six cells.
                if (code < kCodeLoad) {
                    EXPECT_TRUE(OnlyColours(p, cell, {9}));
                    continue;
                }
                EXPECT_TRUE(OnlyColours(p, cell, {0, 15}));
                const Box first = LabelCells(c, r, 1, ButtonLabel(1, code));
                const Box second = LabelCells(c, r, 2, ButtonLabel(2, code));
                // The two label boxes do not overlap (in row 0 they cover y 22 to 29 and 32 to
                // 39), so their white pixels may be added. If the sum equals the white of the
                // whole cell, nothing white lies outside the labels.
                const int white = CountColour(p, cell, 15);
                EXPECT_GT(CountColour(p, first, 15), 0);
                EXPECT_GT(CountColour(p, second, 15), 0);
                EXPECT_EQ(CountColour(p, first, 15) + CountColour(p, second, 15), white)
                    << "white outside the label cells";
            }
}

TEST(ButtonCode, MapsTheCellsOfBothPages) {
    const std::uint8_t page0[2][3] = {{4, 5, 6}, {7, 8, 9}};
    const std::uint8_t page1[2][3] = {{1, 1, 1}, {1, 1, 10}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(ButtonCode(0, r, c), page0[r][c]);
            EXPECT_EQ(ButtonCode(1, r, c), page1[r][c]);
        }
    // A page, row or column outside the tables has to give the plain panel code. The three calls
    // go wrong in one index each.
    EXPECT_EQ(ButtonCode(2, 0, 0), kCodePanel);
    EXPECT_EQ(ButtonCode(0, 2, 0), kCodePanel);
    EXPECT_EQ(ButtonCode(0, 0, -1), kCodePanel);
    // The first argument of ButtonLabel is the label line, not the page. A code that is no button
    // and a line other than 1 or 2 both give an empty text.
    EXPECT_EQ(ButtonLabel(1, kCodeAddAlt), "ADD ALT");
    EXPECT_EQ(ButtonLabel(2, kCodeDone), "Group");
    EXPECT_EQ(ButtonLabel(1, kCodeWork), "");
    EXPECT_EQ(ButtonLabel(3, kCodeLoad), "");
}

// Codes 1, 2 and 3 stand for the command panel, the weights panel and the work area; 4 to 10 are
// the buttons. The areas meet between x 222 and 223 and between y 108 and 109, and a point off the
// screen at (-5, -5) still counts as command panel.
TEST(HitTest, EdgesOfTheCellsAndAreasOnBothPages) {
    struct Case {
        int page, x, y, code;
    } cases[] = {
        // Page 0: the corners of LOAD and just outside them.
        {0, 6, 21, 4},
        {0, 72, 43, 4},
        {0, 5, 30, 1},
        {0, 6, 20, 1},
        {0, 72, 44, 1},
        // Between columns; column 1 is drawn from 78 but reacts from 79 on.
        {0, 73, 30, 1},
        {0, 78, 30, 1},
        {0, 79, 30, 5},
        {0, 144, 30, 5},
        {0, 145, 30, 1},
        {0, 150, 30, 1},
        {0, 151, 30, 6},
        {0, 216, 21, 6},
        {0, 217, 30, 1},
        // Row 1 is drawn from 64 but reacts from 65 on.
        {0, 100, 64, 1},
        {0, 30, 65, 7},
        {0, 100, 65, 8},
        {0, 216, 86, 9},
        {0, 30, 87, 1},
        // The rest of the command panel, the weights panel, the work area.
        {0, 200, 100, 1},
        {0, 222, 50, 1},
        {0, -5, -5, 1},
        {0, 223, 50, 2},
        {0, 639, 0, 2},
        {0, 639, 108, 2},
        {0, 10, 109, 3},
        {0, 300, 109, 3},
        {0, 639, 349, 3},
        // Page 1: only DONE is a button.
        {1, 6, 21, 1},
        {1, 100, 30, 1},
        {1, 200, 30, 1},
        {1, 30, 70, 1},
        {1, 100, 70, 1},
        {1, 150, 70, 1},
        {1, 151, 64, 1},
        {1, 151, 65, 10},
        {1, 216, 86, 10},
        {1, 223, 50, 2},
        {1, 10, 109, 3},
    };
    ScreenRig rig;
    for (const Case& c : cases) {
        // The field is set directly, without switching the drawing page: HitTest goes by
        // ScreenPage alone, and no graphics need to be started for it.
        rig.ctx.ScreenPage = c.page;
        EXPECT_EQ(HitTest(rig.ctx, c.x, c.y), c.code)
            << "page " << c.page << " at (" << c.x << ", " << c.y << ")";
    }
}

// Every place a click can hit, on either page, has one command with an action for each
// button, and the table has no command for a code no place gives.
TEST(HitTest, EveryCodeHasOneCommand) {
    ScreenRig rig;
    std::set<int> given;
    for (int page : {0, 1}) {
        rig.ctx.ScreenPage = page;
        for (int y = -1; y <= gfx::kScreenHeight; ++y)
            for (int x = -1; x <= gfx::kScreenWidth; ++x)
                given.insert(HitTest(rig.ctx, x, y));
    }
    EXPECT_EQ(given.size(), kCommands.size());
    for (int code : given) {
        const auto matches = std::count_if(kCommands.begin(), kCommands.end(),
                                           [&](const Command& c) { return c.code == code; });
        EXPECT_EQ(matches, 1) << "code " << code;
    }
    for (const Command& c : kCommands) {
        EXPECT_TRUE(given.count(c.code)) << "code " << int{c.code} << " is given by no place";
        EXPECT_TRUE(c.left && c.right) << "code " << int{c.code};
    }
}

TEST(DrawButtonLabel, RecoloursOneLabelOnItsPageAndReturnsToTheCurrentPage) {
    ScreenRig rig;
    StartScreen(rig);
    const Box remove = LabelCells(1, 1, 1, "REMOVE");
    // The white pixels are counted before the redraw. Finding the same number in colour 4
    // afterwards, and no white, shows that the text was drawn exactly over itself.
    const int white = CountColour(rig.screen.pages[0], remove, 15);
    // DrawButtonLabel uses the current drawing colour, so the caller has to set it first. It stays
    // 4 for the later calls in this test too.
    rig.gr.SetColor(4);
    DrawButtonLabel(rig.ctx, 0, 1, 1, 1);
    EXPECT_EQ(CountColour(rig.screen.pages[0], remove, 4), white);
    EXPECT_EQ(CountColour(rig.screen.pages[0], remove, 15), 0);
    EXPECT_GT(CountColour(rig.screen.pages[0], LabelCells(1, 1, 2, "Timer"), 15), 0);

    // The DONE button's second line from page 0: drawn on page 1, page 0 active again.
    const gfx::Page page0 = rig.screen.pages[0];
    DrawButtonLabel(rig.ctx, 1, 2, 2, 1);
    EXPECT_EQ(rig.gr.GetActivePage(), 0);
    // Comparing the whole page catches a label that was drawn on page 0 because the switch to page
    // 1 was missed.
    EXPECT_TRUE(rig.screen.pages[0] == page0);
    EXPECT_GT(CountColour(rig.screen.pages[1], LabelCells(2, 1, 2, "Group"), 4), 0);

    // No label on a cell that is no button.
    const gfx::Page page1 = rig.screen.pages[1];
    DrawButtonLabel(rig.ctx, 1, 1, 0, 0);
    EXPECT_TRUE(rig.screen.pages[1] == page1);
}

TEST(FillWorkArea, FillsOnlyTheWorkAreaOfTheActivePage) {
    ScreenRig rig;
    StartScreen(rig);
    rig.ctx.SetScreenPage(1);
    // The dots start above the work area: rows 100 and 107 lie in the strip, and the rows from 114
    // on lie in the area to be filled. One pattern thus tests both what must vanish and what must
    // stay.
    for (int y = 100; y < 350; y += 7)
        for (int x = 0; x < 640; x += 5)
            rig.gr.PutPixel(x, y, 12);
    const gfx::Page page0 = rig.screen.pages[0];
    const gfx::Page before = rig.screen.pages[1];
    FillWorkArea(rig.ctx);
    const gfx::Page& p = rig.screen.pages[1];
    // Only colour 9 is allowed here, although page 1 started with black in this area: the fill
    // removes the comparison scale as well as the dots.
    EXPECT_TRUE(OnlyColours(p, {0, 110, 639, 349}, {9}));
    EXPECT_TRUE(screentest::SameIn(p, before, {0, 0, 639, 109}));
    EXPECT_EQ(At(p, 5, 107), 12);  // the painted strip kept
    EXPECT_TRUE(rig.screen.pages[0] == page0);
}

}  // namespace
}  // namespace shell
