/*
 * Turns raw bytes and numbers into the text a report shows. Names go byte by byte through the code
 * page 437 glyphs; host text is first checked as UTF-8 and falls back to the same path when the
 * check fails. HTML escaping is a separate step on the converted text, so a renderer with other
 * quoting rules can leave it out. The number functions format with snprintf and then trim the
 * result.
 */
#include "volink/report/report_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/input/cp437.h"

namespace report {
namespace {

constexpr char32_t kNulPicture = 0x2400;
constexpr char32_t kReplacement = 0xFFFD;

// The character at `at` and the number of its bytes; 0 bytes when the text is not valid
// UTF-8 there (overlong forms and surrogates included).
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& c) {
    // `least` is the smallest character that needs this many bytes. C3 A9 gives 3 << 6 | 0x29 =
    // 0xE9, at least 0x80 and accepted; C0 AF gives 0x2F, below 0x80 and so an overlong form. On a
    // return of 0, c may hold a partial value and must not be used.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length;
    char32_t least;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        least = 0x80;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        least = 0x800;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        least = 0x10000;
        c = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, so a sequence cut off at the end of the text is refused without
    // reading past it.
    if (at + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

// C1 controls and the characters that change the direction of the text after them.
bool Hidden(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool ValidUtf8(std::string_view text) {
    char32_t c = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = DecodeUtf8(text, at, c);
        // Must leave here: with n at 0 the loop would never advance.
        if (n == 0) return false;
        at += n;
    }
    return true;
}

}  // namespace

std::string NameUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        // char may be signed; the cast gives codes 0..255, not negative ones.
        const auto code = static_cast<std::uint8_t>(b);
        input::AppendUtf8(out, code == 0 ? kNulPicture : input::Cp437Glyph(code));
    }
    return out;
}

std::string HostTextUtf8(std::string_view text) {
    // The choice holds for the whole text: one invalid byte makes all of it read as code page
    // bytes, so the two readings never mix. Past this line n cannot be 0.
    if (!ValidUtf8(text)) return NameUtf8(text);
    std::string out;
    char32_t c = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = DecodeUtf8(text, at, c);
        if (c < 0x80) {
            input::AppendUtf8(
                out, c == 0 ? kNulPicture : input::Cp437Glyph(static_cast<std::uint8_t>(c)));
        } else {
            input::AppendUtf8(out, Hidden(c) ? kReplacement : c);
        }
        at += n;
    }
    return out;
}

std::string EscapeHtml(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Going byte by byte is enough, as the bytes of a multi-byte UTF-8 character are all 0x80 or
    // above. Escape a text once: a second pass turns "&lt;" into "&amp;lt;".
    for (char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes) {
        const auto code = static_cast<std::uint8_t>(b);
        out += kDigits[code >> 4];
        out += kDigits[code & 15];
    }
    return out;
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out = text;
    // Looks at the rounded text, not the value: "-0.0000" has nothing but sign, zeros and point
    // and loses its sign, "-0.0934" keeps it.
    if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
}

std::string RatioText(double value) {
    if (std::isnan(value)) return "NaN";
    char text[64];
    const double size = std::fabs(value);
    // Zero is named apart because it fails the lower limit. Infinity fails the upper one and takes
    // the %.3g form.
    if (size == 0 || (size >= 1e-3 && size < 1e6)) {
        std::string out = Fixed(value, 4);
        // The point stops the stripping, so zeros before it survive: "100.0000" becomes "100." and
        // then "100".
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.') out.pop_back();
        return out;
    }
    std::snprintf(text, sizeof text, "%.3g", value);
    std::string out = text;
    // "1e-07" as "1e-7".
    if (const auto e = out.find('e'); e != std::string::npos) {
        // Skips the 'e' and the sign after it. The loop leaves at least one digit, and "1e+20"
        // stays as it is.
        std::size_t digits = e + 2;
        while (digits + 1 < out.size() && out[digits] == '0')
            out.erase(digits, 1);
    }
    return out;
}

}  // namespace report
