#pragma once
// The test card of the demonstration program: every drawing operation, on both pages,
// and the status line that shows what the program last saw.

#include <string>

#include "platform/graphics/graphics.h"

namespace gfxdemo {

// The strip at the bottom of each page where the status is written.
inline constexpr int kStatusTop = 328;
inline constexpr int kStatusBottom = 344;

// Draws the whole card on page 0 and page 1; leaves page 0 active.
void DrawTestCard(gfx::Graphics& g);

// Rewrites the status line of the active page.
void DrawStatus(gfx::Graphics& g, const std::string& text);

// A small cross where a click landed, in the given colour.
void DrawClickMark(gfx::Graphics& g, int x, int y, int colour);

}  // namespace gfxdemo
