/*
 * Draws the header on a started screen rig and reads the result back from the pixels of both
 * pages. Two kinds of check work together: a count above zero proves that a text is there, and a
 * limited set of colours proves that nothing else is left in its cells. One test starts a new rig
 * for each mix of mode and timer rate, while others draw several headers on one rig so that
 * remains of the earlier one would show. StartScreen has to run before DrawHeader, and the last
 * test also makes page 1 current first.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "screen_test_support.h"
#include "support/screen_rig.h"
#include "volink/shell/screen_layout.h"

namespace shell {
namespace {

using screentest::Box;
using screentest::CentredText;
using screentest::CountColour;
using screentest::LabelCells;
using screentest::OnlyColours;
using screentest::StartScreen;
using testsupport::ScreenRig;

// The cells of a left/top text at (x, y).
Box TextCells(int x, int y, int chars) {
    // Characters are 8 by 8 pixels and both corners belong to the box: five characters at (6, 5)
    // cover 6 to 45 by 5 to 12.
    return {x, y, x + 8 * chars - 1, y + 7};
}

// Pixels of a label in the colour, and none in white or grey unless that is the colour.
void ExpectLabel(const gfx::Page& page, Box cells, int colour, const char* what) {
    SCOPED_TRACE(what);
    // The count is needed because the colour check below would also pass on an empty, all-black
    // label.
    EXPECT_GT(CountColour(page, cells, colour), 0);
    EXPECT_TRUE(OnlyColours(page, cells, {0, colour}));
}

TEST(DrawHeader, ColoursTheTextsAndLabelsByModeAndTimer) {
    struct Case {
        bool groupMode;
        int rate;
    } cases[] = {{false, 10}, {true, 10}, {false, 0}, {true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "group " << c.groupMode << " rate " << c.rate);
        // A new rig for each case, so no colour can carry over from the case before.
        ScreenRig rig;
        StartScreen(rig);
        const int level = rig.host.Driver().Level();
        DrawHeader(rig.ctx, c.groupMode, c.rate, "A.TAV");
        EXPECT_EQ(rig.host.Driver().Level(), level);
        EXPECT_EQ(rig.gr.GetActivePage(), 0);
        const gfx::Page& p0 = rig.screen.pages[0];
        const gfx::Page& p1 = rig.screen.pages[1];
        // Labels used in group mode are white (15) there and grey (7) otherwise; those of the
        // single mode swap the other way. Pause ignores the mode and turns red (4) at rate 0.
        const int on = c.groupMode ? 15 : 7;
        const int off = c.groupMode ? 7 : 15;
        const int pause = c.rate == 0 ? 4 : 15;

        const Box tavin = TextCells(6, 5, 5);
        EXPECT_GT(CountColour(p0, tavin, 15), 0);
        EXPECT_TRUE(OnlyColours(p0, tavin, {9, 15}));
        // Seven blanks, then "VORAN 3+ link" from x = 111 on.
        const Box link = TextCells(111, 5, 13);
        EXPECT_EQ(CountColour(p0, link, 15) > 0, c.groupMode);
        // The blanks fill 55 to 110 (7 * 8 pixels) and the 13 characters end at 111 + 104 - 1 =
        // 214, so the cells on both sides must show bare panel.
        EXPECT_TRUE(OnlyColours(p0, {55, 5, 110, 12}, {9}));
        EXPECT_TRUE(OnlyColours(p0, {215, 5, 220, 12}, {9}));

        ExpectLabel(p0, LabelCells(2, 1, 1, "EXIT"), off, "EXIT");
        ExpectLabel(p0, LabelCells(2, 1, 2, "Update"), on, "Update");
        ExpectLabel(p0, LabelCells(2, 0, 1, "NEW"), off, "NEW");
        ExpectLabel(p0, LabelCells(2, 0, 2, "End"), on, "End");
        ExpectLabel(p1, LabelCells(2, 1, 2, "Group"), on, "Group on DONE");
        ExpectLabel(p0, LabelCells(1, 0, 2, "Pause"), pause, "Pause");
        // Labels that do not follow the mode stay white.
        ExpectLabel(p0, LabelCells(0, 0, 2, "Group"), 15, "Group on LOAD");
        ExpectLabel(p1, LabelCells(2, 1, 1, "DONE"), 15, "DONE");

        // The pause mark of page 1, red or in the panel's colour.
        const Box mark = CentredText(183, 97, "Pause");
        EXPECT_EQ(CountColour(p1, mark, 4) > 0, c.rate == 0);
        EXPECT_TRUE(OnlyColours(p1, mark, {9, 4}));
        // The mark belongs to page 1 alone, so the same place on page 0 stays in the panel's
        // colour at either rate.
        EXPECT_TRUE(OnlyColours(p0, mark, {9}));

        // The file name: white on page 0, black on page 1.
        const Box name = TextCells(6, 95, 5);
        EXPECT_GT(CountColour(p0, name, 15), 0);
        EXPECT_TRUE(OnlyColours(p0, name, {9, 15}));
        EXPECT_GT(CountColour(p1, name, 0), 0);
        EXPECT_TRUE(OnlyColours(p1, name, {9, 0}));
    }
}

// The second header must undo the first on the same rig: the link text goes, and labels take their
// other colour with no pixel of the old one left.
TEST(DrawHeader, ModeColoursGoBackWhenTheModeChanges) {
    ScreenRig rig;
    StartScreen(rig);
    DrawHeader(rig.ctx, true, 0, "");
    DrawHeader(rig.ctx, false, 10, "");
    const gfx::Page& p0 = rig.screen.pages[0];
    EXPECT_TRUE(OnlyColours(p0, TextCells(111, 5, 13), {9}));
    ExpectLabel(p0, LabelCells(2, 1, 1, "EXIT"), 15, "EXIT");
    ExpectLabel(p0, LabelCells(2, 1, 2, "Update"), 7, "Update");
    ExpectLabel(p0, LabelCells(1, 0, 2, "Pause"), 15, "Pause");
    EXPECT_TRUE(OnlyColours(rig.screen.pages[1], CentredText(183, 97, "Pause"), {9}));
}

TEST(DrawHeader, ErasesTheOldFileNameOnBothPages) {
    ScreenRig rig;
    StartScreen(rig);
    DrawHeader(rig.ctx, false, 10, "MODELS/LONGNAME1.TAV");  // 20 characters
    const gfx::Page& p0 = rig.screen.pages[0];
    const gfx::Page& p1 = rig.screen.pages[1];
    // The twentieth character starts at 6 + 8 * 19 = 158; finding it proves the long name was
    // drawn in full before it is replaced.
    EXPECT_GT(CountColour(p0, TextCells(6 + 8 * 19, 95, 1), 15), 0);
    EXPECT_GT(CountColour(p1, TextCells(6 + 8 * 19, 95, 1), 0), 0);

    DrawHeader(rig.ctx, false, 10, "B.TAV");
    EXPECT_GT(CountColour(p0, TextCells(6, 95, 5), 15), 0);
    // The new name takes five cells, so the other 15, from x = 46 to 165, must be bare again.
    EXPECT_TRUE(OnlyColours(p0, TextCells(6 + 8 * 5, 95, 15), {9}));
    EXPECT_GT(CountColour(p1, TextCells(6, 95, 5), 0), 0);
    EXPECT_TRUE(OnlyColours(p1, TextCells(6 + 8 * 5, 95, 15), {9}));

    // An empty name leaves the place empty; a longer one is cut to 20 characters.
    DrawHeader(rig.ctx, false, 10, "");
    EXPECT_TRUE(OnlyColours(p0, TextCells(6, 95, 20), {9}));
    EXPECT_TRUE(OnlyColours(p1, TextCells(6, 95, 20), {9}));
    DrawHeader(rig.ctx, false, 10, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_GT(CountColour(p0, TextCells(6 + 8 * 19, 95, 1), 15), 0);
    // Twenty characters end at x = 165, so the twenty-first letter would start at 166.
    EXPECT_TRUE(OnlyColours(p0, {166, 95, 220, 102}, {9}));
}

// The header writes to both pages, so it must put the active page back to 1, yet still redden the
// Pause label on page 0.
TEST(DrawHeader, ReturnsToTheCurrentPage) {
    ScreenRig rig;
    StartScreen(rig);
    rig.ctx.SetScreenPage(1);
    DrawHeader(rig.ctx, false, 0, "X.TAV");
    EXPECT_EQ(rig.gr.GetActivePage(), 1);
    EXPECT_EQ(rig.ctx.ScreenPage, 1);
    ExpectLabel(rig.screen.pages[0], LabelCells(1, 0, 2, "Pause"), 4, "Pause");
}

}  // namespace
}  // namespace shell
