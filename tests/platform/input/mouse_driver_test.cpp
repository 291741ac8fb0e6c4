/*
 * Drives a MouseDriver from its two sides: the device moves the pointer and changes buttons
 * through DeviceMove and DeviceButton, and the program calls numbered functions with four
 * registers. Call puts the function number in ax, and the answers come back in the same registers.
 * Position, ranges, visibility and the press and release counters are state shared by both sides,
 * so the order of device events and calls decides each result.
 */
#include "platform/input/mouse_driver.h"

#include <gtest/gtest.h>

namespace input {
namespace {

// Narrows the arguments to the 16-bit registers, lets the driver change its own copy and returns
// that, so a test can compare what went in with what came out.
MouseRegisters Call(MouseDriver& d, int ax, int bx = 0, int cx = 0, int dx = 0) {
    MouseRegisters r{static_cast<std::int16_t>(ax), static_cast<std::int16_t>(bx),
                     static_cast<std::int16_t>(cx), static_cast<std::int16_t>(dx)};
    d.Call(r);
    return r;
}

TEST(MouseDriver, ResetReportsTwoButtonsHiddenCentredFullRange) {
    MouseDriver d;
    // The pointer is shown, moved, confined and put on page 1 first, so the values checked below
    // must come from the reset.
    Call(d, 1);
    Call(d, 4, 0, 5, 6);
    Call(d, 7, 0, 10, 20);
    Call(d, 29, 1);
    const MouseRegisters r = Call(d, 0);
    EXPECT_EQ(r.ax, -1);
    EXPECT_EQ(r.bx, 2);
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(d.X(), 320);
    EXPECT_EQ(d.Y(), 175);
    EXPECT_EQ(d.MinX(), 0);
    EXPECT_EQ(d.MaxX(), 639);
    EXPECT_EQ(d.MaxY(), 349);
    EXPECT_EQ(d.Page(), 0);
}

TEST(MouseDriver, VisibilityLevelNestsAndNeverRisesAboveVisible) {
    MouseDriver d;
    EXPECT_FALSE(d.Visible());
    Call(d, 1);
    EXPECT_TRUE(d.Visible());
    Call(d, 1);  // already visible: stays at level 0
    EXPECT_EQ(d.Level(), 0);
    // Had the extra show above been counted, one of these hides would only undo it, and the single
    // show below would already make the pointer visible.
    Call(d, 2);
    Call(d, 2);
    Call(d, 1);
    EXPECT_FALSE(d.Visible()) << "two hides need two shows";
    Call(d, 1);
    EXPECT_TRUE(d.Visible());
}

TEST(MouseDriver, PressAndReleaseCountersKeepTheLastPositionAndClearOnRead) {
    MouseDriver d;
    d.DeviceMove(10, 20);
    d.DeviceButton(kLeftButton, true);
    d.DeviceButton(kLeftButton, true);  // no change of state, not counted
    d.DeviceMove(30, 40);
    d.DeviceButton(kLeftButton, false);
    d.DeviceButton(kLeftButton, true);
    EXPECT_TRUE(d.CountsWaiting());

    MouseRegisters press = Call(d, 5, kLeftButton);
    // Two presses are counted, at 10,20 and at 30,40; the repeated "down" between them is no third
    // one. The position is that of the later press.
    EXPECT_EQ(press.bx, 2);
    EXPECT_EQ(press.cx, 30);
    EXPECT_EQ(press.dx, 40);
    EXPECT_EQ(press.ax, kLeftBit);
    EXPECT_EQ(Call(d, 5, kLeftButton).bx, 0) << "reading clears the counter";
    EXPECT_EQ(Call(d, 5, kLeftButton).cx, 30) << "the position of the last press stays";

    MouseRegisters release = Call(d, 6, kLeftButton);
    EXPECT_EQ(release.bx, 1);
    EXPECT_EQ(release.cx, 30);
    // Both counters have been read by now, presses with function 5 and releases with function 6,
    // so nothing waits.
    EXPECT_FALSE(d.CountsWaiting());
    EXPECT_EQ(Call(d, 5, kRightButton).bx, 0);

    d.DeviceButton(kRightButton, true);
    EXPECT_EQ(Call(d, 3).bx, kLeftBit | kRightBit);
    EXPECT_EQ(Call(d, 5, 7).bx, 0) << "an unknown button counts nothing";
}

TEST(MouseDriver, RangesSwapClampAndMoveThePointerInside) {
    MouseDriver d;
    d.DeviceMove(600, 300);
    Call(d, 7, 0, 200, 100);  // given the other way round
    Call(d, 8, 0, 50, 80);
    EXPECT_EQ(d.MinX(), 100);
    EXPECT_EQ(d.MaxX(), 200);
    // The new ranges pull the pointer in at once, without a move: x from 600 to 200, y from 300 to
    // 80.
    EXPECT_EQ(d.X(), 200);
    EXPECT_EQ(d.Y(), 80);
    d.DeviceMove(-5, 1000);
    MouseRegisters r = Call(d, 3);
    EXPECT_EQ(r.cx, 100);
    EXPECT_EQ(r.dx, 80);
    Call(d, 4, 0, 150, 10);
    EXPECT_EQ(d.X(), 150);
    // A move by the program is clamped like one by the device: y 10 is raised to the lower limit
    // 50.
    EXPECT_EQ(d.Y(), 50);
}

TEST(MouseDriver, PageAndUnknownFunctions) {
    MouseDriver d;
    Call(d, 29, 1);
    EXPECT_EQ(d.Page(), 1);
    MouseRegisters r = Call(d, 42, 1, 2, 3);
    EXPECT_EQ(r.ax, 42);
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(r.cx, 2);
    EXPECT_EQ(r.dx, 3);
}

TEST(MouseDriver, ProgramMovesAndPositionReadsAreCounted) {
    MouseDriver d;
    const auto moves = d.ProgramMoves();
    d.DeviceMove(1, 1);
    EXPECT_EQ(d.ProgramMoves(), moves) << "the device's own moves are not the program's";
    Call(d, 4, 0, 9, 9);
    Call(d, 0);
    // Function 4 and the reset, which centres the pointer, count as one move each.
    EXPECT_EQ(d.ProgramMoves(), moves + 2);
    const auto reads = d.PositionReads();
    Call(d, 3);
    EXPECT_EQ(d.PositionReads(), reads + 1);
}

}  // namespace
}  // namespace input
