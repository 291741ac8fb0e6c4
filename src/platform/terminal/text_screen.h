#pragma once
// The 80 x 25 character screen as memory: the cells and the cursor, with the DOS rules for
// wrapping and scrolling. The terminal back-ends keep one to know what the screen shows;
// tests read it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal/console.h"

namespace terminal {

class TextScreen {
  public:
    TextScreen();

    void Clear();
    // False (nothing changes) for a position off the screen.
    bool GotoXY(int x, int y);
    int X() const { return x_; }
    int Y() const { return y_; }
    // Each returns how many times the screen scrolled up, so a renderer knows whether the
    // rows it showed have moved.
    int Write(std::string_view text);
    int NewLine();

    // The byte at column x, row y (1-based); a blank where nothing was written.
    std::uint8_t At(int x, int y) const;
    // Row y (1-based) as 80 bytes.
    std::string Row(int y) const;
    // Row y without its trailing blanks.
    std::string TrimmedRow(int y) const;
    // All rows, trimmed, each followed by "\n"; trailing empty rows left out.
    std::string Text() const;

  private:
    int ScrollUp();

    std::array<std::array<std::uint8_t, kColumns>, kRows> cells_;
    int x_ = 1;
    int y_ = 1;
};

}  // namespace terminal
