/*
 * Fits the screen into a window and converts positions both ways. Resize stores the placement that
 * the three mappings share, so it has to run after each size change before they are used.
 */
#include "platform/backends/window_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/screen.h"

namespace backends {

ScreenPlacement FitScreen(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    ScreenPlacement p;
    p.scale = std::min(static_cast<double>(w) / gfx::kScreenWidth,
                       static_cast<double>(h) / gfx::kScreenHeight);
    // A 1000 x 700 window gives scale 1.5625, so the screen is 1000 x 547 (546.875 rounded) at y =
    // 76.
    p.w = std::max(1, static_cast<int>(std::lround(gfx::kScreenWidth * p.scale)));
    p.h = std::max(1, static_cast<int>(std::lround(gfx::kScreenHeight * p.scale)));
    p.x = (w - p.w) / 2;
    p.y = (h - p.h) / 2;
    return p;
}

void WindowLayout::Resize(int w, int h) {
    placement_ = FitScreen(w, h);
}

void WindowLayout::WindowToScreen(int wx, int wy, int& x, int& y) const {
    const ScreenPlacement& p = placement_;
    // Half a pixel is added to measure from the pixel's centre. Floor, unlike a cast, keeps
    // positions just left of the screen negative, which OnPixel needs to reject them.
    x = static_cast<int>(std::floor((wx + 0.5 - p.x) / p.scale));
    y = static_cast<int>(std::floor((wy + 0.5 - p.y) / p.scale));
    x = std::clamp(x, 0, gfx::kScreenWidth - 1);
    y = std::clamp(y, 0, gfx::kScreenHeight - 1);
}

bool WindowLayout::OnPixel(int wx, int wy, int x, int y) const {
    const ScreenPlacement& p = placement_;
    return static_cast<int>(std::floor((wx + 0.5 - p.x) / p.scale)) == x &&
           static_cast<int>(std::floor((wy + 0.5 - p.y) / p.scale)) == y;
}

void WindowLayout::ScreenToWindow(int x, int y, int& wx, int& wy) const {
    const ScreenPlacement& p = placement_;
    wx = static_cast<int>(std::floor(p.x + (x + 0.5) * p.scale));
    wy = static_cast<int>(std::floor(p.y + (y + 0.5) * p.scale));
}

}  // namespace backends
