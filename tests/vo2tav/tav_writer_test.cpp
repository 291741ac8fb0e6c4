#include "vo2tav/tav_writer.h"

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

// Lines joined with CR LF, each ended by one.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// Starts the model from the first text and merges each later one into it, in list order. EXPECT_EQ
// is used because an ASSERT macro needs a function returning void; after a bad status the loop
// goes on and the model is returned as it stands.
ConverterModel Read(std::initializer_list<std::string> members) {
    ConverterModel model;
    bool first = true;
    for (const std::string& m : members) {
        const int status = first ? ReadFirstModel(m, model) : MergeModel(m, model);
        EXPECT_EQ(status, kOk) << model.statusText;
        first = false;
    }
    return model;
}

// The two numbers are 90 plus 120 for each row below the top goal's, and 130 plus 20 for each
// connected element before it in its row. Y is two rows below Top and comes after X, hence 330
// 150; Lone has no parent and takes up no place. Code -2 on Cost means w_1 / w_2 = 1/2, written
// once as 0.5 and once, with the indices swapped, as 2.
TEST(WriteTav, ThreeLevelModelExactly) {
    // Top at row 1 (row 0 holds an unconnected element), two criteria, two alternatives,
    // one alternative without a parent, one criterion connected to one alternative only.
    const ConverterModel model =
        Read({Member(Leaf("Note", "@0,3") + Goal("Top", "@1,5", "@2,0 @2,4", "3") +
                     Goal("Cost", "@2,0", "@3,1 @3,2", "-2") + Goal("Use", "@2,4", "@3,2") +
                     Leaf("Lone", "@3,0") + Leaf("X", "@3,1") + Leaf("Y", "@3,2"))});
    std::string out;
    const WriteResult result = WriteTav(model, out);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(out, Lines({"HIERARCHY",
                          "vo2tav.tav",
                          "TOPGOAL",
                          "Top",
                          "ALTERNATIVES",
                          "X",
                          "330 130",
                          "Y",
                          "330 150",
                          "END",
                          "GOAL",
                          "Cost",
                          "210 130",
                          "SUPERGOALS",
                          "Top",
                          "END",
                          "CONSTRAINTS",
                          "1  5.0000000000E-01 2",
                          "2  2.0000000000E+00 1",
                          "0  0.0000000000e+00 0",
                          "END",
                          "GOAL",
                          "Use",
                          "210 150",
                          "SUPERGOALS",
                          "Top",
                          "END",
                          "CONSTRAINTS",
                          "0  0.0000000000e+00 0",
                          "END",
                          "GOAL",
                          "Top",
                          "90 130",
                          "SUBGOALS",
                          "Cost",
                          "Use",
                          "END",
                          "CONSTRAINTS",
                          "1  3.0000000000E+00 2",
                          "2  3.3333334327E-01 1",
                          "0  0.0000000000e+00 0",
                          "END",
                          "END"}));
}

TEST(WriteTav, TwoMembersGiveTheIntervalOfTheirRatios) {
    // Leaves out element B although the goal still connects to @1,1; Read expects the merge to
    // return kOk all the same.
    const std::string second = Member(Goal("G", "@0,0", "@1,0 @1,1", "5") + Leaf("A", "@1,0"));
    const ConverterModel model =
        Read({Member(Goal("G", "@0,0", "@1,0 @1,1", "3") + Leaf("A", "@1,0") + Leaf("B", "@1,1")),
              second});
    std::string out;
    ASSERT_TRUE(WriteTav(model, out).ok);
    // Codes 3 and 5 put w_1 / w_2 in [3, 5], so the line for 1 over 2 carries 5 and the line for 2
    // over 1 carries 1/3. The pattern runs on to the 0 of the closing line, so an extra constraint
    // in between would fail.
    EXPECT_NE(out.find("\r\nCONSTRAINTS\r\n1  5.0000000000E+00 2\r\n2  3.3333334327E-01 1\r\n0  "),
              std::string::npos)
        << out;
}

TEST(WriteTav, ParentsInRowOrderAndSubgoalsOnlyAboveTheLastRow) {
    // P1 and P2 share S; P2 reaches into the last row as well, so it has no SUBGOALS.
    const ConverterModel model = Read({Member(
        Goal("T", "@0,0", "@1,0 @1,1", "1") + Goal("P1", "@1,0", "@2,0") +
        Goal("P2", "@1,1", "@2,0 @3,0", "1") + Goal("S", "@2,0", "@3,0") + Leaf("L", "@3,0"))});
    std::string out;
    ASSERT_TRUE(WriteTav(model, out).ok);
    // One block names both parents of S. Its own connection leads to the last row, so CONSTRAINTS
    // follows the parents directly.
    EXPECT_NE(out.find("GOAL\r\nS\r\n330 130\r\nSUPERGOALS\r\nP1\r\nP2\r\nEND\r\nCONSTRAINTS"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("GOAL\r\nP2\r\n210 150\r\nSUPERGOALS\r\nT\r\nEND\r\nCONSTRAINTS"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("GOAL\r\nP1\r\n210 130\r\nSUPERGOALS\r\nT\r\nEND\r\nSUBGOALS\r\nS\r\nEND"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("ALTERNATIVES\r\nL\r\n450 130\r\nEND"), std::string::npos) << out;
}

TEST(WriteTav, ALineEndInsideANameStaysOnItsNameLine) {
    // The quoted names run over a line end of the member file.
    const ConverterModel model = Read({Member(Goal("To\np", "@0,0", "@1,0 @1,1", "3") +
                                              Leaf("A\nx", "@1,0") + Leaf("B", "@1,1"))});
    std::string out;
    ASSERT_TRUE(WriteTav(model, out).ok);
    EXPECT_NE(out.find("TOPGOAL\r\nTo p\r\nALTERNATIVES\r\nA x\r\n210 130\r\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("GOAL\r\nTo p\r\n90 130\r\nCONSTRAINTS"), std::string::npos) << out;
    // Every line feed of the text ends a CR LF line.
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (out[k] == '\n') {
            EXPECT_TRUE(k > 0 && out[k - 1] == '\r') << k;
        }
    }
}

TEST(WriteTav, UnboundedRatiosWriteNoLine) {
    // Code 0 on (1,2): lower bound 0, so w_2 / w_1 has no bound and no line; a negative
    // code over a scale value 0 gives an upper bound without end, which is left out too.
    const ConverterModel model = Read({ThreeLeaves("0 -2 2", "cmpscale( 9 8 7 6 5 4 3 0 1 )")});
    std::string out;
    // The lines expected below stand in order of their first index. The one for 3 over 1 comes
    // from the infinite lower bound of (1,3), whose inverse is 0.
    ASSERT_TRUE(WriteTav(model, out).ok);
    // Scale: code 2 means 0, so -2 means 1/0. Bounds (1,2) 0..0, (1,3) inf..inf, (2,3) 0..0.
    EXPECT_EQ(out.substr(out.rfind("CONSTRAINTS")),
              Lines({"CONSTRAINTS", "1  0.0000000000E+00 2", "2  0.0000000000E+00 3",
                     "3  0.0000000000E+00 1", "0  0.0000000000e+00 0", "END", "END"}));
    EXPECT_EQ(out.find("inf"), std::string::npos);
    EXPECT_EQ(out.find("nan"), std::string::npos);
}

TEST(WriteTav, StructuralFailures) {
    struct Case {
        std::string elements;
        std::string message;
        std::string written;  // the end of what stays written
    };
    // On failure the text written so far stays in out, and its end shows how far the writer came.
    // In the second case the only connection of A leads to its own row, so nothing connected lies
    // below the top. In the last one H is already listed when the empty place @1,3 is met.
    const Case cases[] = {
        {Leaf("A", "@0,0") + Leaf("B", "@1,0"), "Cannot find topelement of hierarcy\r\n",
         "HIERARCHY\r\nvo2tav.tav\r\n"},
        {Goal("A", "@2,0", "@2,1", "") + Leaf("B", "@2,1") + Leaf("C", "@1,7"),
         "No elemets in hierarcy\r\n", "TOPGOAL\r\nA\r\n"},
        {"[ \"G\" @0,0 \"d\" conn( @1,0 @1,1 ) ]" + Leaf("A", "@1,0") + Leaf("B", "@1,1"),
         "Non-pairwise weighting mode in element G\r\n", "GOAL\r\nG\r\n90 130\r\n"},
        {Goal("G", "@0,0", "@1,0 @1,3") + Goal("H", "@1,0", "@2,0") + Leaf("L", "@2,0"),
         "No element at connection @1,3 of element G\r\n", "SUBGOALS\r\nH\r\n"},
    };
    for (const Case& c : cases) {
        const ConverterModel model = Read({Member(c.elements)});
        std::string out;
        const WriteResult result = WriteTav(model, out);
        EXPECT_FALSE(result.ok) << c.elements;
        EXPECT_EQ(result.message, c.message) << c.elements;
        // Without this check the unsigned subtraction below would wrap for a short text, and
        // substr would throw.
        ASSERT_GE(out.size(), c.written.size()) << out;
        EXPECT_EQ(out.substr(out.size() - c.written.size()), c.written) << out;
    }
}

TEST(WriteTav, CountsTheRatioBoundsOfZeroAndBelow) {
    // Scale values from code 9 down to code 1: code 1 is -2, code 2 is 0, code 3 is 1e-45.
    const std::string scale = "cmpscale( 9 8 7 6 5 4 1e-45 0 -2 )";
    struct Case {
        const char* comp;
        int dropped;
    };
    const Case cases[] = {
        {"4 5 6", 0},   // an ordinary judgment
        {"3 3 3", 0},   // 1e-45 and its reciprocal (infinite for a float: no bound, no line)
        {"1 4 4", 2},   // -2 and its reciprocal -0.5 are written
        {"2 4 4", 1},   // 0 is written; its reciprocal is infinite, no bound
        {"-2 4 4", 1},  // w1 / w2 = 1 / 0: no line for it, and w2 <= 0 w1 is written
        {"1 -1 2", 5},
    };
    for (const Case& c : cases) {
        const ConverterModel model = Read({ThreeLeaves(c.comp, scale)});
        std::string out;
        const WriteResult result = WriteTav(model, out);
        ASSERT_TRUE(result.ok) << c.comp;
        EXPECT_EQ(result.droppedBounds, c.dropped) << c.comp << "\n" << out;
    }
}

}  // namespace
}  // namespace vo2tav
