// Writing TAV files: the exact bytes and the round trip through the reader.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "example_models.h"
#include "model_test_support.h"
#include "volink/model/tav_reader.h"
#include "volink/model/tav_writer.h"

namespace model {
namespace {

// Two cars, a bottom goal Price under the top goal, and a goal aside from the top.
std::unique_ptr<AhpHierarchy> SmallModel() {
    // The hierarchy's own name never reaches the file: the second line holds the save name handed
    // to FormatTav, so "NoName" must not appear in the expected bytes.
    auto h = AhpHierarchy::NewHierarchy("NoName");
    const auto place = [](AhpAlternative* e, std::int16_t x, std::int16_t y) {
        e->X = x;
        e->Y = y;
    };
    place(h->AddAlternative("Car A"), 330, 170);
    place(h->AddAlternative("Car B"), 330, 210);
    place(h->AddGoal("Top"), 90, 230);
    place(h->AddGoal("Price"), 210, -3);
    // Left without coordinates, links or a place under the top goal, so its section shows 0 0 and
    // neither SUBGOALS nor SUPERGOALS.
    h->AddGoal("Aside");
    h->SetTopGoal("Top");
    h->LinkGoals("Top", "Price");
    AhpGoal& price = *h->FindGoal("Price");
    // SetBound(i, j, u) states w_i <= u * w_j. Here A <= 2B and B <= A, so with weights summing to
    // 1, Car A lies in [1/2, 2/3] and Car B in [1/3, 1/2]. Price is the only subgoal of Top, so
    // these are also the final weights, written as [0.50,0.67] and [0.33,0.50].
    price.SetBound(1, 2, 2);
    price.SetBound(2, 1, 1);
    h->FindGoal("Aside")->SetBound(2, 1, 0.5);
    h->Calculation();
    return h;
}

TEST(TavWriter, WritesTheExactBytes) {
    auto h = SmallModel();
    // Goals come out newest first, alternatives in the order they were added. Each name list and
    // each goal section has its own END, while the row starting with 0 closes the constraints. The
    // last END closes the goals, before WEIGHTS.
    EXPECT_EQ(FormatTav(*h, "C:\\MODELS\\CAR.TAV"),
              "HIERARCHY\r\n"
              "C:\\MODELS\\CAR.TAV\r\n"
              "TOPGOAL\r\nTop\r\n"
              "ALTERNATIVES\r\nCar A\r\n330 170\r\nCar B\r\n330 210\r\nEND\r\n"
              "GOAL\r\nAside\r\n0 0\r\nCONSTRAINTS\r\n"
              "2  5.0000000000E-01 1\r\n"
              "0  0.0000000000E+00 0\r\nEND\r\n"
              "GOAL\r\nPrice\r\n210 -3\r\nSUPERGOALS\r\nTop\r\nEND\r\nCONSTRAINTS\r\n"
              "1  2.0000000000E+00 2\r\n"
              "2  1.0000000000E+00 1\r\n"
              "0  0.0000000000E+00 0\r\nEND\r\n"
              "GOAL\r\nTop\r\n90 230\r\nSUBGOALS\r\nPrice\r\nEND\r\nCONSTRAINTS\r\n"
              "0  0.0000000000E+00 0\r\nEND\r\n"
              "END\r\n"
              "WEIGHTS\r\nCar A[0.50,0.67]\r\nCar B[0.33,0.50]\r\n");
}

TEST(TavWriter, WithoutTopGoalOrAlternativesThoseSectionsAreLeftOut) {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    EXPECT_EQ(FormatTav(*h, "E.TAV"), "HIERARCHY\r\nE.TAV\r\nEND\r\n");
    h->AddGoal("G");
    h->FindGoal("G")->Constraints().RecordStated(1, 2, 9999.999);  // no bound: not written
    EXPECT_EQ(FormatTav(*h, "E.TAV"),
              "HIERARCHY\r\nE.TAV\r\nGOAL\r\nG\r\n0 0\r\nCONSTRAINTS\r\n0  0.0000000000E+00 0\r\n"
              "END\r\nEND\r\n");
}

TEST(TavWriter, GoalSectionsFollowTheGoalList) {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    for (const char* name : {"A", "B", "C"})
        h->AddGoal(name);
    std::string text = FormatTav(*h, "X.TAV");
    EXPECT_LT(text.find("GOAL\r\nC\r\n"), text.find("GOAL\r\nB\r\n"));
    EXPECT_LT(text.find("GOAL\r\nB\r\n"), text.find("GOAL\r\nA\r\n"));
}

// Everything the round trip must keep, for every goal.
void ExpectSameModel(const AhpHierarchy& a, const AhpHierarchy& b) {
    // A failed ASSERT returns from this helper at once, so the loop below cannot index past the
    // end of b's list.
    ASSERT_EQ(a.Alternatives().Count(), b.Alternatives().Count());
    for (int k = 0; k < a.Alternatives().Count(); ++k) {
        const AhpAlternative& x = *a.Alternatives()[k];
        const AhpAlternative& y = *b.Alternatives()[k];
        EXPECT_EQ(x.Name(), y.Name());
        EXPECT_EQ(x.X, y.X);
        EXPECT_EQ(x.Y, y.Y);
    }
    ASSERT_EQ(a.Goals().Count(), b.Goals().Count());
    ASSERT_EQ(a.TopGoal() != nullptr, b.TopGoal() != nullptr);
    if (a.TopGoal()) {
        EXPECT_EQ(a.TopGoal()->Name(), b.TopGoal()->Name());
    }
    for (const AhpGoal* g : a.Goals()) {
        // Goals are matched by name, whereas alternatives are matched by position, since bounds
        // and weights refer to them by index.
        const AhpGoal* h = b.FindGoal(g->Name());
        ASSERT_NE(h, nullptr) << g->Name();
        EXPECT_EQ(g->X, h->X);
        EXPECT_EQ(g->Y, h->Y);
        EXPECT_EQ(testing::Names(g->Subgoals()), testing::Names(h->Subgoals())) << g->Name();
        EXPECT_EQ(testing::Names(g->Supergoals()), testing::Names(h->Supergoals())) << g->Name();
        // Indices count from 1 and run past the group of a small model, so pairs nobody stated are
        // compared as well.
        for (int i = 1; i <= 13; ++i) {
            for (int j = 1; j <= 13; ++j) {
                const double u = g->GetStatedBound(i, j), v = h->GetStatedBound(i, j);
                // Ten decimals in the file: equal to about one part in 1e10.
                EXPECT_NEAR(u, v, 1e-10 * std::fabs(u)) << g->Name() << " " << i << "," << j;
            }
        }
    }
    if (a.TopGoal()) {
        for (int k = 0; k < a.Alternatives().Count(); ++k) {
            // The WEIGHTS section keeps two decimals, so 2/3 is stored as 0.67, off by about
            // 0.003. Agreement within 1e-8 therefore requires weights computed again from the
            // bounds that were read.
            EXPECT_NEAR(a.TopGoal()->GetWeights()[k].lower, b.TopGoal()->GetWeights()[k].lower,
                        1e-8);
            EXPECT_NEAR(a.TopGoal()->GetWeights()[k].upper, b.TopGoal()->GetWeights()[k].upper,
                        1e-8);
        }
    }
}

TEST(TavWriter, RoundTripKeepsTheModel) {
    for (auto build : {&SmallModel, &examples::BuildCarModel, &examples::BuildLargeModel}) {
        auto original = build();
        auto loaded = ReadTav(FormatTav(*original, "RT.TAV"), "RT.TAV");
        ASSERT_NE(loaded, nullptr);
        // The loaded model goes by the save name, not by the name the original was created with.
        EXPECT_EQ(loaded->Name(), "RT.TAV");
        ExpectSameModel(*original, *loaded);
    }
}

TEST(TavWriter, RecordedButUnappliedBoundsAreSavedAsStated) {
    auto h = SmallModel();
    AhpGoal& price = *h->FindGoal("Price");
    // SmallModel states A <= 2B, hence B >= 0.5A, and B <= 0.4A contradicts it. The writer must
    // use the stated value, not the one the calculation works with.
    price.SetBound(2, 1, 0.4);  // below the implied lower bound 0.5: only recorded
    EXPECT_EQ(price.GetStatedBound(2, 1), 0.4);
    std::string text = FormatTav(*h, "X.TAV");
    EXPECT_NE(text.find("2  4.0000000000E-01 1\r\n"), std::string::npos);
}

TEST(TavWriter, EveryBoundIsWrittenSoThatItReadsBackAsABound) {
    // Ten decimals: the bound just below the no-bound limit would be spelled as the limit,
    // and the largest doubles as an overflow.
    const struct {
        // 9999.99899995 is 9.99999899995E+03, which rounding to ten decimals would turn into
        // 9.9999990000E+03, the limit itself. The expected digits are cut to ...8999 instead.
        double v;
        // The expected row, or an empty string when the value counts as no bound and no row may be
        // written.
        const char* line;
    } cases[] = {
        {std::nextafter(engine::kBoundLimit, 0.0), "1  9.9999989999E+03 2\r\n"},
        {9999.99899995, "1  9.9999989999E+03 2\r\n"},
        {9999.9989999, "1  9.9999989999E+03 2\r\n"},
        {9999.99899, "1  9.9999989900E+03 2\r\n"},
        {-DBL_MAX, "1 -1.7976931348E+308 2\r\n"},
        {-std::numeric_limits<double>::infinity(), ""},
    };
    for (const auto& c : cases) {
        auto h = AhpHierarchy::NewHierarchy("NoName");
        h->AddAlternative("A");
        h->AddAlternative("B");
        AhpGoal& g = *h->AddGoal("G");
        g.Constraints().RecordStated(1, 2, c.v);
        const std::string text = FormatTav(*h, "X.TAV");
        // The start of the closing row is part of the search text, so the expected row must be the
        // only one, and for an empty line the block must hold none.
        const std::string block = "CONSTRAINTS\r\n" + std::string(c.line) + "0  ";
        EXPECT_NE(text.find(block), std::string::npos) << c.v << "\n" << text;
        // The hierarchy that ReadTav returns lives only until the end of this statement, so the
        // bound is copied out as a plain double.
        const double read = ReadTav(text, "X.TAV")->FindGoal("G")->GetStatedBound(1, 2);
        EXPECT_EQ(engine::IsBound(read), *c.line != '\0') << c.v;
    }
}

TEST(TavWriter, LongNamesAndTheSaveNameAreWrittenWhole) {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    std::string path = "D:\\A VERY\\LONG\\DIRECTORY\\PATH\\BEYOND\\THIRTY\\CHARS\\M.TAV";
    std::string text = FormatTav(*h, path);
    EXPECT_EQ(text, "HIERARCHY\r\n" + path + "\r\nEND\r\n");
    // The file holds the whole path, but the name of the model read back stops at 30 characters,
    // here just after "PATH\".
    EXPECT_EQ(ReadTav(text, path)->Name(), path.substr(0, 30));
}

}  // namespace
}  // namespace model
