#pragma once
// Typed text arrives as Unicode (window text events, UTF-8 scripts); the program reads
// code page 437 bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace input {

// The code page 437 byte of a Unicode character: printable ASCII as it is, control
// characters 1..31 as they are, and the characters of the upper half of the code page.
// Nothing for anything else (0, DEL and characters the code page lacks).
std::optional<std::uint8_t> ToCp437(char32_t c);

// The Unicode character a screen shows for a code page 437 byte: its glyph, also for the
// control bytes 1..31 and 127, which show as their pictograms (1 is U+263A, 127 U+2302);
// 0 shows as a blank (U+0020).
char32_t Cp437Glyph(std::uint8_t code);

// Appends the UTF-8 of a Unicode character (one that is not a surrogate, up to U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

// Decodes UTF-8 and maps each character with `ToCp437`. Nothing when the text is not
// valid UTF-8 or holds a character the code page lacks.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);

// The same for typed text: characters the code page lacks and malformed bytes are dropped.
std::string Utf8ToCp437Dropping(std::string_view utf8);

}  // namespace input
