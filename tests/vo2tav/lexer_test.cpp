/*
 * Runs the lexer over short literal texts and checks what a read returns and how much of the text
 * it uses up. The second matters because a failed match does not rewind: the next read starts
 * where the failed one stopped. ToTextMode is tested apart from the rest, as it works on a plain
 * string and needs no Lexer.
 */
#include "vo2tav/lexer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vo2tav {
namespace {

// Blanks before the literal are skipped and those after it are left, so the first case ends with "
// x" and not "x".
TEST(Lexer, FailedMatchKeepsTheMatchedPrefixConsumed) {
    struct Case {
        const char* text;
        const char* literal;
        bool matched;
        const char* rest;
    };
    const Case cases[] = {
        {"  \t\nconn( x", "conn(", true, " x"},
        {"comp(", "conn(", false, "mp("},      // "co" eaten, the 'm' stays
        {"linear-y", "linear-x", false, "y"},  // what lets "y" match next
        {"smooth-y", "linear-x", false, "smooth-y"},
        {"Model", "model", false, "Model"},  // case matters
        {"VORAN", "VORAN ", false, ""},      // the end of the text is a mismatch too
        {"", "x", false, ""},
    };
    for (const Case& c : cases) {
        Lexer lexer(c.text);
        EXPECT_EQ(lexer.MatchLiteral(c.literal), c.matched) << c.text;
        std::string rest;
        while (!lexer.AtEnd())
            rest += static_cast<char>(lexer.Get());
        EXPECT_EQ(rest, c.rest) << c.text;
    }
}

TEST(Lexer, ReadsQuotedTextsUpToTheirLimits) {
    std::string out;
    // The limit cuts what is stored, not what is read: 8 of the 15 characters are kept, yet the
    // closing quote is consumed and "next" follows.
    Lexer cut("  \"LongElementName\" next");
    ASSERT_TRUE(cut.ReadQuoted(8, out));
    EXPECT_EQ(out, "LongElem");
    EXPECT_TRUE(cut.MatchLiteral("next"));

    Lexer empty("\"\"");
    ASSERT_TRUE(empty.ReadQuoted(8, out));
    EXPECT_EQ(out, "");

    // The cap of 256 characters applies to the quoted text itself, whatever the storing limit,
    // here 40.
    const std::string exactly256 = "\"" + std::string(256, 'a') + "\"";
    EXPECT_TRUE(Lexer(exactly256).ReadQuoted(40, out));
    const std::string over256 = "\"" + std::string(257, 'a') + "\"";
    EXPECT_FALSE(Lexer(over256).ReadQuoted(40, out));
    EXPECT_FALSE(Lexer("Goal\"").ReadQuoted(8, out));  // no opening quote
    EXPECT_FALSE(Lexer("\"Goal").ReadQuoted(8, out));  // file ends inside
}

TEST(Lexer, ReadsNumbersInTheirOrdinaryForms) {
    struct Case {
        const char* text;
        bool ok;
        float value;
        const char* rest;
    };
    const Case cases[] = {
        {" 5", true, 5.0f, ""},      {"+2.5)", true, 2.5f, ")"}, {"-0.25e1 x", true, -2.5f, " x"},
        {".5", true, 0.5f, ""},      {"7.", true, 7.0f, ""},     {"1E+02]", true, 100.0f, "]"},
        {"3e", true, 3.0f, "e"},  // an incomplete exponent is not part of the number
        {"3e+x", true, 3.0f, "e+x"}, {"0.1", true, 0.1f, ""},  // rounded once to the nearest float
        {"-", false, 0.0f, ""},      {".", false, 0.0f, ""},     {"x1", false, 0.0f, ""},
        {"inf", false, 0.0f, ""},    {"nan", false, 0.0f, ""},
    };
    for (const Case& c : cases) {
        Lexer lexer(c.text);
        // No case expects -99, so a read that reports success without storing a number fails
        // below.
        float v = -99.0f;
        ASSERT_EQ(lexer.ReadFloat(v), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(v, c.value) << c.text;
        // Position counts from the start of the text, skipped blanks included; for "3e" it is 1,
        // which leaves "e".
        EXPECT_EQ(std::string(c.text).substr(lexer.Position()), c.rest) << c.text;
    }
    // Magnitudes outside the float range still count as read: too large gives infinity, too small
    // gives 0.
    float big = 0.0f;
    ASSERT_TRUE(Lexer("1e999").ReadFloat(big));
    EXPECT_TRUE(std::isinf(big));
    float tiny = 1.0f;
    ASSERT_TRUE(Lexer("1e-999").ReadFloat(tiny));
    EXPECT_EQ(tiny, 0.0f);
}

TEST(Lexer, ReadsIntegersAndSaturatesHugeOnes) {
    long long v = 0;
    ASSERT_TRUE(Lexer(" -9 ").ReadInteger(v));
    EXPECT_EQ(v, -9);
    ASSERT_TRUE(Lexer("+12,3").ReadInteger(v));
    EXPECT_EQ(v, 12);
    // One read has to consume all thirty digits, or the second would not find the 5.
    Lexer huge("123456789012345678901234567890 5");
    ASSERT_TRUE(huge.ReadInteger(v));
    EXPECT_GT(v, 19);  // still out of every range, no overflow
    ASSERT_TRUE(huge.ReadInteger(v));
    EXPECT_EQ(v, 5);
    EXPECT_FALSE(Lexer("- 3").ReadInteger(v));
    EXPECT_FALSE(Lexer("").ReadInteger(v));
}

// In "\r\n\r\n\r" both pairs become \n, and the last CR stays because no LF follows it. Ctrl-Z
// ends the text and is itself dropped.
TEST(Lexer, TextModeJoinsCrLfPairsOnly) {
    std::string text = "a\r\nb\rc\r\n\r\n\r";
    ToTextMode(text);
    EXPECT_EQ(text, "a\nb\rc\n\n\r");
    std::string dos = "a\r\nb\x1a\r\nignored";
    ToTextMode(dos);
    EXPECT_EQ(dos, "a\nb");
}

// The search consumes "ab" and the c, so "mpscale" matches from there. A search that finds nothing
// leaves the lexer at the end.
TEST(Lexer, SkipPastStopsAfterTheCharacter) {
    Lexer lexer("abcmpscale");
    ASSERT_TRUE(lexer.SkipPast('c'));
    EXPECT_TRUE(lexer.MatchLiteral("mpscale"));
    EXPECT_FALSE(lexer.SkipPast('c'));
    EXPECT_TRUE(lexer.AtEnd());
}

}  // namespace
}  // namespace vo2tav
