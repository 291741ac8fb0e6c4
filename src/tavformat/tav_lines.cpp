/*
 * Builds TAV text at the end of the caller's string. The public methods each put a finished line,
 * using private helpers that add a bare name or integer without a line end. A constraint whose
 * value is not finite is left out whole, so a caller can pass such values unchecked.
 */
#include "tavformat/tav_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "tavformat/number_forms.h"

namespace tavformat {

void TavLines::Line(std::string_view text) {
    out_.append(text);
    out_.append(kLineEnd);
}

void TavLines::NameText(std::string_view name) {
    const std::size_t start = out_.size();
    out_.append(name);
    // Starting at the old end keeps the line feeds of the lines already written. A name "A\nB"
    // goes out as "A B".
    std::replace_if(
        out_.begin() + static_cast<std::ptrdiff_t>(start), out_.end(),
        [](char c) { return c == '\n' || c == kEndOfText; }, ' ');
}

void TavLines::Name(std::string_view name) {
    NameText(name);
    out_.append(kLineEnd);
}

void TavLines::Integer(int n) {
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
    out_.append(buffer, end);
}

void TavLines::Position(int x, int y) {
    Integer(x);
    out_.push_back(' ');
    Integer(y);
    out_.append(kLineEnd);
}

void TavLines::Constraint17(int i, double v, int j) {
    if (!std::isfinite(v)) return;
    Integer(i);
    out_.push_back(' ');
    out_.append(FormatExponent17(v));
    out_.push_back(' ');
    Integer(j);
    out_.append(kLineEnd);
}

void TavLines::FloatConstraint(int i, float v, int j) {
    if (!std::isfinite(v)) return;
    // The key is the bit pattern, not the value: 0 and -0 compare equal, but the text keeps the
    // sign of -0, so they need separate entries.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    auto [text, fresh] = floatTexts_.try_emplace(bits);
    if (fresh) text->second = FormatFloatExponent(v);
    Integer(i);
    out_.append("  ");
    out_.append(text->second);
    out_.push_back(' ');
    Integer(j);
    out_.append(kLineEnd);
}

void TavLines::WeightsLine(std::string_view name, double lower, double upper) {
    NameText(name);
    out_.push_back('[');
    out_.append(FormatFixed2(lower));
    out_.push_back(',');
    out_.append(FormatFixed2(upper));
    out_.push_back(']');
    out_.append(kLineEnd);
}

}  // namespace tavformat
