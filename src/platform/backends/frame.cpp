/*
 * Builds the picture to present from the visual page and the mouse driver's state. PointerOf
 * settles whether and where the arrow appears; ComposeIndexed then writes colour numbers, or
 * ComposeFrame 32-bit pixels through a table filled at start-up. Both write the page first and the
 * arrow last, into the caller's buffer only, so the screen's own pixels never contain the pointer.
 */
#include "platform/backends/frame.h"

#include <array>
#include <cstring>

#include "platform/graphics/colours.h"

namespace backends {

namespace {

// The pointer: an arrow, '#' black outline, 'o' white body, '.' transparent.
constexpr const char* kPointerImage[kPointerHeight] = {
    "#...........", "##..........", "#o#.........", "#oo#........", "#ooo#.......", "#oooo#......",
    "#ooooo#.....", "#oooooo#....", "#ooooooo#...", "#oooooooo#..", "#ooooo#####.", "#oo#oo#.....",
    "#o#.#oo#....", "##..#oo#....", "#....#oo#...", ".....#oo#...", "......##....",
};

constexpr std::array<std::uint32_t, 16> OpaquePalette() {
    std::array<std::uint32_t, 16> p{};
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = 0xFF000000u | gfx::kPalette[i];
    return p;
}

// A compile-time constant, so it is ready when PairTable reads it during start-up.
constexpr std::array<std::uint32_t, 16> kOpaque = OpaquePalette();

// Every pair of colours (first | second << 4) as two adjacent pixels in memory order.
std::array<std::uint64_t, 256> PairTable() {
    std::array<std::uint64_t, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        const std::uint32_t pixels[2] = {kOpaque[i & 0x0F], kOpaque[i >> 4]};
        // Copying bytes keeps the first pixel at the lower address on any byte order, which a
        // shift would not. Entry 0x4F holds colour 15, then colour 4.
        std::memcpy(&t[i], pixels, sizeof pixels);
    }
    return t;
}

const std::array<std::uint64_t, 256> kPairs = PairTable();

}  // namespace

PointerState PointerOf(const input::MouseDriver& driver, const gfx::Screen& screen) {
    PointerState p;
    p.shown = driver.Visible() && driver.Page() == screen.visualPage;
    // A hidden pointer keeps x and y at 0, so moving the mouse while it is hidden leaves the
    // states equal.
    if (p.shown) {
        p.x = driver.X();
        p.y = driver.Y();
    }
    return p;
}

void ComposeIndexed(const gfx::Screen& screen, const PointerState& pointer, std::uint8_t* out) {
    // A page number out of range falls back to page 0, so Pixels is never asked for a page that
    // does not exist.
    const int page =
        (screen.visualPage >= 0 && screen.visualPage < gfx::kPageCount) ? screen.visualPage : 0;
    std::memcpy(out, screen.Pixels(page), gfx::kScreenWidth * gfx::kScreenHeight);
    if (!pointer.shown) return;
    for (int dy = 0; dy < kPointerHeight; ++dy) {
        const int y = pointer.y + dy;
        // Clips row by row: with the pointer at y 345 only its first five rows are drawn.
        if (y < 0 || y >= gfx::kScreenHeight) continue;
        std::uint8_t* row = out + static_cast<std::ptrdiff_t>(y) * gfx::kScreenWidth;
        for (int dx = 0; dx < kPointerWidth; ++dx) {
            const int x = pointer.x + dx;
            if (x < 0 || x >= gfx::kScreenWidth) continue;
            const char c = kPointerImage[dy][dx];
            // A '.' matches neither test and leaves the page's pixel showing.
            if (c == '#') row[x] = 0;
            if (c == 'o') row[x] = 15;
        }
    }
}

void ComposeFrame(const gfx::Screen& screen, const PointerState& pointer, std::uint32_t* out,
                  int pitch) {
    const int page =
        (screen.visualPage >= 0 && screen.visualPage < gfx::kPageCount) ? screen.visualPage : 0;
    const std::uint8_t* src = screen.Pixels(page);
    for (int y = 0; y < gfx::kScreenHeight; ++y) {
        // The pitch counts pixels, not bytes, and may exceed the screen width; the extra pixels
        // are left untouched.
        std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * pitch;
        const std::uint8_t* in = src + y * gfx::kScreenWidth;
        // Two pixels per look-up: half the loads and stores of one at a time.
        for (int x = 0; x < gfx::kScreenWidth; x += 2) {
            // The masks keep the index below 256: colours 15 and 4 give 0x4F. Reading x + 1
            // requires an even screen width.
            const std::uint64_t two = kPairs[(in[x] & 0x0F) | ((in[x + 1] & 0x0F) << 4)];
            // A row may start on an address that is not a multiple of 8, so the pair is copied
            // rather than stored through a 64-bit pointer.
            std::memcpy(row + x, &two, sizeof two);
        }
    }
    if (!pointer.shown) return;
    for (int dy = 0; dy < kPointerHeight; ++dy) {
        const int y = pointer.y + dy;
        if (y < 0 || y >= gfx::kScreenHeight) continue;
        std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int dx = 0; dx < kPointerWidth; ++dx) {
            const int x = pointer.x + dx;
            if (x < 0 || x >= gfx::kScreenWidth) continue;
            const char c = kPointerImage[dy][dx];
            // Taken from kOpaque so that the arrow's pixels carry the same full top byte as the
            // page's.
            if (c == '#') row[x] = kOpaque[0];
            if (c == 'o') row[x] = kOpaque[15];
        }
    }
}

}  // namespace backends
