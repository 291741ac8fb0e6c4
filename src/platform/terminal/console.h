#pragma once
// The text screen and keyboard of a DOS text-mode program: the 80 x 25 character screen
// with its cursor, and keys read one by one without echo. Texts are code page 437 bytes;
// every byte written is shown as its glyph of that code page, so a control byte in a
// file name or a help line never reaches the host terminal as a control.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/input/dos_keys.h"

namespace terminal {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

// Keys are the codes of platform/input/dos_keys.h in the console's encoding: an ordinary key
// by its code page 437 code, an extended key as input::ExtendedKey(scan code).

class Console {
  public:
    virtual ~Console() = default;

    // Blanks the whole screen and puts the cursor at column 1, row 1.
    virtual void ClearScreen() = 0;
    // Puts the cursor at column x (1..80), row y (1..25); a position off the screen is
    // ignored, as DOS ignored it.
    virtual void GotoXY(int x, int y) = 0;
    // The cursor's column (1..80) and row (1..25).
    virtual int WhereX() const = 0;
    virtual int WhereY() const = 0;
    // Writes the bytes at the cursor, each as its glyph. After column 80 the cursor goes to
    // column 1 of the next row; going past row 25 scrolls the screen up by one row (the top
    // row is lost, the new bottom row is blank).
    virtual void Write(std::string_view text) = 0;
    // A line end: the cursor to column 1 of the next row, scrolling at row 25.
    virtual void NewLine() = 0;
    // Makes everything written so far visible (the screen may buffer); called before
    // waiting for anything outside the program.
    virtual void Flush() = 0;
    // Waits for the next key (see the codes above) and returns it without echo; keys typed
    // ahead wait in order. Throws dos::IoError (disk read error, file "CON") when no key can
    // come any more: the input ended or the terminal was closed.
    virtual int ReadKey() = 0;
};

// A line typed as DOS read it: each accepted character echoed at the cursor, Backspace
// taking back the last one, Enter ending the line with a line end on the screen. Keys
// that make no character (extended keys, controls other than Backspace and Enter) are
// ignored, and so is every character beyond maxLength.
std::string ReadLine(Console& console, std::size_t maxLength);

}  // namespace terminal
