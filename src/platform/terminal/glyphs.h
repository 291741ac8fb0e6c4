#pragma once
// The host terminal shows each byte of the text screen as the UTF-8 of its code page 437
// glyph, so no byte of a text ever reaches the terminal as a control.

#include <cstdint>
#include <string>
#include <string_view>

namespace terminal {

// The UTF-8 of the glyph of a code page 437 byte (see input::Cp437Glyph): 196 is "─",
// 1 is "☺", 0 is a blank. Never empty, never a control character.
std::string_view GlyphUtf8(std::uint8_t code);

}  // namespace terminal
