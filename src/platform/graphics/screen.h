#pragma once
// The display memory of the 640 x 350, 16-colour, two-page graphics mode. The drawing
// operations (`Graphics`, graphics.h) write into it and keep every byte a colour 0..15
// (colours.h); the back-ends read the visual page from it to present it.

#include <array>
#include <cstdint>

namespace gfx {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kPageCount = 2;

// One byte per pixel, a colour number 0..15, row-major from the top-left corner.
using Page = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;

struct Screen {
    std::array<Page, kPageCount> pages{};
    int activePage = 0;  // receives drawing
    int visualPage = 0;  // is shown
    // Incremented by every operation that may change a page or the visual page, so a
    // presenter can tell whether a new frame is due without comparing pixels.
    std::uint64_t generation = 0;

    std::uint8_t* Pixels(int page) { return pages[page].data(); }
    const std::uint8_t* Pixels(int page) const { return pages[page].data(); }
    void Touch() { ++generation; }
};

}  // namespace gfx
