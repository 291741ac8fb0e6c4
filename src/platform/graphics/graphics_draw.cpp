// Graphics: pixels, bars and lines.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/graphics/clip.h"
#include "platform/graphics/graphics.h"

namespace gfx {

namespace {

// Rows of the close-dot pattern, bit 7 = x % 8 == 0.
constexpr std::uint8_t kCloseDot[8] = {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00};

// a / b rounded towards minus infinity, for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // C++ division truncates towards zero, so a negative inexact quotient is one too high: -4 / 8
    // gives 0, and the step down makes it -1.
    if (a % b != 0 && a < 0) --q;
    return q;
}

}  // namespace

void Graphics::ClearDevice() {
    if (!Drawing()) return;
    screen_.pages[screen_.activePage].fill(0);
    cpX_ = 0;
    cpY_ = 0;
    screen_.Touch();
}

void Graphics::PutPixel(int x, int y, int colour) {
    // The mode is tested first, so outside graphics mode even an off-screen point records an
    // error, while in graphics mode it is silently ignored.
    if (!Drawing() || !OnScreen(x, y)) return;
    Active()[y * kScreenWidth + x] = static_cast<std::uint8_t>(colour & 15);
    screen_.Touch();
}

int Graphics::GetPixel(int x, int y) const {
    if (!OnScreen(x, y)) return 0;
    return screen_.Pixels(screen_.activePage)[y * kScreenWidth + x];
}

// Callers pass a clipped, non-empty rectangle, because nothing here checks bounds, and they call
// Touch() themselves.
void Graphics::FillClipped(int x1, int y1, int x2, int y2) {
    const std::size_t width = static_cast<std::size_t>(x2 - x1 + 1);
    if (fillStyle_ != kCloseDotFill) {
        const std::uint8_t colour = fillStyle_ == kSolidFill ? fillColour_ : 0;
        for (int y = y1; y <= y2; ++y)
            std::memset(Active() + y * kScreenWidth + x1, colour, width);
        return;
    }
    // The pattern's rows as whole screen lines, copied from.
    std::array<std::array<std::uint8_t, kScreenWidth>, 8> lines;
    for (int r = 0; r < 8; ++r)
        for (int x = 0; x < kScreenWidth; ++x)
            lines[r][x] = (kCloseDot[r] >> (7 - (x & 7))) & 1 ? fillColour_ : 0;
    // Source and destination both start at x1, which keeps the dots anchored to the screen, so the
    // patterns of adjoining bars meet without a seam.
    for (int y = y1; y <= y2; ++y)
        std::memcpy(Active() + y * kScreenWidth + x1, lines[y & 7].data() + x1, width);
}

void Graphics::SolidRect(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    const ClipRect r = ClipToScreen(x1, y1, x2, y2);
    if (r.Empty()) return;
    for (int y = r.y1; y <= r.y2; ++y)
        std::memset(Active() + y * kScreenWidth + r.x1, colour,
                    static_cast<std::size_t>(r.x2 - r.x1 + 1));
    screen_.Touch();
}

void Graphics::Bar(int x1, int y1, int x2, int y2) {
    if (!Drawing()) return;
    const ClipRect r = ClipToScreen(x1, y1, x2, y2);
    if (r.Empty()) return;
    FillClipped(r.x1, r.y1, r.x2, r.y2);
    screen_.Touch();
}

void Graphics::Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
    if (!Drawing()) return;
    if (depth != 0 || top) return Fail(kGrError);
    Bar(x1, y1, x2, y2);
    // Clamping comes before the widening below, since x1 - h or x2 + h could overflow at the ends
    // of the int range. The corners are then ordered so that h always pushes outwards.
    x1 = ClampCoordinate(x1);
    y1 = ClampCoordinate(y1);
    x2 = ClampCoordinate(x2);
    y2 = ClampCoordinate(y2);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int h = thickness_ / 2;                        // 0 or 1
    // Each edge is a rectangle 2h + 1 pixels thick that also runs h past both corners, so the four
    // overlap and close the frame. With h = 1 and a corner at (10, 10), the top edge covers rows 9
    // to 11 starting at column 9.
    SolidRect(x1 - h, y1 - h, x2 + h, y1 + h, colour_);  // top
    SolidRect(x1 - h, y2 - h, x2 + h, y2 + h, colour_);  // bottom
    SolidRect(x1 - h, y1 - h, x1 + h, y2 + h, colour_);  // left
    SolidRect(x2 - h, y1 - h, x2 + h, y2 + h, colour_);  // right
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
    std::int64_t ax = ClampCoordinate(x1), ay = ClampCoordinate(y1);
    std::int64_t bx = ClampCoordinate(x2), by = ClampCoordinate(y2);
    const int h = thickness_ / 2;
    const std::int64_t dx = bx - ax, dy = by - ay;
    bool wrote = false;
    // Equal distances take this branch, and so does a single point, where both are 0. The other
    // branch therefore always has a non-zero ddy to divide by.
    if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) {
        // One pixel per column, widened vertically.
        if (ax > bx) std::swap(ax, bx), std::swap(ay, by);
        // The swap made ddx non-negative, as FloorDiv needs a positive divisor, and gives both
        // drawing directions the same pixels.
        const std::int64_t ddx = bx - ax, ddy = by - ay;
        // Only the loop range is cut to the screen; the formula still counts from the real end
        // point, so clipping does not shift the line.
        const std::int64_t from = std::max<std::int64_t>(ax, 0);
        const std::int64_t to = std::min<std::int64_t>(bx, kScreenWidth - 1);
        // Adding ddx before dividing by 2 * ddx rounds to the nearest row, halves upwards in
        // value. From (0, 0) to (2, 1), column 1 gives (0 + 2 + 2) / 4 = 1. A single point has ddx
        // 0 and takes its own row.
        for (std::int64_t x = from; x <= to; ++x) {
            const std::int64_t y =
                ddx == 0 ? ay : FloorDiv(2 * ay * ddx + 2 * (x - ax) * ddy + ddx, 2 * ddx);
            // Clipping after widening lets a thick line centred on row -1 still mark row 0.
            for (std::int64_t yy = std::max<std::int64_t>(y - h, 0);
                 yy <= std::min<std::int64_t>(y + h, kScreenHeight - 1); ++yy) {
                Active()[yy * kScreenWidth + x] = colour_;
                wrote = true;
            }
        }
    } else {
        // One pixel per row, widened horizontally.
        if (ay > by) std::swap(ax, bx), std::swap(ay, by);
        const std::int64_t ddx = bx - ax, ddy = by - ay;
        const std::int64_t from = std::max<std::int64_t>(ay, 0);
        const std::int64_t to = std::min<std::int64_t>(by, kScreenHeight - 1);
        for (std::int64_t y = from; y <= to; ++y) {
            // Same rounding with the axes exchanged: from (0, 0) to (1, 2), row 1 gives (0 + 2 +
            // 2) / 4 = 1.
            const std::int64_t x = FloorDiv(2 * ax * ddy + 2 * (y - ay) * ddx + ddy, 2 * ddy);
            for (std::int64_t xx = std::max<std::int64_t>(x - h, 0);
                 xx <= std::min<std::int64_t>(x + h, kScreenWidth - 1); ++xx) {
                Active()[y * kScreenWidth + xx] = colour_;
                wrote = true;
            }
        }
    }
    if (wrote) screen_.Touch();
}

void Graphics::Line(int x1, int y1, int x2, int y2) {
    if (!Drawing()) return;
    DrawLine(x1, y1, x2, y2);
}

void Graphics::MoveTo(int x, int y) {
    cpX_ = x;
    cpY_ = y;
}

void Graphics::LineTo(int x, int y) {
    if (!Drawing()) return;
    DrawLine(cpX_, cpY_, x, y);
    // The position is stored as given, even off the screen, and moves on when no pixel was drawn.
    cpX_ = x;
    cpY_ = y;
}

}  // namespace gfx
