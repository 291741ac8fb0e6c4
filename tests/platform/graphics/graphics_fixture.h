#pragma once
// A started graphics mode over a fresh screen, and pixel queries for the tests.

#include <gtest/gtest.h>

#include <memory>

#include "platform/graphics/graphics.h"

namespace gfx::testing {

struct Bounds {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // inclusive; x2 < x1 when no pixel matched
    long count = 0;                        // matching pixels
    bool operator==(const Bounds&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    return os << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ") count "
              << b.count;
}

// The bounding box and number of the pixels of `page` that have `colour`.
inline Bounds BoundsOf(const Screen& s, int page, int colour) {
    Bounds b{kScreenWidth, kScreenHeight, -1, -1, 0};
    const std::uint8_t* p = s.Pixels(page);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (p[y * kScreenWidth + x] == colour) {
                b.x1 = std::min(b.x1, x);
                b.y1 = std::min(b.y1, y);
                b.x2 = std::max(b.x2, x);
                b.y2 = std::max(b.y2, y);
                ++b.count;
            }
    if (b.count == 0) return Bounds{};
    return b;
}

// A solid rectangle of `colour` as BoundsOf reports it.
inline Bounds Solid(int x1, int y1, int x2, int y2) {
    return Bounds{x1, y1, x2, y2, static_cast<long>(x2 - x1 + 1) * (y2 - y1 + 1)};
}

class GraphicsTest : public ::testing::Test {
  protected:
    GraphicsTest() {
        int driver = kDetect, mode = 0;
        g.InitGraph(driver, mode, "");
    }

    int At(int x, int y, int page = 0) const { return screen->Pixels(page)[y * kScreenWidth + x]; }
    Bounds Of(int colour, int page = 0) const { return BoundsOf(*screen, page, colour); }
    // Fills the active page with `colour` through the layer itself.
    void Paint(int colour) {
        g.SetFillStyle(kSolidFill, colour);
        g.Bar(0, 0, 639, 349);
    }

    std::unique_ptr<Screen> screen = std::make_unique<Screen>();
    Graphics g{*screen};
};

}  // namespace gfx::testing
