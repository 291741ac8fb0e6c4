#pragma once
// Where a new window goes on the desktop and how large it is: never larger than the usable
// area of a display (the desktop without its panels), always wholly inside one, and where
// the user last left it when that is still on a display. Also the text of the state file
// that remembers it. Knows nothing of SDL.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backends {

struct WindowRect {
    int x = 0, y = 0;  // top-left corner, desktop coordinates
    int w = 0, h = 0;

    bool operator==(const WindowRect&) const = default;
};

// The smallest window the user can make (half the screen's size each way).
inline constexpr int kMinWindowWidth = 320;
inline constexpr int kMinWindowHeight = 175;

// The window size for `scale` (the screen's 640 x 350 times scale) in `area`: that size
// when it fits, else the largest whole multiple that fits, else the largest size of the
// screen's shape that fits. Only w and h are set.
WindowRect SizeForScale(int scale, const WindowRect& area);

// The rectangle of a new window. `areas` holds the usable area of every display, the
// primary one first (none: the desktop is taken as 640 x 350 times scale). Without `saved`,
// or when the centre of `saved` lies on no display, the window gets SizeForScale on the
// primary display, centred in its area. Otherwise it goes on the display under that
// centre, with the saved size (the scale's size instead when `scaleGiven`), made no larger
// than the area and no smaller than the minimum, and moved only as far as it takes to be
// wholly inside the area.
WindowRect PlaceWindow(int scale, bool scaleGiven, const std::optional<WindowRect>& saved,
                       const std::vector<WindowRect>& areas);

// The state file's text: one line "X Y WIDTH HEIGHT".
std::string FormatWindowState(const WindowRect& r);
// Reads that text back; nothing for anything else (garbage, a size out of range, more than
// one line), so a damaged file only loses the remembered place.
std::optional<WindowRect> ParseWindowState(std::string_view text);

}  // namespace backends
