#pragma once
// The mouse driver of the DOS machine (software interrupt 33h, functions 0-8 and 29), as a
// plain object. The program side calls the functions by number through a register block,
// or by the typed methods below; the back-end side feeds it what the pointing device did.
// It has no idea of windows: positions are screen pixels of the 640 x 350 mode.

#include <cstdint>

namespace input {

// Button numbers as function 5 and 6 take them in BX, and the bits of the button state.
inline constexpr int kLeftButton = 0;
inline constexpr int kRightButton = 1;
inline constexpr int kButtonCount = 2;
inline constexpr int kLeftBit = 1;
inline constexpr int kRightBit = 2;

// The registers of one driver call: function number in AX, arguments and results in AX,
// BX, CX, DX as the driver defines them.
struct MouseRegisters {
    std::int16_t ax = 0;
    std::int16_t bx = 0;
    std::int16_t cx = 0;
    std::int16_t dx = 0;
};

// The answer of function 5 or 6.
struct ButtonInfo {
    int count = 0;  // presses (releases) since the last call for this button
    int x = 0;      // position of the last press (release) ever counted since the reset
    int y = 0;
    int buttons = 0;  // current button bits
};

class MouseDriver {
  public:
    MouseDriver();

    // --- Program side ---------------------------------------------------------------

    // One driver call: the function in AX (0-8 or 29). Unknown functions leave the
    // registers as they are.
    void Call(MouseRegisters& r);

    // Function 0: pointer hidden (level -1), centred, full-screen limits, page 0,
    // counters cleared; the buttons keep their physical state. Returns the number of
    // buttons (AX = -1 and BX = 2 through `Call`).
    int Reset();
    // Function 1: raises the visibility level by one, up to 0 (visible).
    void Show();
    // Function 2: lowers the visibility level by one; each needs a matching show.
    void Hide();
    // Function 3: current position and button bits. Counted by `PositionReads`.
    void GetState(int& x, int& y, int& buttons);
    // Function 4: moves the pointer, kept inside the limits.
    void SetPosition(int x, int y);
    // Function 5 / 6 for button 0 (left) or 1 (right): the counter is cleared. Another
    // button number answers a zero count and the current bits.
    ButtonInfo PressInfo(int button);
    ButtonInfo ReleaseInfo(int button);
    // Functions 7 / 8: the pointer range min..max (swapped when given the other way
    // round); the pointer is moved inside at once.
    void SetHorizontalRange(int min, int max);
    void SetVerticalRange(int min, int max);
    // Function 29: the display page the pointer is drawn on.
    void SetPage(int page);

    // --- Back-end side --------------------------------------------------------------

    // The device moved the pointer to (x, y), screen pixels; kept inside the limits.
    void DeviceMove(int x, int y);
    // A button went down or up at the current position. Repeating the state it already
    // has counts nothing.
    void DeviceButton(int button, bool down);

    // --- What the presenter and the back-ends look at -------------------------------

    bool Visible() const { return level_ >= 0; }
    int Level() const { return level_; }
    int X() const { return x_; }
    int Y() const { return y_; }
    int Page() const { return page_; }
    int Buttons() const { return buttons_; }
    int MinX() const { return minX_; }
    int MaxX() const { return maxX_; }
    int MinY() const { return minY_; }
    int MaxY() const { return maxY_; }
    // True while a press or release counter of any button waits to be read.
    bool CountsWaiting() const;
    // How often the program asked for the position (function 3).
    std::uint64_t PositionReads() const { return positionReads_; }
    // Bumped whenever the program itself placed the pointer (functions 0 and 4), so a
    // back-end with a real pointer knows when to move it there too.
    std::uint64_t ProgramMoves() const { return programMoves_; }

  private:
    struct Counter {
        int count = 0;
        int x = 0;
        int y = 0;
    };
    void Clamp();
    ButtonInfo Take(Counter& c);

    int level_ = -1;
    int x_ = 0, y_ = 0;
    int minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
    int page_ = 0;
    int buttons_ = 0;
    Counter presses_[kButtonCount];
    Counter releases_[kButtonCount];
    std::uint64_t positionReads_ = 0;
    std::uint64_t programMoves_ = 0;
};

}  // namespace input
