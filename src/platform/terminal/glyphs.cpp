#include "platform/terminal/glyphs.h"

#include <array>

#include "platform/input/cp437.h"

namespace terminal {

std::string_view GlyphUtf8(std::uint8_t code) {
    // Built once: every screen cell goes through here.
    static const std::array<std::string, 256> kTable = [] {
        std::array<std::string, 256> table;
        for (int b = 0; b < 256; ++b)
            input::AppendUtf8(table[b], input::Cp437Glyph(static_cast<std::uint8_t>(b)));
        return table;
    }();
    return kTable[code];
}

}  // namespace terminal
