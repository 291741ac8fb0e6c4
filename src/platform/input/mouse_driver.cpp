/*
 * Holds the state of the pointer and buttons between a device side that changes it and a program
 * side that polls it. Button changes collect in separate press and release counters, each with its
 * last position, so a click that starts and ends between two polls is still reported. Reading a
 * counter clears its count. Every new position or range passes through `Clamp`, which keeps the
 * pointer inside the current limits.
 */
#include "platform/input/mouse_driver.h"

#include <algorithm>
#include <utility>

#include "platform/graphics/screen.h"

namespace input {

namespace {
constexpr int kMaxCount = 32767;  // a 16-bit register holds the count
}

MouseDriver::MouseDriver() {
    // The field initialisers leave all limits at 0, so the reset supplies the usable range. It
    // also counts as a program move, so `ProgramMoves` starts at 1.
    Reset();
}

void MouseDriver::Call(MouseRegisters& r) {
    switch (r.ax) {
        case 0:
            r.bx = static_cast<std::int16_t>(Reset());
            r.ax = -1;
            break;
        case 1:
            Show();
            break;
        case 2:
            Hide();
            break;
        case 3: {
            int x, y, b;
            GetState(x, y, b);
            r.bx = static_cast<std::int16_t>(b);
            r.cx = static_cast<std::int16_t>(x);
            r.dx = static_cast<std::int16_t>(y);
            break;
        }
        case 4:
            SetPosition(r.cx, r.dx);
            break;
        case 5:
        case 6: {
            // AX chooses the counter here, before the next line overwrites it with the button
            // bits.
            ButtonInfo info = r.ax == 5 ? PressInfo(r.bx) : ReleaseInfo(r.bx);
            r.ax = static_cast<std::int16_t>(info.buttons);
            r.bx = static_cast<std::int16_t>(info.count);
            r.cx = static_cast<std::int16_t>(info.x);
            r.dx = static_cast<std::int16_t>(info.y);
            break;
        }
        case 7:
            SetHorizontalRange(r.cx, r.dx);
            break;
        case 8:
            SetVerticalRange(r.cx, r.dx);
            break;
        case 29:
            SetPage(r.bx);
            break;
        default:
            break;
    }
}

int MouseDriver::Reset() {
    level_ = -1;
    minX_ = 0;
    maxX_ = gfx::kScreenWidth - 1;
    minY_ = 0;
    maxY_ = gfx::kScreenHeight - 1;
    x_ = gfx::kScreenWidth / 2;
    y_ = gfx::kScreenHeight / 2;
    page_ = 0;
    // `buttons_` is left alone, so a button held across a reset later counts a release without a
    // counted press.
    for (int b = 0; b < kButtonCount; ++b) {
        presses_[b] = Counter{};
        releases_[b] = Counter{};
    }
    ++programMoves_;
    return kButtonCount;
}

void MouseDriver::Show() {
    // Surplus shows are not saved up: at level 0 a further show changes nothing, and one hide then
    // still gives -1.
    if (level_ < 0) ++level_;
}

void MouseDriver::Hide() {
    if (level_ > -32768) --level_;
}

void MouseDriver::GetState(int& x, int& y, int& buttons) {
    ++positionReads_;
    x = x_;
    y = y_;
    buttons = buttons_;
}

void MouseDriver::SetPosition(int x, int y) {
    x_ = x;
    y_ = y;
    Clamp();
    ++programMoves_;
}

ButtonInfo MouseDriver::Take(Counter& c) {
    ButtonInfo info{c.count, c.x, c.y, buttons_};
    // Only the count is cleared; the position stays, so a later call with count 0 still reports
    // where the last event happened.
    c.count = 0;
    return info;
}

ButtonInfo MouseDriver::PressInfo(int button) {
    if (button < 0 || button >= kButtonCount) return ButtonInfo{0, 0, 0, buttons_};
    return Take(presses_[button]);
}

ButtonInfo MouseDriver::ReleaseInfo(int button) {
    if (button < 0 || button >= kButtonCount) return ButtonInfo{0, 0, 0, buttons_};
    return Take(releases_[button]);
}

void MouseDriver::SetHorizontalRange(int min, int max) {
    // `std::clamp` requires the lower bound not to exceed the upper, so the order is fixed before
    // storing.
    if (min > max) std::swap(min, max);
    minX_ = min;
    maxX_ = max;
    Clamp();
}

void MouseDriver::SetVerticalRange(int min, int max) {
    if (min > max) std::swap(min, max);
    minY_ = min;
    maxY_ = max;
    Clamp();
}

void MouseDriver::SetPage(int page) {
    page_ = page;
}

// Unlike `SetPosition`, this leaves `programMoves_` unchanged, so a back-end is not told to move
// the real pointer in answer to its own report.
void MouseDriver::DeviceMove(int x, int y) {
    x_ = x;
    y_ = y;
    Clamp();
}

void MouseDriver::DeviceButton(int button, bool down) {
    if (button < 0 || button >= kButtonCount) return;
    const int bit = 1 << button;
    // Besides ignoring repeats, this guarantees that the XOR below sets the bit on a press and
    // clears it on a release.
    if (((buttons_ & bit) != 0) == down) return;
    Counter& c = down ? presses_[button] : releases_[button];
    // At the cap the count stops, but the position still updates. One more would turn into -32768
    // in BX, and `ButtonPressed` would see no press.
    if (c.count < kMaxCount) ++c.count;
    c.x = x_;
    c.y = y_;
    buttons_ ^= bit;
}

bool MouseDriver::CountsWaiting() const {
    for (int b = 0; b < kButtonCount; ++b)
        if (presses_[b].count > 0 || releases_[b].count > 0) return true;
    return false;
}

void MouseDriver::Clamp() {
    x_ = std::clamp(x_, minX_, maxX_);
    y_ = std::clamp(y_, minY_, maxY_);
}

}  // namespace input
