/*
 * Converts raw file bytes to text in place and reads tokens from a text through one shared cursor,
 * pos_. The readers differ in what a failure leaves behind: ReadFloat stops at the first character
 * after the blanks, while MatchLiteral and ReadQuoted may already have consumed part of the input.
 * The lexer holds only a view, so the text must outlive it.
 */
#include "vo2tav/lexer.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace vo2tav {

namespace {

constexpr std::size_t kMaxQuoted = 256;

}  // namespace

void ToTextMode(std::string& text) {
    const std::size_t end = text.find('\x1a');
    if (end != std::string::npos) text.resize(end);
    char* const data = text.data();
    const std::size_t size = text.size();
    // out never passes in, so the text can be compacted within its own buffer. "a\r\nb\rc" (6
    // characters) becomes "a\nb\rc" (5): the CR before the LF goes, the lone one stays.
    std::size_t in = 0, out = 0;
    while (in < size) {
        const void* hit = std::memchr(data + in, '\r', size - in);
        const std::size_t cr =
            hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data) : size;
        if (out != in) std::memmove(data + out, data + in, cr - in);
        out += cr - in;
        in = cr;
        if (in == size) break;
        // The bounds test comes first, so a CR that is the last character is kept as a lone one.
        if (in + 1 < size && data[in + 1] == '\n') {
            ++in;  // drop the CR of a CR LF pair
        } else {
            data[out++] = '\r';
            ++in;
        }
    }
    text.resize(out);
}

void Lexer::SkipBlanks() {
    const char* const data = text_.data();
    const std::size_t size = text_.size();
    std::size_t p = pos_;
    while (p < size && IsBlank(data[p]))
        ++p;
    pos_ = p;
}

bool Lexer::MatchLiteral(std::string_view text) {
    SkipBlanks();
    for (char c : text) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
    }
    return true;
}

bool Lexer::SkipPast(char c) {
    const void* hit =
        pos_ < text_.size() ? std::memchr(text_.data() + pos_, c, text_.size() - pos_) : nullptr;
    if (hit == nullptr) {
        pos_ = text_.size();
        return false;
    }
    pos_ = static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data()) + 1;
    return true;
}

bool Lexer::ReadQuoted(std::size_t max, std::string& out) {
    SkipBlanks();
    if (Peek() != '"') return false;
    ++pos_;
    const char* start = text_.data() + pos_;
    const std::size_t left = text_.size() - pos_;
    const void* hit = std::memchr(start, '"', left);
    if (hit == nullptr) {
        pos_ = text_.size();
        return false;
    }
    const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(hit) - start);
    // The cursor passes the closing quote before the length is tested, so a text of 300 characters
    // fails but is consumed, with out unchanged.
    pos_ += length + 1;
    if (length > kMaxQuoted) return false;
    out.assign(start, length < max ? length : max);
    return true;
}

bool Lexer::ReadFloat(float& value) {
    SkipBlanks();
    const std::size_t n = text_.size();
    std::size_t p = pos_;
    if (p < n && (text_[p] == '+' || text_[p] == '-')) ++p;
    const std::size_t mantissa = p;
    // Counts digits on both sides of the point: "5." and ".5" are numbers, "." and "-" are not.
    std::size_t digits = 0;
    while (p < n && IsDigit(text_[p]))
        ++p, ++digits;
    if (p < n && text_[p] == '.') {
        ++p;
        while (p < n && IsDigit(text_[p]))
            ++p, ++digits;
    }
    if (digits == 0) return false;
    if (p < n && (text_[p] == 'e' || text_[p] == 'E')) {
        // q looks ahead while p stays at the end of the mantissa. In "2e+" no digit follows, so
        // the value is 2 and "e+" stays unread.
        std::size_t q = p + 1;
        if (q < n && (text_[q] == '+' || text_[q] == '-')) ++q;
        if (q < n && IsDigit(text_[q])) {
            while (q < n && IsDigit(text_[q]))
                ++q;
            p = q;
        }
    }
    // from_chars takes no '+' sign; parse the unsigned part and apply the sign ourselves.
    const bool negative = text_[pos_] == '-';
    const char* first = text_.data() + mantissa;
    const char* last = text_.data() + p;
    float v = 0.0f;
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    // from_chars leaves v unmodified here, so the value has to come from a second conversion.
    if (ec == std::errc::result_out_of_range) {
        // Rare: let strtof pick infinity or the underflowed value.
        const std::string token(first, last);
        v = std::strtof(token.c_str(), nullptr);
    } else if (ec != std::errc() || ptr != last) {
        return false;
    }
    pos_ = p;
    value = negative ? -v : v;
    return true;
}

}  // namespace vo2tav
