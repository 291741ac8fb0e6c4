// Graphics: text in the 8 x 8 font and the title font.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/graphics/clip.h"
#include "platform/graphics/font8x8.h"
#include "platform/graphics/graphics.h"

namespace gfx {

namespace {

// Outside the cell a glyph continues its border pixels, so strokes that run to the edge of
// the cell (box drawing, blocks) keep square ends.
bool GlyphBit(const Glyph8x8& g, int x, int y) {
    x = std::clamp(x, 0, 7);
    y = std::clamp(y, 0, 7);
    return (g[y] >> (7 - x)) & 1;
}

// The glyph doubled to 16 x 16 with the corners of diagonal steps filled in (each pixel
// becomes four; a quarter takes the colour of the two neighbours it touches when they
// agree and the other two do not), so the large title text has smooth diagonals.
std::array<std::uint16_t, 16> SmoothGlyph(const Glyph8x8& g) {
    std::array<std::uint16_t, 16> out{};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool p = GlyphBit(g, x, y);
            const bool up = GlyphBit(g, x, y - 1), down = GlyphBit(g, x, y + 1);
            const bool left = GlyphBit(g, x - 1, y), right = GlyphBit(g, x + 1, y);
            const bool quarters[4] = {
                left == up && left != down && up != right ? up : p,        // top left
                up == right && up != left && right != down ? right : p,    // top right
                down == left && down != right && left != up ? left : p,    // bottom left
                right == down && right != up && down != left ? down : p};  // bottom right
            for (int q = 0; q < 4; ++q) {
                if (!quarters[q]) continue;
                const int row = 2 * y + q / 2, col = 2 * x + q % 2;
                out[row] |= static_cast<std::uint16_t>(0x8000u >> col);
            }
        }
    }
    return out;
}

// For each glyph row, the bytes 0xFF where the row has a pixel, left to right.
constexpr auto kRowMasks = [] {
    std::array<std::array<std::uint8_t, 8>, 256> masks{};
    for (int bits = 0; bits < 256; ++bits)
        for (int c = 0; c < 8; ++c)
            masks[bits][c] = (bits >> (7 - c)) & 1 ? 0xFF : 0;
    return masks;
}();

}  // namespace

int Graphics::CellSize() const {
    if (font_ == kTitleFont) return 16 * std::max(1, (textSize_ + 1) / 3);
    return 8 * textSize_;
}

int Graphics::TextWidth(std::string_view text) const {
    const std::int64_t width = static_cast<std::int64_t>(text.size()) * CellSize();
    return static_cast<int>(std::min<std::int64_t>(width, std::numeric_limits<int>::max()));
}

int Graphics::TextHeight(std::string_view /*text*/) const {
    return CellSize();
}

void Graphics::DrawGlyph(int x0, int y0, unsigned char code, bool& wrote) {
    const Glyph8x8& glyph = kFont8x8[code];
    if (font_ == kDefaultFont && textSize_ == 1 && x0 >= 0 && y0 >= 0 && x0 + 8 <= kScreenWidth &&
        y0 + 8 <= kScreenHeight) {
        // The common case, a whole small cell on the screen: eight pixels at a time.
        std::uint64_t colour;
        std::memset(&colour, colour_, sizeof colour);
        std::uint8_t* at = Active() + y0 * kScreenWidth + x0;
        for (int r = 0; r < 8; ++r, at += kScreenWidth) {
            if (glyph[r] == 0) continue;
            std::uint64_t pixels, mask;
            std::memcpy(&pixels, at, 8);
            std::memcpy(&mask, kRowMasks[glyph[r]].data(), 8);
            pixels = (pixels & ~mask) | (colour & mask);
            std::memcpy(at, &pixels, 8);
            wrote = true;
        }
        return;
    }
    std::array<std::uint16_t, 16> rows{};
    int bitsPerRow = 8, scale = textSize_;
    if (font_ == kTitleFont) {
        rows = SmoothGlyph(glyph);
        bitsPerRow = 16;
        scale = CellSize() / 16;
    } else {
        for (int r = 0; r < 8; ++r)
            rows[r] = glyph[r];
    }
    // Only the part of the cell on the screen is visited.
    const int size = bitsPerRow * scale;
    const int fromY = std::max(y0, 0), toY = std::min(y0 + size, kScreenHeight);
    const int fromX = std::max(x0, 0), toX = std::min(x0 + size, kScreenWidth);
    std::uint8_t* page = Active();
    for (int y = fromY; y < toY; ++y) {
        const unsigned bits = rows[(y - y0) / scale];
        if (bits == 0) continue;
        std::uint8_t* row = page + y * kScreenWidth;
        for (int x = fromX; x < toX; ++x) {
            const int column = scale == 1 ? x - x0 : (x - x0) / scale;
            if ((bits >> (bitsPerRow - 1 - column)) & 1) {
                row[x] = colour_;
                wrote = true;
            }
        }
    }
}

void Graphics::OutTextXY(int x, int y, std::string_view text) {
    if (!Drawing() || text.empty()) return;
    const std::int64_t cell = CellSize();
    const std::int64_t width = static_cast<std::int64_t>(text.size()) * cell;
    std::int64_t left = ClampCoordinate(x), top = ClampCoordinate(y);
    if (justifyH_ == kCenterText) left -= width / 2;
    if (justifyH_ == kRightText) left -= width - 1;
    if (justifyV_ == kCenterText) top -= cell / 2;
    if (justifyV_ == kBottomText) top -= cell - 1;
    if (top >= kScreenHeight || top + cell <= 0) return;
    bool wrote = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::int64_t cellLeft = left + static_cast<std::int64_t>(i) * cell;
        if (cellLeft >= kScreenWidth) break;
        if (cellLeft + cell <= 0) continue;
        DrawGlyph(static_cast<int>(cellLeft), static_cast<int>(top),
                  static_cast<unsigned char>(text[i]), wrote);
    }
    if (wrote) screen_.Touch();
}

}  // namespace gfx
