#pragma once
// Clipping helpers of the drawing operations (internal to the graphics layer).

#include <algorithm>

#include "platform/graphics/screen.h"

namespace gfx {

// Coordinates are clamped to +-kCoordinateLimit first, so that products of two
// coordinates stay far inside 64 bits.
inline constexpr int kCoordinateLimit = 1 << 24;

inline int ClampCoordinate(int v) {
    return std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
}

inline bool OnScreen(int x, int y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// An inclusive rectangle; empty when x1 > x2 or y1 > y2.
struct ClipRect {
    int x1, y1, x2, y2;
    bool Empty() const { return x1 > x2 || y1 > y2; }
};

// The part on the screen of the rectangle with corners (x1, y1) and (x2, y2), in either
// order.
inline ClipRect ClipToScreen(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    return ClipRect{std::max(x1, 0), std::max(y1, 0), std::min(x2, kScreenWidth - 1),
                    std::min(y2, kScreenHeight - 1)};
}

}  // namespace gfx
