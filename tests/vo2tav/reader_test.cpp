/*
 * Passes small member texts to ReadFirstModel and checks the status it returns, the message it
 * leaves in the model and the fields of the elements it stores. The failure tables read each case
 * into a new model, so no element name or message carries over from the case before. The other
 * tests read a valid text and then look up elements by position with At. Since only one member is
 * read, the lower and upper bound of a pair are equal, and some tests look at just one of them.
 */
#include <gtest/gtest.h>

#include <string>

#include "member_text.h"
#include "vo2tav/element_reader.h"
#include "vo2tav/status_text.h"

namespace vo2tav {
namespace {

using testing::Goal;
using testing::Leaf;
using testing::Member;
using testing::ThreeLeaves;

// Holds its own copies of the strings, so it stays valid after the model it was taken from is
// gone.
struct Outcome {
    int status;
    std::string text;
    std::string element;
};

// The read has to come first, as it is what sets the two strings copied here. The model stays with
// the caller for further checks.
Outcome ReadFirst(const std::string& text, ConverterModel& model) {
    const int status = ReadFirstModel(text, model);
    return {status, model.statusText, model.currentElementName};
}

// For cases that need the outcome alone; the model ends with this call.
Outcome ReadFirst(const std::string& text) {
    ConverterModel model;
    return ReadFirst(text, model);
}

TEST(ReadFirstModel, StatusesAndTheirTexts) {
    // An element left open after its description: a case appends its clauses and, where wanted,
    // the closing bracket.
    const std::string g = "[ \"Goal\" @0,0 \"d\" ";
    struct Case {
        std::string elements;
        int status;
        std::string text;
    };
    // The message names the last element whose name was read, so the name is empty where the first
    // name itself is at fault. Two connections form one pair, so comp takes exactly one code and
    // both "1 2" and an empty list fail, while dirwg takes one weight for each connection. A valfn
    // needs seven numbers: with six, the quote stands where the seventh is expected. In the valfn
    // case with a single closing bracket, that bracket ends the valfn and the element stays open,
    // which is a syntax error and not a valfn error.
    const Case cases[] = {
        {g + "x ]", kSyntaxError, "syntax error in Goal"},
        {g, kSyntaxError, "syntax error in Goal"},  // the file ends before "]"
        {"[ Goal @0,0 \"d\" ]", kStringExpected, "string expected in "},
        {"[ \"Goal\" 0,0 \"d\" ]", kPointExpected, "point expected in Goal"},
        {"[ \"Goal\" @0 ,0 \"d\" ]", kPointExpected,
         "point expected in Goal"},  // no blank before ','
        {"[ \"Goal\" @ 0, 0 \"d\" ]", kOk, "Ok"},
        {"[ \"Goal\" @20,0 \"d\" ]", kValueOutOfRange, "value out of range in Goal"},
        {"[ \"Goal\" @0,50 \"d\" ]", kValueOutOfRange, "value out of range in Goal"},
        {"[ \"Goal\" @-1,0 \"d\" ]", kValueOutOfRange, "value out of range in Goal"},
        {"[ \"Goal\" @0,0 ]", kStringExpected, "string expected in Goal"},
        {g + "use: weighted ]", kUnrecognizedLabel, "unrecognized label in Goal"},
        {g + "use: direct ]", kModeMismatch, "Non-matching weighting mode"},
        {g + "use: valfn ]", kModeMismatch, "Non-matching weighting mode"},
        {g + "use: undef ]", kOk, "Ok"},
        {g + "conn( @1,0 x ) ]", kConnListError, "error in conn list in Goal"},
        {g + "conn( @1;0 ) ]", kConnListError, "error in conn list in Goal"},
        {g + "conn( @20,0 ) ]", kValueOutOfRange, "value out of range in Goal"},
        {g + "conn( @1,0 @1,1 ) dirwg( 0.5 ) ]", kDirwgListError, "error in dirwg list in Goal"},
        {g + "conn( @1,0 @1,1 ) dirwg( 0.5 0.5 ) ]", kOk, "Ok"},
        {g + "conn( @1,0 @1,1 ) comp( 1 2 ) ]", kCompListError, "error in comp list in Goal"},
        {g + "conn( @1,0 @1,1 ) comp( ) ]", kCompListError, "error in comp list in Goal"},
        {g + "conn( @1,0 @1,1 ) comp( 10 ) ]", kValueOutOfRange, "value out of range in Goal"},
        {g + "conn( @1,0 @1,1 ) comp( -10 ) ]", kValueOutOfRange, "value out of range in Goal"},
        {g + "conn( @1,0 ) valfn[ left linear-x 1point 0 0.5 0 0 1 0 1 \"a\" ] ]", kValfnError,
         "error in valfn in Goal"},
        {g + "conn( @1,0 ) valfn[ up linear-z 1point 0 0.5 0 0 1 0 1 \"a\" ] ]", kValfnError,
         "error in valfn in Goal"},
        {g + "conn( @1,0 ) valfn[ up linear-x 2point 0 0.5 0 0 1 0 1 \"a\" ] ]", kValfnError,
         "error in valfn in Goal"},
        {g + "conn( @1,0 ) valfn[ up linear-x 1point 0 0.5 0 0 1 0 \"a\" ] ]", kValfnError,
         "error in valfn in Goal"},
        {g + "conn( @1,0 ) valfn[ up linear-x 1point 0 0.5 0 0 1 0 1 a ] ]", kValfnError,
         "error in valfn in Goal"},
        {g + "conn( @1,0 ) valfn[ up linear-x 1point 0 0.5 0 0 1 0 1 \"a\" ]", kSyntaxError,
         "syntax error in Goal"},
        {g + "conn( @1,0 ) valfn[ up linear-x 1point 0 0.5 0 0 1 0 1 \"a\" ) ]", kValfnError,
         "error in valfn in Goal"},
        // Connections and an attribute list: the keyword is eaten, the list is not read.
        {g + "conn( @1,0 ) attrib( [\"p\" 1] ) ]", kSyntaxError, "syntax error in Goal"},
        {g + "attrib( [\"p\" 1] [\"q\"] ) ]", kAttrListError, "error in attr list in Goal"},
        {g + "attrib( [\"p\" 1 ) ]", kAttrListError, "error in attr list in Goal"},
        // Clauses that need a connection list end at the closing bracket.
        {g + "comp( 1 ) ]", kSyntaxError, "syntax error in Goal"},
        {g + "dirwg( 1 ) ]", kSyntaxError, "syntax error in Goal"},
        {g + "valfn[ up linear-x 1point 0 0 0 0 1 0 1 \"a\" ] ]", kSyntaxError,
         "syntax error in Goal"},
        // The second element fails at its bracket and names the first one.
        {Leaf("First", "@1,0") + "( \"Second\" @1,1 \"d\" ]", kSyntaxError,
         "syntax error in First"},
        {"[ \"Goal\" @0,0 \"" + std::string(257, 'x') + "\" ]", kStringExpected,
         "string expected in Goal"},
    };
    for (const Case& c : cases) {
        const Outcome got = ReadFirst(Member(c.elements));
        EXPECT_EQ(got.status, c.status) << c.elements;
        // A successful read is judged by its status alone; the text in its row is not compared.
        if (c.status != kOk) {
            EXPECT_EQ(got.text, c.text) << c.elements;
        }
    }
}

TEST(ReadFirstModel, HeaderVersionsAndTexts) {
    struct Case {
        std::string text;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"VORAN 3+ Model \"m\" ( )", kOk, ""},
        {"VORAN Model \"m\" ( )", kOk, ""},  // the version reads as MM
        {"  VORAN 3+ Model \"m\" ( )", kOk, ""},
        {"VORAN 2+ Model \"m\" ( )", kBadVersion, "Unrecognized model version number '2+'"},
        {"VORAN 3M Model \"m\" ( )", kNotModelFile, "not a VORAN model file"},
        // "2" and "." are the version, so the keyword meets the "0".
        {"VORAN 2.0 Model \"m\" ( )", kNotModelFile, "not a VORAN model file"},
        {"VORAN \t\x01Model \"m\" ( )", kBadVersion, "Unrecognized model version number '?\?'"},
        {"VORAN3+ Model \"m\" ( )", kNotModelFile, "not a VORAN model file"},
        {"voran 3+ Model \"m\" ( )", kNotModelFile, "not a VORAN model file"},
        {"", kNotModelFile, "not a VORAN model file"},
        {"VORAN 3+ Model m ( )", kModelNameError, "Error in model name"},
        {"VORAN 3+ Model \"m\" Convmode: AHPVal ( )", kOk, ""},
        {"VORAN 3+ Model \"m\" Convmode: Valnorm ( )", kOk, ""},
        {"VORAN 3+ Model \"m\" Convmode: normal ( )", kConversionModeError,
         "Error in conversion mode"},
        {"VORAN 3+ Model \"m\" [ ]", kSyntaxError, "syntax error in "},
        {"VORAN 3+ Model \"m\" ( ) cmpscale( 9 8 7 )", kScaleLoadError,
         "Error in comparison scale"},
        {"VORAN 3+ Model \"m\" ( ) cmpscale( 9 8 7 6 5 4 3 2 1", kScaleLoadError,
         "Error in comparison scale"},
    };
    for (const Case& c : cases) {
        const Outcome got = ReadFirst(c.text);
        EXPECT_EQ(got.status, c.status) << c.text;
        if (c.status != kOk) {
            EXPECT_EQ(got.text, c.message) << c.text;
        }
    }
}

// The apostrophe does not end the name, only the double quote does. The mode is checked here
// because the header table looks at statuses only.
TEST(ReadFirstModel, ConversionModeAndModelNameAreKept) {
    ConverterModel model;
    ASSERT_EQ(ReadFirstModel("VORAN Model \"A group's model\" Convmode: Valnorm ( )", model), kOk);
    EXPECT_EQ(model.modelName, "A group's model");
    EXPECT_EQ(model.conversionMode, ConversionMode::kValnorm);
}

// Needs an element at (0,0), as the result of At is used without a null check. After a single
// member the upper bound is the ratio itself.
float Bound(const ConverterModel& model, int slot) {
    return model.At(0, 0)->upper[static_cast<std::size_t>(slot)];
}

TEST(ReadScale, ClauseAnywhereReplacesTheDefaultScale) {
    struct Case {
        std::string tail;
        float ratios[3];  // codes 2, -2, 9 on the pairs (1,2), (1,3), (2,3)
    };
    // The nine numbers run from code 9 down to code 1, and a negative code takes the reciprocal.
    // With 10 9 8 7 6 5 4 3 1, code 2 picks the eighth number, 3, so -2 gives 1/3, and code 9
    // picks 10. A blank after the c does no harm, and the near miss "xcmpscalc" does not stop the
    // search. Of two clauses the first one counts.
    const Case cases[] = {
        {"", {2.0f, 0.5f, 9.0f}},
        {"cmpscale( 9 8 7 6 5 4 3 2 1 )", {2.0f, 0.5f, 9.0f}},
        {"cmpscale( 2 2 2 2 2 2 2 2 1 )", {2.0f, 0.5f, 2.0f}},
        {"c mpscale(10 9 8 7 6 5 4 3 1)", {3.0f, 1.0f / 3.0f, 10.0f}},
        {"xcmpscalc cmpscale( 5 4.5 4 3.5 3 2.5 2 1.5 1 )", {1.5f, 1.0f / 1.5f, 5.0f}},
        {"mpscale( 2 2 2 2 2 2 2 2 1 )", {2.0f, 0.5f, 9.0f}},  // needs its letter c
        {"cmpscale( 2 2 2 2 2 2 2 2 1 ) cmpscale( 3 3 3 3 3 3 3 3 1 )", {2.0f, 0.5f, 2.0f}},
    };
    for (const Case& c : cases) {
        ConverterModel model;
        // The tail comes after the element list, so the scale applies to codes that stand before
        // it in the file.
        ASSERT_EQ(ReadFirstModel(ThreeLeaves("2 -2 9", c.tail), model), kOk) << c.tail;
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(Bound(model, slot), c.ratios[slot]) << c.tail << " slot " << slot;
    }
}

TEST(ReadFirstModel, ComparisonCodesFillBothBoundsInSlotOrder) {
    ConverterModel model;
    // Four connections make six pairs, ordered by the second element and then the first: -4
    // belongs to (1,4), 0 to (2,4) and -2 to (3,4). Code 0 is stored as ratio 0, not as 1.
    const std::string text =
        Member(Goal("G", "@0,0", "@1,0 @1,1 @1,2 @1,3", "1 2 3 -4 0 -2") + Leaf("A", "@1,0"));
    ASSERT_EQ(ReadFirstModel(text, model), kOk);
    const ModelElement& g = *model.At(0, 0);
    const float expected[] = {1.0f, 2.0f, 3.0f, 0.25f, 0.0f, 0.5f};  // (1,2) (1,3) (2,3) (1,4) ...
    for (int p = 0; p < 6; ++p) {
        EXPECT_EQ(g.lower[static_cast<std::size_t>(p)], expected[p]) << p;
        EXPECT_EQ(g.upper[static_cast<std::size_t>(p)], expected[p]) << p;
    }
    // Elements count from 1 and slots from 0. The pairs before element b fill (b-1)(b-2)/2 slots:
    // for (29,30) that is 406, and 28 more for the first element gives 434, the last slot for
    // thirty connections.
    EXPECT_EQ(PairSlot(1, 2), 0);
    EXPECT_EQ(PairSlot(3, 4), 5);
    EXPECT_EQ(PairSlot(29, 30), 434);
}

TEST(ReadFirstModel, ElementFields) {
    ConverterModel model;
    // Each oddity in this text has its check below: a name over 8 characters, an attribute over
    // 10, "price" once with a trailing blank and once without, and two elements at one position.
    const std::string text = Member(
        "[ \"LongElementName\" @3,7 \"description\" use: pairwise conn( @4,0 @4,1 )\n"
        "  dirwg( 0.25 0.75 ) comp( 5 ) valfn[ down up linear-y 3point 1 2 3 4 5 6 7 "
        "\"attribute12\" ] ]\n"
        "[ \"Leaf\" @4,0 \"d\" attrib( [\"price \" 10] [\"seats\" 5] [\"price\" 12] ) ]\n"
        "[ \"First\" @4,1 \"d\" ] [ \"Second\" @4,1 \"d\" ]");
    ASSERT_EQ(ReadFirstModel(text, model), kOk);
    const ModelElement& g = *model.At(3, 7);
    EXPECT_EQ(g.name, "LongElem");
    EXPECT_EQ(model.currentElementName, "Second");
    EXPECT_EQ(g.mode, WeightingMode::kPairwise);
    ASSERT_EQ(g.connectionCount, 2);
    EXPECT_EQ(g.connectionRows[1], 4);
    EXPECT_EQ(g.connectionColumns[1], 1);
    EXPECT_EQ(g.directWeights[1], 0.75f);
    // Direction, shape and points are stored as small codes: "down up" is 3, "linear-y" is 2, and
    // "3point" is 1, not 3.
    EXPECT_EQ(g.valfnDirection, 3);
    EXPECT_EQ(g.valfnShape, 2);
    EXPECT_EQ(g.valfnPoints, 1);
    EXPECT_EQ(g.valfnNumbers[4], 5.0f);
    EXPECT_EQ(g.valfnNumbers[5], 0.0f);  // the sixth is always stored as 0
    EXPECT_EQ(g.valfnAttribute, "attribute1");

    const ModelElement& leaf = *model.At(4, 0);
    // "price " loses its blank before names are compared, so the later "price" finds entry 0 and
    // replaces 10 by 12 instead of adding a third entry.
    ASSERT_EQ(leaf.attributeCount, 2);  // trailing blanks cut, a repeated name overwrites
    EXPECT_EQ(leaf.attributeNames[0], "price");
    EXPECT_EQ(leaf.attributeValues[0], 12.0f);
    EXPECT_EQ(leaf.mode, WeightingMode::kUndefined);

    EXPECT_EQ(model.At(4, 1)->name, "Second");  // the later element at a position stands
}

TEST(ReadFirstModel, ValueFunctionDirectionsAndShapes) {
    struct Case {
        const char* words;
        int direction;
        int shape;
    };
    // "up" and "down" are matched one after the other with no blank needed between them, so
    // "downup" equals "down up"; their order matters, giving 2 or 3. A failed match of "linear-x"
    // has already eaten "linear-", which leaves a lone y to complete "linear-y". That is why a
    // bare "y" also gives shape 2.
    const Case cases[] = {
        {"up linear-x", 0, 3},      {"down linear-y", 1, 2}, {"up down smooth-x", 2, 1},
        {"down up smooth-y", 3, 0}, {"downup y", 3, 2},
    };
    for (const Case& c : cases) {
        ConverterModel model;
        const std::string text = Member(std::string("[ \"G\" @0,0 \"d\" conn( @1,0 ) valfn[ ") +
                                        c.words + " 1point 0 0.5 0 0 1 0 1 \"a\" ] ]");
        ASSERT_EQ(ReadFirstModel(text, model), kOk) << c.words;
        EXPECT_EQ(model.At(0, 0)->valfnDirection, c.direction) << c.words;
        EXPECT_EQ(model.At(0, 0)->valfnShape, c.shape) << c.words;
    }
}

// Columns run from 0 to count - 1. Even 31 connections stay below column 50, so the number of
// connections is the only limit they can meet.
std::string Connections(int count) {
    std::string conn;
    for (int k = 0; k < count; ++k)
        conn += "@1," + std::to_string(k) + " ";
    return conn;
}

TEST(ReadFirstModel, ThirtyConnectionsFitAndAThirtyFirstEndsTheList) {
    ConverterModel model;
    ASSERT_EQ(ReadFirstModel(Member(Goal("G", "@0,0", Connections(30))), model), kOk);
    EXPECT_EQ(model.At(0, 0)->connectionCount, 30);
    EXPECT_EQ(model.At(0, 0)->connectionColumns[29], 29);

    // Thirty connections need 30 * 29 / 2 = 435 codes. Odd slots get 3 and even ones -3, so the
    // last two slots, 433 and 434, must differ; a list shifted by one would swap them.
    std::string codes;
    for (int p = 0; p < kMaxPairs; ++p)
        codes += p % 2 ? "3 " : "-3 ";
    ConverterModel full;
    ASSERT_EQ(ReadFirstModel(Member(Goal("G", "@0,0", Connections(30), codes)), full), kOk);
    EXPECT_EQ(full.At(0, 0)->upper[433], 3.0f);
    EXPECT_EQ(full.At(0, 0)->lower[434], 1.0f / 3.0f);

    // The thirty-first connection is left unread and meets the parser where the closing
    // parenthesis should be, hence a syntax error and not a conn list error.
    EXPECT_EQ(ReadFirst(Member(Goal("G", "@0,0", Connections(31)))).text, "syntax error in G");
}

// Only the parenthesis that closes the element list may be missing; an element cut off before its
// own bracket is still a syntax error.
TEST(ReadFirstModel, ListCutOffByTheEndOfTheFileIsComplete) {
    ConverterModel model;
    ASSERT_EQ(ReadFirstModel("VORAN 3+ Model \"m\" ( [ \"A\" @1,0 \"d\" ]", model), kOk);
    EXPECT_NE(model.At(1, 0), nullptr);
    // What follows the closing parenthesis is not read.
    EXPECT_EQ(ReadFirst("VORAN 3+ Model \"m\" ( ) garbage [").status, kOk);
}

}  // namespace
}  // namespace vo2tav
