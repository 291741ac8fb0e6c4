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

// The first member: a goal over three leaves with a value function and attributes.
const std::string kFirst = Member(
    "[ \"G\" @0,0 \"goal\" use: pairwise conn( @1,0 @1,1 @1,2 ) comp( 2 3 4 )"
    " valfn[ up linear-x 1point 1 2 3 4 5 6 7 \"attr\" ] ]\n"
    "[ \"A\" @1,0 \"d\" attrib( [\"price\" 1] [\"seats\" 2] ) ]\n"
    "[ \"B\" @1,1 \"d\" ]\n"
    "[ \"C\" @1,2 \"d\" ]");

TEST(MergeModel, ChecksAgainstTheFirstMember) {
    const std::string valfn = " valfn[ up linear-x 1point 1 2 3 4 5 6 7 \"attr\" ]";
    const std::string goal = "[ \"G\" @0,0 \"other text\" use: pairwise ";
    struct Case {
        std::string elements;
        int status;
        std::string text;
    };
    const Case cases[] = {
        {goal + "conn( @1,0 @1,1 @1,2 ) comp( 1 1 1 )" + valfn + " ]", kOk, ""},
        {"[ \"G\" @0,1 \"d\" ]", kStructureMismatch, "Non-matching model structure"},
        {"[ \"H\" @0,0 \"d\" ]", kNameMismatch, "Non-matching element name"},
        {"[ \"GOAL\" @0,0 \"d\" ]", kNameMismatch, "Non-matching element name"},
        {"[ \"G\" @0,0 \"d\" conn( @1,0 @1,1 @1,2 ) ]", kModeMismatch,
         "Non-matching weighting mode"},  // no "use:" means undefined
        {"[ \"G\" @0,0 \"d\" use: direct ]", kModeMismatch, "Non-matching weighting mode"},
        {goal + "conn( @1,0 @1,2 @1,1 ) ]", kStructureMismatch, "Non-matching model structure"},
        {goal + "conn( @1,0 @1,1 ) ]", kStructureMismatch, "Non-matching model structure"},
        {goal + "conn( @1,0 @1,1 @1,2 @1,3 ) ]", kStructureMismatch,
         "Non-matching model structure"},
        // Positions of connections are compared, not range-checked.
        {goal + "conn( @1,0 @1,1 @99,2 ) ]", kStructureMismatch, "Non-matching model structure"},
        {goal + "conn( @1,0 @1,1 @1,2 ) valfn[ down linear-x 1point 1 2 3 4 5 6 7 \"attr\" ] ]",
         kValfnTypeMismatch, "Non-matching value function type"},
        {goal + "conn( @1,0 @1,1 @1,2 ) valfn[ up linear-y 1point 1 2 3 4 5 6 7 \"attr\" ] ]",
         kValfnTypeMismatch, "Non-matching value function type"},
        {goal + "conn( @1,0 @1,1 @1,2 ) valfn[ up linear-x 3point 1 2 3 4 5 6 7 \"attr\" ] ]",
         kValfnTypeMismatch, "Non-matching value function type"},
        // The type check comes before the numbers are read.
        {goal + "conn( @1,0 @1,1 @1,2 ) valfn[ down linear-x 1point x ] ]", kValfnTypeMismatch,
         "Non-matching value function type"},
        {goal + "conn( @1,0 @1,1 @1,2 ) valfn[ up linear-x 1point 1 2 3 4.5 5 6 7 \"attr\" ] ]",
         kValfnValueMismatch, "Non-matching value function value or attribute range"},
        {goal + "conn( @1,0 @1,1 @1,2 ) valfn[ up linear-x 1point 1 2 3 4 5 6 8 \"attr\" ] ]",
         kValfnValueMismatch, "Non-matching value function value or attribute range"},
        // Numbers 1-3 and 6 and the attribute name are not compared.
        {goal + "conn( @1,0 @1,1 @1,2 ) valfn[ up linear-x 1point 9 9 9 4 5 9 7 \"x\" ] ]", kOk,
         ""},
        // A member without a connection list contributes nothing and is not compared.
        {goal + "]", kOk, ""},
        {"[ \"A\" @1,0 \"d\" attrib( [\"seats\" 9] ) ]", kOk, ""},
        {"[ \"A\" @1,0 \"d\" attrib( [\"colour\" 9] ) ]", kAttributeMismatch,
         "Non-matching attribute"},
        {"[ \"B\" @1,1 \"d\" attrib( [\"price\" 9] ) ]", kAttributeMismatch,
         "Non-matching attribute"},
        // Reading errors keep their statuses in later members.
        {goal + "conn( @1,0 @1,1 @1,2 ) comp( 1 1 ) ]", kCompListError, "error in comp list in G"},
        {goal + "conn( @1,0 @1,1 @1,2 ) comp( 1 1 -10 ) ]", kValueOutOfRange,
         "value out of range in G"},
    };
    for (const Case& c : cases) {
        ConverterModel model;
        ASSERT_EQ(ReadFirstModel(kFirst, model), kOk);
        const int status = MergeModel(Member(c.elements), model);
        EXPECT_EQ(status, c.status) << c.elements;
        if (c.status != kOk) {
            EXPECT_EQ(model.statusText, c.text) << c.elements;
        }
    }
}

struct Bounds {
    float lower[3];
    float upper[3];
};

Bounds MergeCodes(std::initializer_list<std::string> members) {
    ConverterModel model;
    bool first = true;
    for (const std::string& m : members) {
        const int status = first ? ReadFirstModel(m, model) : MergeModel(m, model);
        EXPECT_EQ(status, kOk) << m << model.statusText;
        first = false;
    }
    Bounds b{};
    const ModelElement* g = model.At(0, 0);
    if (g == nullptr) {
        ADD_FAILURE() << "no element at @0,0";
        return b;
    }
    for (std::size_t p = 0; p < 3; ++p) {
        b.lower[p] = g->lower[p];
        b.upper[p] = g->upper[p];
    }
    return b;
}

void ExpectBounds(const Bounds& got, const Bounds& want, const char* what) {
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(got.lower[p], want.lower[p]) << what << " lower " << p;
        EXPECT_EQ(got.upper[p], want.upper[p]) << what << " upper " << p;
    }
}

TEST(MergeModel, BoundsRunFromTheSmallestToTheLargestRatio) {
    ExpectBounds(MergeCodes({ThreeLeaves("3 -2 1"), ThreeLeaves("5 -4 1"), ThreeLeaves("4 2 1")}),
                 {{3, 0.25f, 1}, {5, 2, 1}}, "three members");
    // A first member without judgments contributes the ratio 1 to both ends.
    ExpectBounds(MergeCodes({Member(Goal("G", "@0,0", "@1,0 @1,1 @1,2") + Leaf("A", "@1,0") +
                                    Leaf("B", "@1,1") + Leaf("C", "@1,2")),
                             ThreeLeaves("3 -3 1")}),
                 {{1, 1.0f / 3, 1}, {3, 1, 1}}, "first without comp");
    // ... and so does a first member whose codes are all 0.
    ExpectBounds(MergeCodes({ThreeLeaves("0 0 0"), ThreeLeaves("3 -3 1")}),
                 {{1, 1.0f / 3, 1}, {3, 1, 1}}, "first all zero");
    // A single code 0 pulls the lower bound to 0.
    ExpectBounds(MergeCodes({ThreeLeaves("0 2 2"), ThreeLeaves("3 3 3")}), {{0, 2, 2}, {3, 3, 3}},
                 "one zero");
    // A later member omitting the element leaves the bounds as they were.
    ExpectBounds(MergeCodes({ThreeLeaves("3 3 3"), Member(Leaf("A", "@1,0"))}),
                 {{3, 3, 3}, {3, 3, 3}}, "omitted");
    // Each member's codes go through its own scale; the scale does not carry over.
    ExpectBounds(MergeCodes({ThreeLeaves("2 2 2", "cmpscale( 9 8 7 6 5 4 3 1.5 1 )"),
                             ThreeLeaves("2 -2 9")}),
                 {{1.5f, 0.5f, 1.5f}, {2, 1.5f, 9}}, "own scales");
}

TEST(MergeModel, CurrentElementNameCarriesOverToTheNextMember) {
    ConverterModel model;
    ASSERT_EQ(ReadFirstModel(kFirst, model), kOk);
    EXPECT_EQ(model.currentElementName, "C");
    EXPECT_EQ(MergeModel("VORAN 3+ Model \"m\" x", model), kSyntaxError);
    EXPECT_EQ(model.statusText, "syntax error in C");
    EXPECT_EQ(MergeModel("VORAN 2+ Model \"m\" ( )", model), kBadVersion);
    EXPECT_EQ(model.statusText, "Unrecognized model version number '2+'");
}

TEST(MergeModel, ScratchRecordIsClearedBetweenElements) {
    // The first element has attributes; the next one, parsed into the same record, must
    // not inherit them when its own list is compared.
    ConverterModel model;
    ASSERT_EQ(ReadFirstModel(kFirst, model), kOk);
    EXPECT_EQ(MergeModel(Member("[ \"A\" @1,0 \"d\" attrib( [\"price\" 3] ) ]\n"
                                "[ \"B\" @1,1 \"d\" attrib( ) ]"),
                         model),
              kOk)
        << model.statusText;
}

}  // namespace
}  // namespace vo2tav
