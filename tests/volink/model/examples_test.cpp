// The sample models: reproducible from their builder, and shaped as promised.

#include <gtest/gtest.h>

#include <set>

#include "example_models.h"
#include "model_test_support.h"
#include "volink/model/tav_reader.h"
#include "volink/model/tav_writer.h"

namespace model {
namespace {

const std::string kDir = VOLINK_EXAMPLES;

TEST(Examples, CommittedFilesAreWhatTheBuilderWrites) {
    // The files are compared byte for byte, so a change to a builder's names, positions or
    // judgments also needs the committed file written anew. ReadBytes gives an empty string for a
    // file it cannot open, so a missing file shows up here as a mismatch.
    EXPECT_EQ(testing::ReadBytes(kDir + "/CAR.TAV"),
              FormatTav(*examples::BuildCarModel(), "CAR.TAV"));
    EXPECT_EQ(testing::ReadBytes(kDir + "/LARGE.TAV"),
              FormatTav(*examples::BuildLargeModel(), "LARGE.TAV"));
}

// Every box lies in the work area, boxes in one column do not overlap, and every name fits
// its box: centred 18 pixels left of the box's centre, 8 characters reach its left edge.
void ExpectBoxesFit(const AhpHierarchy& h) {
    // A goal is an AhpAlternative too, so one list holds both kinds, and a goal is also checked
    // against an alternative that shares its column.
    std::vector<const AhpAlternative*> all(h.Alternatives().begin(), h.Alternatives().end());
    for (const AhpGoal* g : h.Goals())
        all.push_back(g);
    for (const AhpAlternative* e : all) {
        EXPECT_LE(e->Name().size(), 8u) << e->Name();
        EXPECT_GE(e->X - 50, 0) << e->Name();
        EXPECT_LE(e->X + 50, 639) << e->Name();
        // The large model's fullest columns start at 122 and step by 18: the top box reaches up to
        // 114, and the thirteenth, centred at 338, reaches down to 346.
        EXPECT_GE(e->Y - 8, 110) << e->Name();
        EXPECT_LE(e->Y + 8, 349) << e->Name();
        for (const AhpAlternative* o : all) {
            if (o != e && o->X == e->X) {
                EXPECT_GT(std::abs(o->Y - e->Y), 16) << e->Name();
            }
        }
    }
}

int Depth(const AhpGoal& g) {
    int depth = 0;
    // A goal without subgoals has depth 0, and the longest branch counts: Overall, Quality,
    // Hardware, Engine gives 3. The recursion ends because the links form no cycle.
    for (const AhpAlternative* e : g.Subgoals())
        depth = std::max(depth, 1 + Depth(*e->AsGoal()));
    return depth;
}

TEST(Examples, CarModelHasThreeCriteriaOverFourCars) {
    auto h = ReadTav(testing::ReadBytes(kDir + "/CAR.TAV"), "CAR.TAV");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Alternatives().Count(), 4);
    ASSERT_NE(h->TopGoal(), nullptr);
    EXPECT_EQ(h->TopGoal()->Subgoals().Count(), 3);
    for (const AhpAlternative* c : h->TopGoal()->Subgoals())
        EXPECT_EQ(c->AsGoal()->GetStatedBound(1, 2) != engine::kNoBound, true) << c->Name();
    for (int a = 0; a < 4; ++a) {
        const engine::WeightInterval& w = h->TopGoal()->GetWeights()[a];
        EXPECT_GT(w.lower, 0.05);
        EXPECT_LT(w.upper, 0.6);
        EXPECT_GT(w.upper - w.lower, 0.05);  // interval judgments give intervals
    }
    ExpectBoxesFit(*h);
}

TEST(Examples, LargeModelHasThreeLevelsAndFullGroupsOfThirteen) {
    auto h = ReadTav(testing::ReadBytes(kDir + "/LARGE.TAV"), "LARGE.TAV");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Alternatives().Count(), 13);
    ASSERT_NE(h->TopGoal(), nullptr);
    EXPECT_EQ(Depth(*h->TopGoal()), 3);
    EXPECT_EQ(h->FindGoal(examples::kLargeWideGoal)->Subgoals().Count(), 13);
    int bottoms = 0;
    for (const AhpGoal* g : h->Goals()) {
        const int n = g->GroupSize();
        EXPECT_EQ(g->Constraints().Size(), n) << g->Name() << " is below the top goal";
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                if (i != j) {
                    // The builder takes its judgments from the 1/9 to 9 scale, so the largest of
                    // five members' values is at most 9.
                    EXPECT_LT(g->GetStatedBound(i, j), 10) << g->Name();
                }
            }
        }
        if (!g->HasSubgoals()) ++bottoms;
    }
    // The 13 technology goals have no subgoals, nor do six others such as Purchase and Noise.
    EXPECT_GE(bottoms, 13);
    // Engine, Gearbox and Electric are each linked under both Hardware and Service.
    EXPECT_EQ(h->FindGoal(examples::kLargeBottomGoal)->Supergoals().Count(), 2);
    for (int a = 0; a < 13; ++a) {
        const engine::WeightInterval& w = h->TopGoal()->GetWeights()[a];
        EXPECT_GE(w.lower, 0);
        EXPECT_LE(w.lower, w.upper);
        EXPECT_LT(w.upper, 0.5);
    }
    ExpectBoxesFit(*h);
}

}  // namespace
}  // namespace model
