// The TAV format's number and line forms: the exact bytes of each program's spelling, and
// what a line may never hold.

#include "tavformat/tav_lines.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "tavformat/number_forms.h"

namespace tavformat {
namespace {

// Pins the exact text of the TAV format's number forms and of the lines built from them, byte by
// byte. The number tests call the formatters directly; the line tests give a TavLines object a
// string, call its methods and compare the whole string, so a missing blank, a changed line end or
// a half-written line shows up. The expected texts are literals, not the result of a second
// formatter, so a change of spelling has to be made here as well.
TEST(NumberForms, ExponentFormHasSeventeenCharacters) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {5, " 5.0000000000E+00"},       {0, " 0.0000000000E+00"},
        {-0.0, " 0.0000000000E+00"},    {0.25, " 2.5000000000E-01"},
        {1.0 / 3, " 3.3333333333E-01"}, {-3, "-3.0000000000E+00"},
        {9999.9, " 9.9999000000E+03"},  {123456789012.0, " 1.2345678901E+11"},
        {1e-12, " 1.0000000000E-12"},   {1e-300, "1.0000000000E-300"},
        {1e-320, "9.9998886718E-321"},  // three exponent digits take the blank
    };
    // The digits are those of the double as stored: 1e-320 lies below the normal range, where the
    // nearest storable value is 9.99988867e-321.
    for (const auto& c : cases)
        EXPECT_EQ(FormatExponent17(c.value), c.text) << c.value;
    EXPECT_EQ(FormatFixed2(0.4), "0.40");
    EXPECT_EQ(FormatFixed2(2.0 / 3), "0.67");
    EXPECT_EQ(FormatFixed2(-0.0), "0.00");
}

TEST(NumberForms, EveryFiniteValueIsWrittenSoThatItReadsBack) {
    // The largest doubles round up past DBL_MAX at ten decimals, which a reader refuses as
    // an overflow; they are written as the largest ten-decimal value below it.
    for (double v : {DBL_MAX, -DBL_MAX, 1.79769313485e308, -1.7976931348e308}) {
        const std::string text = FormatExponent17(v);
        // The last 17 characters leave out the minus sign, so one literal serves both signs. A
        // lost sign is still caught by the comparison of the value read back.
        EXPECT_EQ(text.substr(text.size() - 17), "1.7976931348E+308") << v;
        const double back = std::strtod(text.c_str(), nullptr);
        EXPECT_TRUE(std::isfinite(back)) << text;
        EXPECT_NEAR(back, v, 5e-11 * std::fabs(v)) << text;
    }
    // One unit lower in the tenth decimal is already below the limit and is written as usual.
    EXPECT_EQ(FormatExponent17(1.7976931347e308), "1.7976931347E+308");
}

TEST(NumberForms, FloatFormKeepsTheSignAndTheFloatsDigits) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {5.0f, "5.0000000000E+00"},    {1.0f / 3.0f, "3.3333334327E-01"},
        {1e-30f, "1.0000000032E-30"},  {-2.5f, "-2.5000000000E+00"},
        {0.0f, "0.0000000000E+00"},    {-0.0f, "-0.0000000000E+00"},
        {FLT_MAX, "3.4028234664E+38"}, {1e-45f, "1.4012984643E-45"},
    };
    // A float is widened before it is written: 1.0f / 3.0f is 0.33333334327 as a double, hence the
    // digits 34327 at the end.
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloatExponent(c.value), c.text) << c.value;
}

// Takes a plain function pointer, to which lambdas without captures convert, so that a case table
// can hold them. The string and the TavLines are new for each call, so no case sees text kept from
// another.
std::string Written(void (*write)(TavLines&)) {
    std::string out;
    TavLines lines(out);
    write(lines);
    return out;
}

// Constraint17 puts one blank before a number that brings its own blank or minus sign, while
// FloatConstraint puts two blanks before a number without padding. Positive values therefore look
// alike in both, and the negative cases tell them apart.
TEST(TavLines, ConstraintLinesInEachProgramsForm) {
    const struct {
        void (*write)(TavLines&);
        const char* text;
    } cases[] = {
        {[](TavLines& w) { w.Constraint17(1, 5, 2); }, "1  5.0000000000E+00 2\r\n"},
        {[](TavLines& w) { w.Constraint17(12, 0.125, 3); }, "12  1.2500000000E-01 3\r\n"},
        {[](TavLines& w) { w.Constraint17(1, -3, 2); }, "1 -3.0000000000E+00 2\r\n"},
        {[](TavLines& w) { w.FloatConstraint(1, 1.0f / 3.0f, 2); }, "1  3.3333334327E-01 2\r\n"},
        {[](TavLines& w) { w.FloatConstraint(1, -2.5f, 2); }, "1  -2.5000000000E+00 2\r\n"},
        // A value written before is spelled the same from the texts kept.
        {[](TavLines& w) {
             w.FloatConstraint(1, 0.2f, 2);
             w.FloatConstraint(2, 0.2f, 1);
         },
         "1  2.0000000298E-01 2\r\n2  2.0000000298E-01 1\r\n"},
        {[](TavLines& w) { w.EndConstraints17(); }, "0  0.0000000000E+00 0\r\n"},
        {[](TavLines& w) { w.EndFloatConstraints(); }, "0  0.0000000000e+00 0\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(c.write), c.text);
    // volink's terminator is its own constraint line of zeros.
    EXPECT_EQ(Written([](TavLines& w) { w.Constraint17(0, 0, 0); }),
              Written([](TavLines& w) { w.EndConstraints17(); }));
}

TEST(TavLines, AValueThatIsNotFiniteGetsNoLine) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    std::string out;
    TavLines w(out);
    for (double v : {kInf, -kInf, kNaN}) {
        w.Constraint17(1, v, 2);
        w.FloatConstraint(1, static_cast<float>(v), 2);
    }
    // One string collects all six calls, so even an index written before the value was checked
    // would show.
    EXPECT_EQ(out, "");
}

TEST(TavLines, NamesStayOnTheirLine) {
    std::string out;
    TavLines w(out);
    w.Name("To\np");
    // The literal is split because a hex escape takes in every hex digit after it, and B is one.
    // The three characters are A, 0x1A and B.
    w.Name(
        std::string("A\x1a"
                    "B",
                    3));
    w.Name(std::string("\r\t\0 x\r", 6));  // other bytes as they are
    w.Name("");
    w.WeightsLine("Car\nA", 0.25, 0.4);
    EXPECT_EQ(out,
              "To p\r\nA B\r\n" + std::string("\r\t\0 x\r", 6) + "\r\n\r\nCar A[0.25,0.40]\r\n");
}

TEST(TavLines, ListsPositionsAndEnds) {
    std::string out;
    TavLines w(out);
    const std::string names[] = {"A", "B"};
    w.NameList(kSubgoals, names, [](const std::string& s) { return s; });
    w.NameList(kSupergoals, std::string_view(), [](char) { return "x"; });  // no items
    w.Position(-32768, 32767);
    w.End();
    EXPECT_EQ(out, "SUBGOALS\r\nA\r\nB\r\nEND\r\n-32768 32767\r\nEND\r\n");
    // Only the exact word that closes a list is refused.
    EXPECT_FALSE(StorableName("END"));
    for (const char* name : {"End", "END ", " END", "GOAL", ""})
        EXPECT_TRUE(StorableName(name)) << name;
}

}  // namespace
}  // namespace tavformat
