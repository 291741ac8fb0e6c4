#pragma once
// Text pieces the reports share: names as UTF-8, HTML escaping and the number forms a
// reader sees.

#include <string>
#include <string_view>

namespace report {

// A name's bytes as UTF-8, each byte as the glyph the screen shows for it (code page 437:
// bytes above 127 as their letters and signs, control bytes 1..31 and 127 as their
// pictograms), NUL as U+2400. Always valid UTF-8 and never a control character, and one
// character per byte, so no two names that differ read the same.
std::string NameUtf8(std::string_view bytes);

// A host file name as it was given: kept where it is valid UTF-8, with control and
// direction-changing characters shown as U+FFFD (control bytes 1..31 and 127 as their
// pictograms); read as NameUtf8 reads names where it is not valid UTF-8.
std::string HostTextUtf8(std::string_view text);

// &, <, >, " and ' as character references.
std::string EscapeHtml(std::string_view utf8);

// Two lower-case hex digits per byte.
std::string Hex(std::string_view bytes);

// Four decimals: "0.2143"; "-0.0934"; never "-0.0000".
std::string Fixed(double value, int decimals = 4);

// A ratio as a sentence gives it: at most four decimals without trailing zeros ("3",
// "2.5", "0.3333"); below 0.001 or from a million on, three significant digits ("1e-7").
std::string RatioText(double value);

}  // namespace report
