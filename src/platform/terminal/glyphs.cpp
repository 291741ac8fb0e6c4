/*
 * Turns code points into UTF-8 and keeps a 256-entry table, filled on first use, so a screen cell
 * costs one lookup.
 */
#include "platform/terminal/glyphs.h"

#include <array>

#include "platform/input/cp437.h"

namespace terminal {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+2500 has 0x2500 >> 12 = 2, then six-bit groups 0x14 and 0, giving E2 94 80.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string_view GlyphUtf8(std::uint8_t code) {
    // Built once: every screen cell goes through here.
    static const std::array<std::string, 256> kTable = [] {
        std::array<std::string, 256> table;
        // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
        // not end.
        for (int b = 0; b < 256; ++b)
            AppendUtf8(table[b], input::Cp437Glyph(static_cast<std::uint8_t>(b)));
        return table;
    }();
    return kTable[code];
}

}  // namespace terminal
