/*
 * Keeps the cells and a 1-based cursor that stays on the screen: GotoXY refuses positions outside
 * it, and NewLine scrolls on the last row instead of going below it. Write relies on this when it
 * indexes the cells.
 */
#include "platform/terminal/text_screen.h"

#include <algorithm>

namespace terminal {

TextScreen::TextScreen() {
    Clear();
}

void TextScreen::Clear() {
    for (auto& row : cells_)
        row.fill(' ');
    x_ = 1;
    y_ = 1;
}

bool TextScreen::GotoXY(int x, int y) {
    if (x < 1 || x > kColumns || y < 1 || y > kRows) return false;
    x_ = x;
    y_ = y;
    return true;
}

int TextScreen::ScrollUp() {
    std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
    cells_.back().fill(' ');
    return 1;
}

int TextScreen::Write(std::string_view text) {
    int scrolled = 0;
    for (char c : text) {
        cells_[y_ - 1][x_ - 1] = static_cast<std::uint8_t>(c);
        // Wrapping is immediate: a character in column 80 of row 25 scrolls the screen at once and
        // leaves the cursor at column 1.
        if (++x_ > kColumns) scrolled += NewLine();
    }
    return scrolled;
}

int TextScreen::NewLine() {
    x_ = 1;
    if (y_ < kRows) {
        ++y_;
        return 0;
    }
    return ScrollUp();
}

std::uint8_t TextScreen::At(int x, int y) const {
    return cells_[y - 1][x - 1];
}

std::string TextScreen::Row(int y) const {
    const auto& row = cells_[y - 1];
    return std::string(row.begin(), row.end());
}

std::string TextScreen::TrimmedRow(int y) const {
    std::string row = Row(y);
    // For a blank row the search gives npos, and npos + 1 is 0, so the whole row goes.
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

std::string TextScreen::Text() const {
    std::string all;
    int last = 0;
    for (int y = 1; y <= kRows; ++y)
        if (!TrimmedRow(y).empty()) last = y;
    for (int y = 1; y <= last; ++y)
        all += TrimmedRow(y) + "\n";
    return all;
}

}  // namespace terminal
