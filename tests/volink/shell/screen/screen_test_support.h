#pragma once
// The started screen and pixel regions of a page for the screen tests.

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string_view>

#include "platform/graphics/screen.h"
#include "support/screen_rig.h"
#include "volink/shell/screen_layout.h"

namespace shell::screentest {

// Graphics started and both strips drawn, as at start-up, with no message written.
inline void StartScreen(testsupport::ScreenRig& rig) {
    std::ostringstream out;
    ASSERT_TRUE(RegisterDriver(rig.ctx, out));
    ASSERT_TRUE(InitGraphics(rig.ctx, out));
    EXPECT_EQ(out.str(), "");
    DrawPanels(rig.ctx);
}

// Inclusive rectangle.
struct Box {
    int x0, y0, x1, y1;
};

inline int At(const gfx::Page& page, int x, int y) {
    return page[y * gfx::kScreenWidth + x];
}

inline int CountColour(const gfx::Page& page, Box b, int colour) {
    int n = 0;
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x)
            n += At(page, x, y) == colour;
    return n;
}

// True when every pixel of the box has one of the colours.
inline bool OnlyColours(const gfx::Page& page, Box b, std::initializer_list<int> colours) {
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            bool ok = false;
            for (int c : colours)
                ok = ok || At(page, x, y) == c;
            if (!ok) return false;
        }
    return true;
}

// True when the two pages agree inside the box.
inline bool SameIn(const gfx::Page& a, const gfx::Page& b, Box box) {
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x)
            if (At(a, x, y) != At(b, x, y)) return false;
    return true;
}

// The 8-pixel cells of a size-1 text centred on (cx, cy).
inline Box CentredText(int cx, int cy, std::string_view text) {
    const int half = 4 * static_cast<int>(text.size());
    return {cx - half, cy - 4, cx + half - 1, cy + 3};
}

// The cells of label line 1 or 2 of the button in column c, row r.
inline Box LabelCells(int c, int r, int line, std::string_view label) {
    return CentredText(39 + 72 * c, (line == 1 ? 26 : 36) + 43 * r, label);
}

}  // namespace shell::screentest
