// The hierarchy's objects: creation limits, names, links and their invariants, removal and
// the abstract-call lines.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model_test_support.h"
#include "volink/model/ahp_hierarchy.h"

namespace model {
namespace {

using testing::GoalNames;
using testing::Names;
using Strings = std::vector<std::string>;

TEST(ElementList, RemovalShiftsLaterEntriesAndClearsTheFreedSlot) {
    AhpAlternative a("a"), b("b"), c("c");
    ElementList list;
    for (AhpAlternative* e : {&a, &b, &c})
        ASSERT_TRUE(list.Append(e));
    // IndexOf counts from 0: with the first entry gone, c moves from index 2 to 1. Removing a
    // second time returns false, as the list no longer holds the pointer.
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_EQ(Names(list), (Strings{"b", "c"}));
    EXPECT_FALSE(list.Remove(&a));
    EXPECT_EQ(list.IndexOf(&c), 1);

    ElementList full;
    // The same pointer goes in 13 times, so Append does not refuse duplicates. Uniqueness has to
    // be kept by the callers, and the fourteenth entry is refused for lack of room.
    for (int k = 0; k < 13; ++k)
        EXPECT_TRUE(full.Append(&a));
    EXPECT_FALSE(full.Append(&b));
    EXPECT_EQ(full.Count(), 13);
}

TEST(Hierarchy, AlternativesStopAtThirteenAndNamesAreUnique) {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    EXPECT_EQ(h->Owner(), nullptr);
    for (int k = 1; k <= 13; ++k)
        ASSERT_NE(h->AddAlternative("A" + std::to_string(k)), nullptr);
    // At the limit the call returns null and leaves the list as it was, so a caller must test the
    // result before using it.
    EXPECT_EQ(h->AddAlternative("A14"), nullptr);
    EXPECT_EQ(h->Alternatives().Count(), 13);
    EXPECT_EQ(h->FindAlternative("A14"), nullptr);

    auto g = AhpHierarchy::NewHierarchy("NoName");
    ASSERT_NE(g->AddAlternative("Car"), nullptr);
    EXPECT_EQ(g->AddAlternative("Car"), nullptr);
    EXPECT_EQ(g->AddAlternative("car")->Name(), "car");  // compared exactly
    // An alternative and a goal may share a name; two goals may not.
    AhpGoal* goal = g->AddGoal("Car");
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->Owner(), g.get());
    EXPECT_EQ(g->AddGoal("Car"), nullptr);
    // Where AddGoal answers null for a taken name, FindOrCreateGoal hands back the goal that
    // already has it.
    EXPECT_EQ(g->FindOrCreateGoal("Car"), goal);
    // A goal's owner is its hierarchy, while an alternative added to the same hierarchy has none.
    EXPECT_EQ(g->FindAlternative("Car")->Owner(), nullptr);
}

TEST(Hierarchy, NamesAreCutToThirtyCharactersForStorageAndLookUp) {
    auto h = AhpHierarchy::NewHierarchy(std::string(40, 'h'));
    EXPECT_EQ(h->Name(), std::string(30, 'h'));
    const std::string long35 = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::string first30 = long35.substr(0, 30);
    AhpGoal* goal = h->AddGoal(long35);
    EXPECT_EQ(goal->Name(), first30);
    EXPECT_EQ(h->FindGoal(first30), goal);
    // Look-up cuts its argument to 30 characters before comparing, so whatever follows the
    // thirtieth makes no difference.
    EXPECT_EQ(h->FindGoal(first30 + "other tail"), goal);
    // Uniqueness is judged on the cut name: the added mark is character 31 and is dropped, which
    // leaves a name already taken.
    EXPECT_EQ(h->AddGoal(first30 + "!"), nullptr);
    AhpAlternative* alt = h->AddAlternative(long35);
    EXPECT_EQ(h->FindAlternative(first30), alt);
    EXPECT_EQ(h->AddAlternative(first30 + "?"), nullptr);
}

TEST(Hierarchy, GoalListRunsFromTheLastCreatedGoal) {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    for (const char* name : {"A", "B", "C"})
        h->AddGoal(name);
    // A new goal goes in front of the earlier ones, so the order is the reverse of creation.
    // Deleting from the middle keeps the order of the rest.
    EXPECT_EQ(GoalNames(*h), (Strings{"C", "B", "A"}));
    h->DeleteGoal("B");
    EXPECT_EQ(GoalNames(*h), (Strings{"C", "A"}));
    EXPECT_EQ(h->FindGoal("B"), nullptr);
    EXPECT_NE(h->AddGoal("B"), nullptr);  // the name is free again
}

TEST(Hierarchy, LinksAreHeldInBothDirectionsOnce) {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    h->AddGoal("P");
    h->AddGoal("C");
    // The first name is the parent, the second the child. A repeated link and an unknown name both
    // return false, and the lists keep a single entry for the pair.
    EXPECT_TRUE(h->LinkGoals("P", "C"));
    EXPECT_FALSE(h->LinkGoals("P", "C"));
    EXPECT_EQ(Names(h->FindGoal("P")->Subgoals()), Strings{"C"});
    EXPECT_EQ(Names(h->FindGoal("C")->Supergoals()), Strings{"P"});
    EXPECT_TRUE(h->FindGoal("P")->HasChild(h->FindGoal("C")));
    EXPECT_FALSE(h->LinkGoals("P", "missing"));
    // Unlinking has to clear both directions, since the parent's and the child's list each hold
    // their own pointer to the other.
    h->UnlinkGoals("P", "C");
    EXPECT_TRUE(h->FindGoal("P")->Subgoals().Empty());
    EXPECT_TRUE(h->FindGoal("C")->Supergoals().Empty());
}

TEST(Hierarchy, ALinkToAFullParentChangesNeitherGoal) {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    h->AddGoal("P");
    for (int k = 1; k <= 13; ++k) {
        h->AddGoal("S" + std::to_string(k));
        ASSERT_TRUE(h->LinkGoals("P", "S" + std::to_string(k)));
    }
    h->AddGoal("S14");
    // The parent's list is full but S14's is empty. Were the child's side filled before the
    // refusal, S14 would name a parent that does not list it.
    EXPECT_FALSE(h->LinkGoals("P", "S14"));
    EXPECT_EQ(h->FindGoal("P")->Subgoals().Count(), 13);
    EXPECT_TRUE(h->FindGoal("S14")->Supergoals().Empty());
}

TEST(Hierarchy, ALinkToAChildWithThirteenParentsChangesNeitherGoal) {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    h->AddGoal("C");
    for (int k = 1; k <= 13; ++k) {
        h->AddGoal("P" + std::to_string(k));
        ASSERT_TRUE(h->LinkGoals("P" + std::to_string(k), "C"));
    }
    h->AddGoal("P14");
    // This is the opposite case: P14 has room for a subgoal and C has none for a parent. Room must
    // be known on both sides, or the first entry taken back, before the call returns false.
    EXPECT_FALSE(h->LinkGoals("P14", "C"));
    EXPECT_EQ(h->FindGoal("C")->Supergoals().Count(), 13);
    EXPECT_TRUE(h->FindGoal("P14")->Subgoals().Empty());
}

TEST(Hierarchy, LinksThatWouldCloseACycleAreRefused) {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    for (const char* name : {"A", "B", "C", "D"})
        h->AddGoal(name);
    ASSERT_TRUE(h->LinkGoals("A", "B"));
    ASSERT_TRUE(h->LinkGoals("B", "C"));
    ASSERT_TRUE(h->LinkGoals("A", "D"));
    // A goal may not be its own subgoal, which is the shortest cycle. The next two would close
    // A-B-A and A-B-C-A.
    EXPECT_FALSE(h->LinkGoals("A", "A"));
    EXPECT_FALSE(h->LinkGoals("B", "A"));
    EXPECT_FALSE(h->LinkGoals("C", "A"));
    // C is now reached as A-B-C and as A-D-C. A check that merely asked whether the two goals were
    // already connected through others would refuse this link wrongly; what counts is whether the
    // child leads back to the parent.
    EXPECT_TRUE(h->LinkGoals("D", "C"));  // a second path, no cycle
    EXPECT_FALSE(h->LinkGoals("C", "D"));
    EXPECT_TRUE(h->FindGoal("A")->Supergoals().Empty());
    // Parents stand in the order they were linked, and the refused links have left no entry
    // behind.
    EXPECT_EQ(Names(h->FindGoal("C")->Supergoals()), (Strings{"B", "D"}));
}

TEST(Hierarchy, DeletingAGoalUnlinksItEverywhere) {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    h->AddAlternative("x");
    h->AddAlternative("y");
    for (const char* name : {"Top", "Mid", "Other", "Low"})
        h->AddGoal(name);
    h->LinkGoals("Top", "Mid");
    h->LinkGoals("Other", "Mid");
    h->LinkGoals("Mid", "Low");
    // Mid is at once the top goal, a child of two goals and a parent of one, so its deletion has
    // to clear every kind of reference to it.
    h->SetTopGoal("Mid");
    ASSERT_EQ(h->TopGoal(), h->FindGoal("Mid"));
    h->DeleteGoal("Mid");
    EXPECT_EQ(h->TopGoal(), nullptr);
    EXPECT_TRUE(h->FindGoal("Top")->Subgoals().Empty());
    EXPECT_TRUE(h->FindGoal("Low")->Supergoals().Empty());
    // With its last subgoal gone a goal's group falls back to the alternatives.
    const ElementList* children = h->FindGoal("Top")->GetChildren();
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(Names(*children), (Strings{"x", "y"}));
    EXPECT_EQ(h->FindGoal("Top")->GroupSize(), 2);
    h->SetTopGoal("nothing");
    EXPECT_EQ(h->TopGoal(), nullptr);
}

TEST(Hierarchy, DeletingAGoalLinkedInOneDirectionOnlyLeavesNoReference) {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    AhpGoal* parent = h->AddGoal("P");
    AhpGoal* child = h->AddGoal("C");
    AhpGoal* other = h->AddGoal("O");
    parent->Subgoals().Append(child);  // as a file may hold it: C does not list P
    other->Supergoals().Append(child);
    // C's own lists are empty, so following them would not lead to P or O. The other goals' lists
    // must be searched as well, or they would keep pointers to a freed goal.
    h->DeleteGoal("C");
    EXPECT_TRUE(parent->Subgoals().Empty());
    EXPECT_TRUE(other->Supergoals().Empty());
}

TEST(Hierarchy, RemovingAnAlternativeMovesTheLaterOnesUpAndKeepsBounds) {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    for (const char* name : {"a", "b", "c"})
        h->AddAlternative(name);
    AhpGoal* g = h->AddGoal("g");
    // Positions count from 1, so this is the bound between b and c.
    g->Constraints().RecordStated(2, 3, 4);
    h->RemoveAlternative("a");
    h->RemoveAlternative("missing");
    EXPECT_EQ(Names(h->Alternatives()), (Strings{"b", "c"}));
    // Bounds belong to positions, not to names. After the removal b and c stand at 1 and 2, yet
    // the value stays at 2, 3.
    EXPECT_EQ(g->GetStatedBound(2, 3), 4);  // still at its position
    EXPECT_NE(h->AddAlternative("a"), nullptr);
}

TEST(Objects, AGoalAnswersNoBoundOutsideTheThirteenMembers) {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    for (const char* name : {"a", "b"})
        h->AddAlternative(name);
    AhpGoal* g = h->AddGoal("g");
    h->SetTopGoal("g");
    h->Calculation();
    // A valid bound goes in first, so that the checks after the loop can show that the ignored
    // calls left it at 3.
    g->SetBound(1, 2, 3);
    // Members are numbered 1 to 13, so the pairs step just outside at either end, once for each
    // index, and then below zero for both.
    for (auto [i, j] : {std::pair{0, 1}, {1, 0}, {14, 1}, {1, 14}, {-1, -1}}) {
        g->SetBound(i, j, 2);  // ignored
        EXPECT_EQ(g->GetStatedBound(i, j), engine::kNoBound) << i << " " << j;
        EXPECT_EQ(g->GetUpperBound(i, j), engine::kNoBound) << i << " " << j;
    }
    EXPECT_EQ(g->GetStatedBound(1, 2), 3);
    EXPECT_EQ(g->GetUpperBound(1, 2), 3);
}

TEST(Hierarchy, ClearEmptiesEverything) {
    auto h = AhpHierarchy::NewHierarchy("Model");
    // Making the hierarchy its own owner gives Clear a pointer that is not null to reset.
    h->SetOwner(h.get());
    h->AddAlternative("x");
    h->AddGoal("A");
    h->AddGoal("B");
    h->LinkGoals("A", "B");
    h->SetTopGoal("A");
    h->Clear();
    EXPECT_EQ(h->Name(), "");
    EXPECT_EQ(h->Owner(), nullptr);
    EXPECT_TRUE(h->Alternatives().Empty());
    EXPECT_TRUE(h->Goals().Empty());
    EXPECT_EQ(h->TopGoal(), nullptr);
    EXPECT_EQ(h->FindGoal("A"), nullptr);
}

TEST(Hierarchy, ManyGoalsAreFreedWithoutDeepRecursion) {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    for (int k = 0; k < 20000; ++k)
        h->AddGoal("G" + std::to_string(k));
    EXPECT_EQ(h->Goals().Count(), 20000);
    // Shared out over 20000 goals, 512 KiB of stack leaves about 26 bytes each, too little for one
    // nested destructor call per goal. The thread is joined before the helper returns, so h can be
    // read right after.
    testing::RunOnSmallStack([&] { h.reset(); });  // node by node, not one frame per node
    EXPECT_EQ(h, nullptr);
}

TEST(Objects, OperationsAnObjectLacksWriteTheirLine) {
    AhpAlternative alt("x");
    auto h = AhpHierarchy::NewHierarchy("h");
    // The call goes through an AhpObject reference, so virtual dispatch decides which version
    // runs. The lambdas capture nothing, which lets them convert to plain function pointers.
    struct Case {
        AhpObject* object;
        void (*call)(AhpObject&);
        const char* line;
    };
    // The hierarchy has no row for Calculation because it has one of its own, which is run further
    // down and must print nothing.
    const Case cases[] = {
        {&alt, [](AhpObject& o) { o.SetWeightInvalid(); }, "SetWeightInvalid"},
        {&alt, [](AhpObject& o) { EXPECT_EQ(o.GetWeightPtr(), nullptr); }, "GetWeightPtr"},
        {&alt, [](AhpObject& o) { o.FindWeight(); }, "FindWeight"},
        {&alt, [](AhpObject& o) { o.Calculation(); }, "Calculation"},
        {&alt, [](AhpObject& o) { o.RemoveFrom(true, nullptr); }, "RemoveFrom"},
        {h.get(), [](AhpObject& o) { o.SetWeightInvalid(); }, "SetWeightInvalid"},
        {h.get(), [](AhpObject& o) { EXPECT_EQ(o.GetWeightPtr(), nullptr); }, "GetWeightPtr"},
        {h.get(), [](AhpObject& o) { o.FindWeight(); }, "FindWeight"},
        {h.get(), [](AhpObject& o) { o.RemoveFrom(false, nullptr); }, "RemoveFrom"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        c.call(*c.object);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  std::string("** AhpObject.") + c.line + ": I should NEVER be called ! **\n");
    }
    // The alternative's own slots answer quietly.
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(alt.HasSubgoals());
    EXPECT_FALSE(alt.HasChild(&alt));
    EXPECT_EQ(alt.GetChildren(), nullptr);
    // An alternative answers 0 for a bound, unlike a goal, which answers kNoBound for a pair it
    // does not hold.
    EXPECT_EQ(alt.GetStatedBound(1, 2), 0);
    EXPECT_EQ(alt.GetUpperBound(1, 2), 0);
    alt.SetBound(1, 2, 3);
    h->Calculation();  // no top goal: nothing
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(Objects, PrintListsAlternativesAndGoals) {
    auto h = AhpHierarchy::NewHierarchy("h");
    ::testing::internal::CaptureStdout();
    h->Print();
    // The heading of the alternatives is left out when there are none, but that of the goals is
    // printed even over an empty list.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "The goals are: \n");
    h->AddAlternative("Car A");
    h->AddAlternative("Car B");
    h->AddGoal("Price");
    h->AddGoal("Top");
    ::testing::internal::CaptureStdout();
    h->Print();
    // Alternatives come in the order they were added, goals from the last created: Top before
    // Price.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "The alternatives are:\nCar A\nCar B\nThe goals are: \nTop\nPrice\n");
}

}  // namespace
}  // namespace model
