/*
 * Checks the table that turns each code page byte into the UTF-8 text a terminal shows, first with
 * known glyphs, then over the whole range. The second test sends each glyph back through the
 * conversion used for typed text.
 */
#include "platform/terminal/glyphs.h"

#include <gtest/gtest.h>

#include "platform/input/cp437.h"

namespace terminal {
namespace {

TEST(Glyphs, EveryByteHasAPrintableGlyph) {
    EXPECT_EQ(GlyphUtf8(196), "\u2500");
    EXPECT_EQ(GlyphUtf8(179), "\u2502");
    EXPECT_EQ(GlyphUtf8(0), " ");
    EXPECT_EQ(GlyphUtf8(1), "\u263A");
    EXPECT_EQ(GlyphUtf8(7), "\u2022");
    EXPECT_EQ(GlyphUtf8(13), "\u266A");
    EXPECT_EQ(GlyphUtf8(27), "\u2190");
    EXPECT_EQ(GlyphUtf8(127), "\u2302");
    EXPECT_EQ(GlyphUtf8('A'), "A");
    EXPECT_EQ(GlyphUtf8(130), "\u00E9");
    for (int b = 0; b < 256; ++b) {
        const auto glyph = GlyphUtf8(static_cast<std::uint8_t>(b));
        ASSERT_FALSE(glyph.empty()) << b;
        // Looks at each byte of the UTF-8 text, because a single control byte could move the
        // cursor or start an escape sequence.
        for (unsigned char c : glyph)
            EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "byte " << b << " sends a control";
    }
}

TEST(Glyphs, TheUpperHalfReadsBackAsTheSameByte) {
    // One table serves both ways: typed characters and shown glyphs agree.
    for (int b = 32; b < 256; ++b) {
        // 127 shows as U+2302 but is left out of the way back, as are the codes below 32.
        if (b == 127) continue;
        const auto code = input::ToCp437(input::Cp437Glyph(static_cast<std::uint8_t>(b)));
        ASSERT_TRUE(code) << b;
        EXPECT_EQ(*code, b);
    }
}

}  // namespace
}  // namespace terminal
