// Names as UTF-8 and the number forms of the reports.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "volink/report/report_text.h"

namespace report {
namespace {

// The characters of valid UTF-8, or nothing when it is not.
std::optional<std::vector<char32_t>> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t k = 0; k < s.size();) {
        const auto b = static_cast<unsigned char>(s[k]);
        // The lead byte's top bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte (0x80 to 0xBF) matches no pattern and gets 0.
        const int n = b < 0x80         ? 1
                      : (b >> 5) == 6  ? 2
                      : (b >> 4) == 14 ? 3
                      : (b >> 3) == 30 ? 4
                                       : 0;
        // Refusing a sequence cut off by the end of the string keeps the inner loop from reading
        // past it.
        if (n == 0 || k + n > s.size()) return std::nullopt;
        // The mask drops the length bits: for 0xC3 0xA9, 0xC3 & 0x1F is 3, and the loop makes (3
        // << 6) | 0x29 = 0xE9.
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int m = 1; m < n; ++m) {
            const auto next = static_cast<unsigned char>(s[k + m]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(c);
        k += n;
    }
    return out;
}

TEST(NameUtf8, ShowsEveryByteAsItsOwnVisibleCharacter) {
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        // The count constructor makes a one-byte string even for byte 0, which a C string would
        // lose.
        const std::string text = NameUtf8(std::string(1, static_cast<char>(b)));
        const auto chars = Decode(text);
        ASSERT_TRUE(chars) << b;
        ASSERT_EQ(chars->size(), 1u) << b;
        const char32_t c = chars->front();
        EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c <= 0x9F)) << "control for byte " << b;
        // insert() reports false for a character already seen, so two bytes sharing one glyph fail
        // here.
        EXPECT_TRUE(seen.insert(c).second) << "byte " << b << " reads as another byte";
    }
    const struct {
        std::string bytes, utf8;
    } cases[] = {
        {"Car A", "Car A"},
        {"caf\x82", "caf\u00e9"},
        {"\x01\x1b\x7f", "\u263a\u2190\u2302"},
        {std::string("a\0b", 3), "a\u2400b"},
        {"\r\n\t", "\u266a\u25d9\u25cb"},
        {"\xff\xe1", "\u00a0\u00df"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameUtf8(c.bytes), c.utf8) << c.utf8;
}

TEST(HostTextUtf8, KeepsValidUtf8AndShowsTheRestSafely) {
    // ESC gets its code page 437 glyph even in valid UTF-8, while U+202E and U+0085 become U+FFFD.
    const struct {
        std::string in, out;
    } cases[] = {
        {"examples/CAR.TAV", "examples/CAR.TAV"},
        {"r\u00e9sum\u00e9.tav", "r\u00e9sum\u00e9.tav"},
        {"caf\x82.tav", "caf\u00e9.tav"},        // not UTF-8: code page 437
        {"a\x1b[31m.tav", "a\u2190[31m.tav"},    // an escape sequence
        {"a\u202eVAT.html", "a\ufffdVAT.html"},  // reversed text after it
        {"\xc0\xaf.tav", "\u2514\u00bb.tav"},    // overlong: not UTF-8
        {"x\u0085y", "x\ufffdy"},                // a C1 control
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostTextUtf8(c.in), c.out) << c.out;
}

TEST(EscapeHtml, EscapesMarkupAndQuotes) {
    // An ampersand that already starts an entity is escaped again, so the reader sees the input
    // literally.
    EXPECT_EQ(EscapeHtml("<b a=\"1\" c='2'>&amp;</b>"),
              "&lt;b a=&quot;1&quot; c=&#39;2&#39;&gt;&amp;amp;&lt;/b&gt;");
    EXPECT_EQ(EscapeHtml("caf\u00e9"), "caf\u00e9");
}

TEST(NumberText, FixedAndRatioForms) {
    EXPECT_EQ(Fixed(0.21428571), "0.2143");
    EXPECT_EQ(Fixed(-0.0934), "-0.0934");
    // A negative value that rounds to zero must lose its sign; printf-style formatting would give
    // "-0.0000".
    EXPECT_EQ(Fixed(-0.00001), "0.0000");
    EXPECT_EQ(Fixed(0.12345, 3), "0.123");
    // 1 / 0.33333333333 is slightly above 3 and must still read "3". Exponents carry no padding
    // zero: "1e-7", not "1e-07".
    const struct {
        double v;
        const char* text;
    } ratios[] = {
        {3, "3"},
        {2.5, "2.5"},
        {1 / 3.0, "0.3333"},
        {1 / 0.33333333333, "3"},
        {0, "0"},
        {-2, "-2"},
        {1e-7, "1e-7"},
        {0.0004, "0.0004"},
        {1234567, "1.23e+6"},
        {9999.5, "9999.5"},
        {std::nan(""), "NaN"},
    };
    for (const auto& r : ratios)
        EXPECT_EQ(RatioText(r.v), r.text) << r.v;
}

TEST(Hex, TwoDigitsPerByte) {
    // The explicit length keeps the zero byte, and 0xff checks that a negative char is not
    // sign-extended into more digits.
    EXPECT_EQ(Hex(std::string("A\0\xff", 3)), "4100ff");
    EXPECT_EQ(Hex(""), "");
}

}  // namespace
}  // namespace report
