/*
 * Runs the message box, the text box and the list window on a simulated screen and checks their
 * answers and their pixels. A ScreenRig plays a script of keys and clicks, and Dialogs works on
 * the rig's context. Tests of restoring fill the page with Paint, take a snapshot, and require the
 * same page once the dialog has closed. Tests of appearance hand a page to rig.Watch before the
 * call, because the box is gone again when the call returns. Each case builds its own rig, so no
 * input or pixels carry over to the next.
 */
#include "volink/ui/dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_rig.h"

namespace ui {
namespace {

using testsupport::ScreenRig;

int At(const gfx::Page& page, int x, int y) {
    return page[y * gfx::kScreenWidth + x];
}

// A busy page under the dialogs, so a restore that misses a pixel shows.
void Paint(ScreenRig& rig) {
    // Neighbours differ in both directions: a row starts 0, 7, 14, 5, and 16 pixels in a row or
    // column take all 16 colours. A restore that is shifted by one pixel therefore shows as well.
    for (int y = 0; y < gfx::kScreenHeight; ++y)
        for (int x = 0; x < gfx::kScreenWidth; ++x)
            rig.gr.PutPixel(x, y, (x * 7 + y * 3) % 16);
}

// Text cells from x = 96 on the 8 rows ending at the baseline that hold a pixel of the
// colour (a blank holds none).
int CellsWithColour(const gfx::Page& page, int baseline, int colour) {
    // Counts cells rather than pixels, so the result is the number of visible characters whatever
    // their shapes. The 60 cells reach x = 575, past the box edge at 558, so the page outside must
    // not hold the colour looked for; the tests that count cells leave out Paint for that reason.
    int cells = 0;
    for (int cell = 0; cell < 60; ++cell) {
        bool found = false;
        for (int y = baseline - 7; y <= baseline && !found; ++y)
            for (int x = 96 + 8 * cell; x < 104 + 8 * cell && !found; ++x)
                found = At(page, x, y) == colour;
        cells += found;
    }
    return cells;
}

TEST(MessageBox, AnswersWithTheKeyOrTheButtonAndRestoresThePage) {
    struct Case {
        const char* script;
        int key;
    } cases[] = {
        {"key y", 'y'},
        {"click left 300 300", kKeyEsc},
        {"click right 300 300", kKeyNone},
        {"key F1", kKeyNone},  // extended: its scan code is read and dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScreenRig rig(c.script);
        Paint(rig);
        const gfx::Page before = rig.screen.pages[0];
        // The dialog has to undo each hide of the pointer with a show; an unbalanced pair would
        // leave a different level.
        const int level = rig.host.Driver().Level();
        Dialogs dialogs(rig.ctx);
        EXPECT_EQ(dialogs.MessageBox("Hello", kPressAnyKey), c.key);
        EXPECT_EQ(rig.host.Driver().Level(), level) << "pointer shown as before";
        // A scan code left behind by F1 would be taken as a key by the next read.
        EXPECT_FALSE(rig.host.Keys().Waiting());
        EXPECT_TRUE(rig.screen.pages[0] == before) << "the box left a trace";
        EXPECT_EQ(rig.mouse.Held(1), false);
    }
}

TEST(MessageBox, LinesAndHint) {
    struct Case {
        std::string text;
        // A secondBaseline of 0 means that no second line is expected. One line stands at 119, two
        // at 114 and 124, and the hint follows 18 rows below the last: 119 + 18 = 137 or 124 + 18
        // = 142.
        int firstBaseline, firstCells, secondBaseline = 0, secondCells = 0, hintBaseline;
    } cases[] = {
        {.text = "A@B@C",
         .firstBaseline = 114,
         .firstCells = 1,
         .secondBaseline = 124,
         .secondCells = 1,
         .hintBaseline = 142},  // the third line is dropped
        {.text = std::string(70, 'W'),
         .firstBaseline = 119,
         .firstCells = 57,
         .hintBaseline = 137},  // cut to 57 characters
        {.text = "One line", .firstBaseline = 119, .firstCells = 7, .hintBaseline = 137},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScreenRig rig("key x");
        gfx::Page seen{};
        rig.Watch(seen);
        Dialogs dialogs(rig.ctx);
        dialogs.MessageBox(c.text, "Hint");
        // Box: white inside, black outline.
        EXPECT_EQ(At(seen, 82, 101), kBlack);
        EXPECT_EQ(At(seen, 558, 145), kBlack);
        EXPECT_EQ(At(seen, 83, 102), kWhite);
        EXPECT_EQ(At(seen, 81, 100), kBlack) << "outside the box the page stays";
        // Blanks are not counted, so "One line" gives 7 for its 8 characters. "A@B@C" gives 1
        // because @ ends a line and is not drawn. 57 letters end at x = 96 + 57 * 8 - 1 = 551,
        // still inside the box.
        EXPECT_EQ(CellsWithColour(seen, c.firstBaseline, kRed), c.firstCells);
        if (c.secondBaseline) {
            EXPECT_EQ(CellsWithColour(seen, c.secondBaseline, kRed), c.secondCells);
        }
        EXPECT_EQ(CellsWithColour(seen, c.hintBaseline, kDarkGrey), 4);  // "Hint"
    }
}

TEST(TextBox, TypingEditingAndEnding) {
    struct Case {
        const char* script;
        int maxLength;
        const char* result;
    } cases[] = {
        {"type W.TXT\nkey ENTER", 12, "W.TXT"},
        {"type ABCDEFGHIJ\nkey ENTER", 8, "ABCDEFGH"},  // beyond the maximum: ignored
        {"type ABC\nkey BACKSPACE\ntype D\nkey ENTER", 8, "ABD"},
        {"key BACKSPACE\ntype A\nkey ENTER", 8, "A"},           // backspace at the start
        {"type ABC\nkey ESC", 8, ""},                           // ESC empties whatever was typed
        {"type ABC\nclick left 10 200", 8, ""},                 // the left button is ESC
        {"type \xC3\xA9t\xC3\xA9\nkey ENTER", 8, "\x82t\x82"},  // code page 437 above 127
        // Control keys, an extended key and the right button type nothing.
        {"type AB\nkey TAB\nkey F1\nclick right 5 5\nwait 1\ntype C\nkey ENTER", 8, "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScreenRig rig(c.script);
        Paint(rig);
        const gfx::Page before = rig.screen.pages[0];
        const int level = rig.host.Driver().Level();
        Dialogs dialogs(rig.ctx);
        // The limit counts characters after conversion: the accented letters take two bytes each
        // in the script but one each in the result.
        EXPECT_EQ(dialogs.TextBox("Give the name:", c.maxLength), c.result);
        EXPECT_EQ(rig.host.Driver().Level(), level) << "pointer shown as before";
        EXPECT_TRUE(rig.screen.pages[0] == before) << "the box left a trace";
    }
}

TEST(TextBox, ShowsPromptTypedTextAndCursor) {
    // Backspace after "AB" makes the box take back a drawn letter, so the watched page must show
    // "A" with the cursor moved back to position 2.
    ScreenRig rig("type AB\nkey BACKSPACE\nkey ENTER");
    gfx::Page seen{};
    rig.Watch(seen);
    Dialogs dialogs(rig.ctx);
    EXPECT_EQ(dialogs.TextBox("Give the name:", 8), "A");
    // 14 characters less two blanks.
    EXPECT_EQ(CellsWithColour(seen, 119, kDarkGrey), 12);  // "Give the name:"
    // "A" at position 1 (x 104..111), position 2 blanked white, the cursor at x = 112.
    bool red = false;
    // One red pixel in the cell is enough, as the shape of the letter is not tested here.
    for (int y = 130; y <= 137; ++y)
        for (int x = 104; x < 112; ++x)
            red = red || At(seen, x, y) == kRed;
    EXPECT_TRUE(red);
    for (int y = 129; y <= 137; ++y)
        EXPECT_EQ(At(seen, 112, y), kRed) << y;
    // Starts at 113 because the cursor occupies column 112; a red pixel here would be left from
    // the erased "B".
    for (int y = 130; y <= 137; ++y)
        for (int x = 113; x < 120; ++x)
            EXPECT_EQ(At(seen, x, y), kWhite) << x << "," << y;
}

TEST(ListWindow, FrameRulesClearAndRestore) {
    ScreenRig rig("");
    Paint(rig);
    const gfx::Page before = rig.screen.pages[0];
    Dialogs dialogs(rig.ctx);
    dialogs.OpenListWindow();
    EXPECT_EQ(rig.Pixel(0, 2, 100), kRed);
    EXPECT_EQ(rig.Pixel(0, 100, 20), kRed);
    EXPECT_EQ(rig.Pixel(0, 100, 100), kLightGrey);
    // The column just right of the window must still show the painted page.
    EXPECT_EQ(rig.Pixel(0, 344, 100), before[100 * gfx::kScreenWidth + 344]);
    dialogs.DrawListRule(4, kRed);
    EXPECT_EQ(rig.Pixel(0, 114, 200), kRed);
    EXPECT_EQ(rig.Pixel(0, 226, 200), kRed);
    // In the window's own light grey a rule merges with the background, which is how a single rule
    // can be removed.
    dialogs.DrawListRule(3, kLightGrey);
    EXPECT_EQ(rig.Pixel(0, 100, 348), kLightGrey);
    // Mode 2 is tried before mode 1 because it must spare the title rule, which mode 1 then clears
    // too.
    dialogs.ClearListWindow(2);
    EXPECT_EQ(rig.Pixel(0, 114, 200), kLightGrey);
    EXPECT_EQ(rig.Pixel(0, 100, 20), kRed) << "the body clear keeps the title rule";
    dialogs.ClearListWindow(1);
    EXPECT_EQ(rig.Pixel(0, 100, 20), kLightGrey);
    // Closing must bring back the page as it was before OpenListWindow, whatever was drawn or
    // cleared in between.
    dialogs.CloseListWindow();
    EXPECT_TRUE(rig.screen.pages[0] == before);
}

}  // namespace
}  // namespace ui
