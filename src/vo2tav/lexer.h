#pragma once
// The lexical layer of the member-file reader: a cursor over the file's text with the
// blank skipping, literal matching, quoted texts and numbers the grammar is built from.

#include <cstddef>
#include <string>
#include <string_view>

namespace vo2tav {

// Turns file bytes into what a text-mode read delivers: a Ctrl-Z (code 26) ends the text,
// and every CR LF pair becomes one LF.
void ToTextMode(std::string& text);

class Lexer {
  public:
    explicit Lexer(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    // The next character (0..255) without consuming it, or -1 at the end.
    int Peek() const { return AtEnd() ? -1 : static_cast<unsigned char>(text_[pos_]); }
    // Consumes and returns the next character, or -1 at the end.
    int Get() { return AtEnd() ? -1 : static_cast<unsigned char>(text_[pos_++]); }

    std::size_t Position() const { return pos_; }
    void Seek(std::size_t pos) { pos_ = pos < text_.size() ? pos : text_.size(); }

    // Drops spaces, tabs and line ends up to the first other character.
    void SkipBlanks();

    // Skips blanks, then consumes the characters that agree with text, one by one. At the
    // first mismatch that character stays unread while the ones before it stay consumed.
    // True when the whole text matched (case matters).
    bool MatchLiteral(std::string_view text);

    // Drops characters up to and including the next c; false when the text ends first.
    bool SkipPast(char c);

    // Skips blanks, requires '"', takes everything up to the next '"' and keeps its first
    // max characters in out. Fails without an opening quote, for a text longer than 256
    // characters, or when the file ends before the closing quote.
    bool ReadQuoted(std::size_t max, std::string& out);

    // Skips blanks, reads an optionally signed decimal integer. Values beyond a billion
    // saturate, which keeps every range check meaningful. False without a digit.
    bool ReadInteger(long long& value);

    // Skips blanks, reads an optionally signed decimal number with optional fraction and
    // exponent (the exponent only when complete), rounded once to the nearest float.
    // Overflow gives an infinity, underflow zero or a subnormal. False without a digit.
    bool ReadFloat(float& value);

  private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static constexpr long long kSaturation = 1000000000LL;

    std::string_view text_;
    std::size_t pos_ = 0;
};

// Inline: the comparison codes make up most of a member file.
inline bool Lexer::ReadInteger(long long& value) {
    const char* const data = text_.data();
    const std::size_t size = text_.size();
    std::size_t p = pos_;
    while (p < size && IsBlank(data[p]))
        ++p;
    bool negative = false;
    if (p < size && (data[p] == '+' || data[p] == '-')) negative = data[p++] == '-';
    if (p >= size || !IsDigit(data[p])) {
        pos_ = p;
        return false;
    }
    long long v = 0;
    while (p < size && IsDigit(data[p])) {
        if (v < kSaturation) v = v * 10 + (data[p] - '0');
        ++p;
    }
    pos_ = p;
    value = negative ? -v : v;
    return true;
}

}  // namespace vo2tav
