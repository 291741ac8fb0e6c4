#pragma once
// What a presenter shows: the visual page in true colour with our pointer drawn over it.
// Shared by the window back-end and its benchmark; knows nothing of windows.

#include <cstdint>

#include "platform/graphics/screen.h"
#include "platform/input/mouse_driver.h"

namespace backends {

// The pointer as the presenter sees it. Equal states give equal frames.
struct PointerState {
    bool shown = false;  // visible and on the visual page
    int x = 0;
    int y = 0;

    bool operator==(const PointerState&) const = default;
};

// The pointer to draw over the screen now: shown when the driver's level is visible and
// its page is the visual page.
PointerState PointerOf(const input::MouseDriver& driver, const gfx::Screen& screen);

// Size of the pointer image; its hot spot is its top-left pixel.
inline constexpr int kPointerWidth = 12;
inline constexpr int kPointerHeight = 17;

// Writes the visual page as colour numbers (640 x 350 bytes, rows in order) into `out`
// with the pointer over it in black (0) and white (15), clipped at the screen's edges.
void ComposeIndexed(const gfx::Screen& screen, const PointerState& pointer, std::uint8_t* out);

// Writes the visual page as 0xFFRRGGBB pixels into `out` (rows `pitch` pixels apart, at
// least 640 x 350 of them) and the pointer over it, clipped at the screen's edges.
void ComposeFrame(const gfx::Screen& screen, const PointerState& pointer, std::uint32_t* out,
                  int pitch);

}  // namespace backends
