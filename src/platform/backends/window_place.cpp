/*
 * Chooses a new window's rectangle and converts it to and from one line of text. PlaceWindow first
 * looks for the display under the saved window's centre, then settles the size, and only then the
 * position, because the position depends on the final size. SizeForScale takes its fallback size
 * from FitScreen.
 */
#include "platform/backends/window_place.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "platform/backends/window_layout.h"
#include "platform/graphics/screen.h"

namespace backends {

namespace {

// X11 and most desktops keep coordinates in 16 bits.
constexpr int kMaxCoordinate = 32767;

// The right and bottom edges are outside, so a point on the border of two adjoining areas belongs
// to one of them.
bool Holds(const WindowRect& area, int x, int y) {
    return x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
}

// Moves `at` so that [at, at + size) lies in [from, from + room) when it fits, else to from.
int Inside(int at, int size, int from, int room) {
    // Also keeps the clamp's bounds in order: with size above room, the upper one would fall below
    // the lower.
    if (size >= room) return from;
    return std::clamp(at, from, from + room - size);
}

}  // namespace

WindowRect SizeForScale(int scale, const WindowRect& area) {
    WindowRect r;
    // Scale 3 in 1366 x 768: 1920 is too wide, 1280 x 700 fits, so the result is scale 2.
    for (int s = std::max(scale, 1); s >= 1; --s) {
        if (gfx::kScreenWidth * s <= area.w && gfx::kScreenHeight * s <= area.h) {
            r.w = gfx::kScreenWidth * s;
            r.h = gfx::kScreenHeight * s;
            return r;
        }
    }
    // Reached when not even scale 1 fits: an area of 600 x 400 gives 600 x 328.
    const ScreenPlacement fit = FitScreen(area.w, area.h);
    r.w = fit.w;
    r.h = fit.h;
    return r;
}

WindowRect PlaceWindow(int scale, bool scaleGiven, const std::optional<WindowRect>& saved,
                       const std::vector<WindowRect>& areas) {
    if (areas.empty())
        return {0, 0, gfx::kScreenWidth * std::max(scale, 1),
                gfx::kScreenHeight * std::max(scale, 1)};
    const WindowRect* area = nullptr;
    if (saved) {
        const int cx = saved->x + saved->w / 2;
        const int cy = saved->y + saved->h / 2;
        for (const WindowRect& a : areas)
            if (Holds(a, cx, cy)) {
                area = &a;
                break;
            }
    }
    if (!area) {
        const WindowRect& primary = areas.front();
        WindowRect r = SizeForScale(scale, primary);
        r.x = primary.x + (primary.w - r.w) / 2;
        r.y = primary.y + (primary.h - r.h) / 2;
        return r;
    }
    WindowRect r = scaleGiven ? SizeForScale(scale, *area) : *saved;
    // The area is applied last, so it wins over the minimum: a saved width of 100 becomes 320,
    // then 300 on an area 300 wide.
    r.w = std::min(std::max(r.w, kMinWindowWidth), area->w);
    r.h = std::min(std::max(r.h, kMinWindowHeight), area->h);
    // A window 640 wide saved at x = 1800 on an area from 0 to 1920 moves to 1280.
    r.x = Inside(saved->x, r.w, area->x, area->w);
    r.y = Inside(saved->y, r.h, area->y, area->h);
    return r;
}

std::string FormatWindowState(const WindowRect& r) {
    return std::to_string(r.x) + ' ' + std::to_string(r.y) + ' ' + std::to_string(r.w) + ' ' +
           std::to_string(r.h) + '\n';
}

std::optional<WindowRect> ParseWindowState(std::string_view text) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    int values[4];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (p == end || *p != ' ') return std::nullopt;
            ++p;
        }
        // from_chars skips no spaces and takes no plus sign, so a doubled space fails here; a
        // number too large for int sets ec.
        const auto [next, ec] = std::from_chars(p, end, values[i]);
        if (ec != std::errc{} || next == p) return std::nullopt;
        p = next;
    }
    if (p != end) return std::nullopt;
    const WindowRect r{values[0], values[1], values[2], values[3]};
    if (r.w < 1 || r.h < 1 || r.w > kMaxCoordinate || r.h > kMaxCoordinate ||
        std::abs(r.x) > kMaxCoordinate || std::abs(r.y) > kMaxCoordinate)
        return std::nullopt;
    return r;
}

}  // namespace backends
