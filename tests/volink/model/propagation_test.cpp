// Propagation of the weight intervals through the hierarchy: full and incremental
// recomputation, shared goals, goals outside the top goal's reach, and structures with
// cycles or very long chains, which must still end.

#include <gtest/gtest.h>

#include <string>

#include "model_test_support.h"
#include "platform/dos/io_error.h"
#include "volink/model/ahp_hierarchy.h"
#include "volink/model/tav_reader.h"

namespace model {
namespace {

using engine::WeightInterval;

constexpr double kEps = 1e-12;

void ExpectInterval(const WeightInterval& w, double lower, double upper, const char* what) {
    EXPECT_NEAR(w.lower, lower, kEps) << what;
    EXPECT_NEAR(w.upper, upper, kEps) << what;
}

// Two alternatives; w_a / w_b between lower and upper for the goal.
void Ratio(AhpGoal& g, double lower, double upper) {
    g.SetBound(1, 2, upper);
    g.SetBound(2, 1, 1 / lower);
}

// Top -> {Mid, Other}; Mid -> {Low}; all bottom goals over alternatives a, b.
struct Chain {
    std::unique_ptr<AhpHierarchy> h = AhpHierarchy::NewHierarchy("h");
    AhpGoal *top, *mid, *low, *other;
    Chain() {
        h->AddAlternative("a");
        h->AddAlternative("b");
        top = h->AddGoal("Top");
        mid = h->AddGoal("Mid");
        low = h->AddGoal("Low");
        other = h->AddGoal("Other");
        h->SetTopGoal("Top");
        h->LinkGoals("Top", "Mid");
        h->LinkGoals("Top", "Other");
        h->LinkGoals("Mid", "Low");
        Ratio(*top, 1, 1);    // Mid and Other weigh the same
        Ratio(*low, 1, 3);    // a in [1/2, 3/4]
        Ratio(*other, 1, 1);  // a = 1/2
        h->Calculation();
    }
};

TEST(Propagation, FullRecomputationFillsEveryGoalBelowTheTop) {
    Chain c;
    for (AhpGoal* g : {c.top, c.mid, c.low, c.other})
        EXPECT_FALSE(g->WeightInvalid()) << g->Name();
    ExpectInterval(c.low->GetWeights()[0], 0.5, 0.75, "Low");
    ExpectInterval(c.mid->GetWeights()[0], 0.5, 0.75, "Mid has one subgoal");
    ExpectInterval(c.top->GetWeights()[0], 0.5, 0.625, "Top");
    ExpectInterval(c.top->GetWeights()[1], 0.375, 0.5, "Top, b");
}

TEST(Propagation, TighteningMarksThePathUpAndFindWeightRecomputesIt) {
    Chain c;
    c.low->SetBound(1, 2, 2);  // a in [1/2, 2/3]
    EXPECT_TRUE(c.low->WeightInvalid());
    EXPECT_TRUE(c.mid->WeightInvalid());
    EXPECT_TRUE(c.top->WeightInvalid());
    EXPECT_FALSE(c.other->WeightInvalid());
    ExpectInterval(c.top->GetWeights()[0], 0.5, 0.625, "unchanged until FindWeight");
    c.top->FindWeight();
    for (AhpGoal* g : {c.top, c.mid, c.low})
        EXPECT_FALSE(g->WeightInvalid()) << g->Name();
    ExpectInterval(c.top->GetWeights()[0], 0.5, 0.5 * 0.5 + 0.5 * (2.0 / 3), "Top after");
}

TEST(Propagation, LooseningRebuildsTheGoalAndMarksThePathUp) {
    Chain c;
    c.low->SetBound(1, 2, 9);  // loosens the stated 3: a in [1/2, 9/10]
    EXPECT_TRUE(c.low->WeightInvalid());
    EXPECT_TRUE(c.mid->WeightInvalid());
    EXPECT_TRUE(c.top->WeightInvalid());
    EXPECT_FALSE(c.other->WeightInvalid());
    EXPECT_EQ(c.low->GetStatedBound(1, 2), 9);
    c.top->FindWeight();
    ExpectInterval(c.low->GetWeights()[0], 0.5, 0.9, "Low");
    ExpectInterval(c.top->GetWeights()[0], 0.5, 0.7, "Top follows at once");
}

// A drag passes through loosening and tightening steps; the top goal must follow each.
TEST(Propagation, EveryStepOfADragReachesTheTopGoal) {
    Chain c;
    for (double upper : {9.0, 2.0, 5.0, 1.5, 1.25, 4.0}) {
        SCOPED_TRACE(upper);
        c.low->SetBound(1, 2, upper);
        c.top->FindWeight();
        const double a = upper / (1 + upper);  // Low's largest weight of a
        ExpectInterval(c.top->GetWeights()[0], 0.5, 0.5 * 0.5 + 0.5 * a, "Top");
    }
}

TEST(Propagation, ASharedGoalFeedsBothParentsTheSameIntervals) {
    auto h = AhpHierarchy::NewHierarchy("h");
    h->AddAlternative("a");
    h->AddAlternative("b");
    for (const char* name : {"Top", "P1", "P2", "Shared", "Own"})
        h->AddGoal(name);
    h->SetTopGoal("Top");
    h->LinkGoals("Top", "P1");
    h->LinkGoals("Top", "P2");
    h->LinkGoals("P1", "Shared");
    h->LinkGoals("P2", "Shared");
    h->LinkGoals("P2", "Own");
    Ratio(*h->FindGoal("Shared"), 0.25, 2.0 / 3);  // a in [0.2, 0.4]
    Ratio(*h->FindGoal("Own"), 1.5, 4);            // a in [0.6, 0.8]
    Ratio(*h->FindGoal("P2"), 1, 1);               // the two weigh the same
    Ratio(*h->FindGoal("Top"), 1, 1);
    h->Calculation();
    ExpectInterval(h->FindGoal("Shared")->GetWeights()[0], 0.2, 0.4, "Shared");
    ExpectInterval(h->FindGoal("P1")->GetWeights()[0], 0.2, 0.4, "P1");
    ExpectInterval(h->FindGoal("P2")->GetWeights()[0], 0.4, 0.6, "P2 = (Shared + Own) / 2");
    ExpectInterval(h->TopGoal()->GetWeights()[0], 0.3, 0.5, "Top");
}

TEST(Propagation, GoalsOutsideTheTopGoalsReachAreNeverComputed) {
    Chain c;
    AhpGoal* aside = c.h->AddGoal("Aside");
    Ratio(*aside, 1, 2);
    c.h->Calculation();
    EXPECT_TRUE(aside->WeightInvalid());
    EXPECT_EQ(aside->Constraints().Size(), 0);
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(aside->GetWeights()[k], (WeightInterval{0, 1}));
    EXPECT_EQ(aside->GetStatedBound(1, 2), 2);
}

TEST(Propagation, ASubgoalListThatShrankSinceTheRebuildIsNotReadPastItsEnd) {
    Chain c;
    const WeightInterval before = c.top->GetWeights()[0];
    c.h->AddGoal("Extra");
    c.top->Subgoals().Append(c.h->FindGoal("Extra"));
    c.top->SetWeightInvalid();
    c.top->FindWeight();  // Size 2 still matches the first two subgoals: computed as before
    EXPECT_EQ(c.top->GetWeights()[0], before);
    c.top->Subgoals().Remove(c.h->FindGoal("Extra"));
    c.top->Subgoals().Remove(c.h->FindGoal("Other"));
    c.top->SetWeightInvalid();
    c.top->FindWeight();  // Size 2, one subgoal: kept, not read past the list
    EXPECT_EQ(c.top->GetWeights()[0], before);
    EXPECT_FALSE(c.top->WeightInvalid());
}

// Links a file can describe but LinkGoals refuses.
TEST(Propagation, CyclesInTheLinksEnd) {
    const char* text =
        "HIERARCHY\nm\nTOPGOAL\nA\nALTERNATIVES\nx\n0 0\ny\n0 0\nEND\n"
        "GOAL\nA\n0 0\nSUBGOALS\nB\nA\nEND\nSUPERGOALS\nC\nEND\nCONSTRAINTS\n1 2 2\n0 0 0\nEND\n"
        "GOAL\nB\n0 0\nSUBGOALS\nC\nEND\nSUPERGOALS\nA\nEND\nEND\n"
        "GOAL\nC\n0 0\nSUBGOALS\nA\nEND\nSUPERGOALS\nB\nEND\nEND\nEND\n";
    auto h = ReadTav(std::string(text), "CYCLE.TAV");  // runs Calculation
    ASSERT_NE(h, nullptr);
    AhpGoal& a = *h->FindGoal("A");
    for (const AhpGoal* g : h->Goals())
        EXPECT_FALSE(g->WeightInvalid()) << g->Name();
    a.SetBound(1, 2, 1.5);  // marks A and, around the cycle, C and B
    for (const AhpGoal* g : h->Goals())
        EXPECT_TRUE(g->WeightInvalid()) << g->Name();
    a.FindWeight();
    for (const AhpGoal* g : h->Goals())
        EXPECT_FALSE(g->WeightInvalid()) << g->Name();
    h->Calculation();
    for (const WeightInterval& w : a.GetWeights()) {
        EXPECT_GE(w.lower, 0);
        EXPECT_LE(w.upper, 1 + 1e-9);
    }
}

TEST(Propagation, AVeryLongChainNeedsNoDeepRecursion) {
    constexpr int kGoals = 20000;
    std::string text = "HIERARCHY\nm\nTOPGOAL\nG0\nALTERNATIVES\nx\n0 0\ny\n0 0\nEND\n";
    for (int k = 0; k < kGoals; ++k) {
        text += "GOAL\nG" + std::to_string(k) + "\n0 0\n";
        if (k > 0) text += "SUPERGOALS\nG" + std::to_string(k - 1) + "\nEND\n";
        if (k + 1 < kGoals) text += "SUBGOALS\nG" + std::to_string(k + 1) + "\nEND\n";
        text += "END\n";
    }
    text += "GOAL\nG" + std::to_string(kGoals - 1) + "\n0 0\nCONSTRAINTS\n1 3 2\n0 0 0\nEND\nEND\n";
    std::unique_ptr<AhpHierarchy> h;
    // Loading runs Calculation and FindWeight; a walk with one frame per goal would
    // overflow this stack.
    testing::RunOnSmallStack([&] { h = ReadTav(text, "LONG.TAV"); });
    ASSERT_NE(h, nullptr);
    ExpectInterval(h->TopGoal()->GetWeights()[0], 0, 0.75, "the bottom's interval reaches the top");
    AhpGoal& bottom = *h->FindGoal("G" + std::to_string(kGoals - 1));
    testing::RunOnSmallStack([&] {
        bottom.SetBound(1, 2, 2);  // marks all 20000 goals above
        h->TopGoal()->FindWeight();
    });
    EXPECT_FALSE(h->TopGoal()->WeightInvalid());
    ExpectInterval(h->TopGoal()->GetWeights()[0], 0, 2.0 / 3, "after the drag step");
    testing::RunOnSmallStack([&] { h.reset(); });
}

}  // namespace
}  // namespace model
