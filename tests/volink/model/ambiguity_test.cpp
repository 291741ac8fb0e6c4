// The ambiguity index of a goal's bounds and its four-character text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "volink/model/ahp_hierarchy.h"

namespace model {
namespace {

// An upper bound v on the ratio wi / wj, with members counted from 1. The lower bound of a pair is
// given through the reverse entry: {2, 1, 0.5} means w1 / w2 is at least 2.
struct Bound {
    int i, j;
    double v;
};

struct Case {
    const char* what;
    int members;
    std::vector<Bound> bounds;
    double index;
    const char* text;
};

// A top goal over `members` subgoals with the bounds applied by a full recomputation.
std::unique_ptr<AhpHierarchy> GoalWith(const Case& c) {
    auto h = AhpHierarchy::NewHierarchy("h");
    h->AddAlternative("x");
    h->AddGoal("T");
    h->SetTopGoal("T");
    for (int k = 1; k <= c.members; ++k) {
        h->AddGoal("S" + std::to_string(k));
        h->LinkGoals("T", "S" + std::to_string(k));
    }
    for (const Bound& b : c.bounds)
        h->TopGoal()->SetBound(b.i, b.j, b.v);
    h->Calculation();
    return h;
}

TEST(Ambiguity, IndexAndText) {
    // In the pinned case members 1 and 3 have no bound of their own, but w1 / w3 = 2 * 1 follows
    // from the other two pairs, so the index is still 0.
    const Case cases[] = {
        // An unbounded pair contributes 1 / (1 + 1/10000).
        {"three members, no bounds", 3, {}, 1 / 1.0001, "1.00"},
        {"every ratio pinned", 3, {{1, 2, 2}, {2, 1, 0.5}, {2, 3, 1}, {3, 2, 1}}, 0, "0.00"},
        // w1 / w2 in [1, 2]: (2 - 1) / ((1 + 1)(1 + 2)) = 1/6.
        {"one pair from 1 to 2", 2, {{1, 2, 2}, {2, 1, 1}}, 1.0 / 6, "0.17"},
        // Upper bound 4 only: (4 - 1/10000) / ((1 + 1/10000)(1 + 4)).
        {"an upper bound alone", 2, {{1, 2, 4}}, (4 - 1e-4) / (1.0001 * 5), "0.80"},
        {"a single member", 1, {}, 0, "0.00"},
    };
    for (const Case& c : cases) {
        auto h = GoalWith(c);
        AhpGoal& top = *h->TopGoal();
        // The index can be read before UpdateAmbiguity, while the text stays empty until that
        // call, so the order of these checks matters.
        EXPECT_NEAR(top.AmbiguityIndex(), c.index, 1e-12) << c.what;
        EXPECT_EQ(top.AmbiguityText(), "") << "not computed before UpdateAmbiguity";
        top.UpdateAmbiguity();
        EXPECT_EQ(top.AmbiguityText(), c.text) << c.what;
    }
}

TEST(Ambiguity, AReverseBoundOfZeroGivesNoNaN) {
    // GoalWith reads only the member count and the bounds; the last two values are fillers. A
    // reverse bound of 0 puts the lower limit at 1/0, where the plain formula would divide
    // infinity by infinity.
    auto h = GoalWith({"zero", 2, {{1, 2, 0}, {2, 1, 0}}, 0, ""});
    AhpGoal& top = *h->TopGoal();
    top.UpdateAmbiguity();
    const double index = top.AmbiguityIndex();
    // Comparisons with NaN are false, so this range check also catches NaN.
    EXPECT_TRUE(index >= 0 && index <= 1) << index;
    EXPECT_EQ(top.AmbiguityText().size(), 4u);
}

}  // namespace
}  // namespace model
