// Found by the soak: a goal not below the top goal keeps the group size of its last rebuild
// while its group grows; bounds stated since on the comparison page among the new members
// were left out of the saved file.

#include <gtest/gtest.h>

#include <ostream>

#include "volink/model/tav_reader.h"
#include "volink/model/tav_writer.h"

namespace {

struct GrownGroup {
    const char* what;
    bool bottomGoal;  // the group is the alternatives; otherwise the subgoals
};

// A failure names the case, not the bytes of its parameter.
void PrintTo(const GrownGroup& c, std::ostream* os) {
    *os << c.what;
}

class SavedBoundsTest : public ::testing::TestWithParam<GrownGroup> {};

TEST_P(SavedBoundsTest, BoundsOfAGrownGroupAreSaved) {
    auto h = model::AhpHierarchy::NewHierarchy("M");
    h->SetOwner(h.get());
    h->AddAlternative("A");
    h->AddAlternative("B");
    h->AddGoal("Top");
    h->SetTopGoal("Top");
    model::AhpGoal* g = h->AddGoal("Aside");
    if (!GetParam().bottomGoal) {
        h->AddGoal("S1");
        h->AddGoal("S2");
        h->AddGoal("S3");
        ASSERT_TRUE(h->LinkGoals("Aside", "S1"));
        ASSERT_TRUE(h->LinkGoals("Aside", "S2"));
    }
    h->Calculation();
    g->RebuildConstraints();  // as when it was last below the top goal
    ASSERT_EQ(g->Constraints().Size(), 2);
    if (GetParam().bottomGoal)
        h->AddAlternative("C");
    else
        ASSERT_TRUE(h->LinkGoals("Aside", "S3"));
    ASSERT_EQ(g->GroupSize(), 3);
    g->SetBound(1, 2, 2);
    g->SetBound(1, 3, 0.5);
    g->SetBound(3, 2, 4);

    const std::string text = model::FormatTav(*h, "M.TAV");
    std::unique_ptr<model::AhpHierarchy> back = model::ReadTav(text, "M.TAV");
    ASSERT_TRUE(back);
    const model::AhpGoal* b = back->FindGoal("Aside");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetStatedBound(1, 2), 2);
    EXPECT_EQ(b->GetStatedBound(1, 3), 0.5);
    EXPECT_EQ(b->GetStatedBound(3, 2), 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedBoundsTest,
                         ::testing::Values(GrownGroup{"alternatives", true},
                                           GrownGroup{"subgoals", false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
