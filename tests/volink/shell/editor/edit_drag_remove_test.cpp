// Dragging the marked element within its column and removing it: the window between the
// neighbours, the small moves that change nothing, the lines that follow, emptied columns,
// the top goal, and what a loaded layout may hold.

#include <gtest/gtest.h>

#include <string>

#include "built_model.h"
#include "script_rig.h"

namespace editortest {
namespace {

// TOP | A, B, C with TOP -> B only.
std::string Column3() {
    return Named(150, 200, "TOP") + Named(270, 150, "A") + Named(270, 220, "B") +
           Named(270, 300, "C") + Click(150, 200) + Click(270, 220);
}
constexpr int kColumn3Steps = 6;

TEST(EditorDrag, StopsShortOfNeighboursAndTheLinesFollow) {
    ScriptRig r(Column3() + Drag(270, 220, {200, 100}) +  // up to A + 18
                Drag(270, 168, {250, 345}) +              // down to C - 18
                Drag(270, 300, {345}) +                   // the last one: to 340
                Drag(270, 150, {115}));                   // the first one: to 120
    EditorPage& p = r.page;
    r.Edit(kColumn3Steps);
    model::AhpGoal& top = *p.Goal("TOP");
    model::AhpGoal& b = *p.Goal("B");
    ASSERT_TRUE(p.LineShown(top, b));

    r.Edit();
    EXPECT_EQ(b.Y, 168);
    EXPECT_EQ(p.Layout().Marked, nullptr);  // a real move ends the mark
    EXPECT_EQ(p.BoxColour(b), kBoxWhite);
    EXPECT_TRUE(p.BoxErasedAt(270, 220));
    EXPECT_TRUE(p.LineShown(top, b));
    EXPECT_EQ(p.LineShareAt(201, 200, 219, 220, kLine, 0.5), 0.0) << "old line left";
    // The pointer has its full range again.
    EXPECT_EQ(r.rig.host.Driver().MinY(), 0);
    EXPECT_EQ(r.rig.host.Driver().MaxY(), 341);
    EXPECT_EQ(r.rig.host.Driver().MinX(), 0);
    EXPECT_EQ(r.rig.host.Driver().MaxX(), 631);

    r.Edit();
    EXPECT_EQ(b.Y, 282);
    EXPECT_TRUE(p.LineShown(top, b));
    r.Edit();
    EXPECT_EQ(p.Goal("C")->Y, 340);
    r.Edit();
    EXPECT_EQ(p.Goal("A")->Y, 120);
    r.ExpectScriptUsed();
    EXPECT_EQ(Columns(p.Layout())[1].names, (std::vector<std::string>{"A", "B", "C"}));
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(p.BoxColour(*p.Goal(name)), kBoxWhite) << name;
}

TEST(EditorDrag, TwoPixelsOrLessChangesNothing) {
    ScriptRig r(Column3() + Drag(270, 220, {222, 218, 220}) + Click(270, 220));
    EditorPage& p = r.page;
    r.Edit(kColumn3Steps);
    const gfx::Page before = r.rig.screen.pages[0];
    r.Edit();
    model::AhpGoal& b = *p.Goal("B");
    EXPECT_EQ(b.Y, 220);
    EXPECT_EQ(p.Layout().Marked, &b);
    EXPECT_EQ(p.BoxColour(b), kBoxMarked);
    EXPECT_EQ(r.rig.host.Driver().MaxY(), 341);
    r.Edit();  // a click on it takes the mark away: the page is as before
    EXPECT_EQ(p.Layout().Marked, nullptr);
    EXPECT_TRUE(r.rig.screen.pages[0] == before);
    r.ExpectScriptUsed();
}

TEST(EditorDrag, LinesToTheAlternativesFollowTheBox) {
    ScriptRig r(Named(150, 200, "TOP") + Named(270, 200, "G") + Click(150, 200) +
                Click(270, 200) +  // TOP -> G
                Named(390, 150, "a1") + Named(390, 250, "a2") + Click(270, 200) +
                Click(390, 150) +        // lines shown
                Drag(390, 250, {300}) +  // a2 down
                Drag(270, 200, {160}));  // G up
    EditorPage& p = r.page;
    r.Edit(4);
    shell::ToggleAddAltMode(p.program.Hierarchy);
    r.Edit(5);
    model::AhpGoal& g = *p.Goal("G");
    model::AhpAlternative& a1 = *p.Alt("a1");
    model::AhpAlternative& a2 = *p.Alt("a2");
    EXPECT_EQ(a2.Y, 300);
    EXPECT_TRUE(p.LineShown(g, a2));
    EXPECT_EQ(p.LineShareAt(321, 200, 339, 250, kLine, 0.5), 0.0);
    r.Edit();
    r.ExpectScriptUsed();
    EXPECT_EQ(g.Y, 160);
    EXPECT_TRUE(p.LineShown(g, a1));
    EXPECT_TRUE(p.LineShown(g, a2));
    EXPECT_TRUE(p.LineShown(*p.Goal("TOP"), g));  // the line from above followed too
    EXPECT_EQ(p.LineShareAt(321, 200, 339, 300, kLine, 0.1, 0.5), 0.0);
}

TEST(EditorDrag, LoadedBoxesTooCloseKeepTheirOrder) {
    // A file may place boxes 5 pixels apart: the middle one has no room, and must not jump
    // over a neighbour.
    ScriptRig r(Drag(270, 159, {120, 200, 130}));  // 159: on M, no longer on U
    EditorPage& p = r.page;
    LoadBuilt(p, [](model::AhpHierarchy& h) {
        Put(h.AddGoal("TOP"), 150, 200);
        Put(h.AddGoal("U"), 270, 150);
        Put(h.AddGoal("M"), 270, 155);
        Put(h.AddGoal("D"), 270, 160);
        h.SetTopGoal("TOP");
    });
    ASSERT_EQ(Columns(p.Layout())[1].names, (std::vector<std::string>{"U", "M", "D"}));
    r.Edit();
    r.ExpectScriptUsed();
    EXPECT_EQ(p.Goal("M")->Y, 155);
    EXPECT_EQ(p.Goal("U")->Y, 150);
    EXPECT_EQ(p.Goal("D")->Y, 160);
    EXPECT_EQ(p.Layout().Marked, p.Goal("M"));
    EXPECT_EQ(r.rig.host.Driver().MaxY(), 341);
}

// Pixels of the work area on page 0 that differ from a fresh drawing of the layout, but for
// those of lines that an erased line crossed.
int DiffersFromFreshDrawing(ScriptRig& r) {
    gfx::Page& page = r.rig.screen.pages[0];
    const gfx::Page live = page;
    shell::DrawLayout(r.page.program.Hierarchy);
    const gfx::Page fresh = page;
    page = live;
    int n = 0;
    for (int i = shell::kWorkAreaTop * gfx::kScreenWidth; i < static_cast<int>(live.size()); ++i)
        n += live[i] != fresh[i] && !(live[i] == kErased && fresh[i] == kLine);
    return n;
}

// TOP | U, M, D with M closer to U than a box's height (and D at dY), every goal linked
// from TOP, and alternatives so the goals show their ambiguity texts.
void LoadOverlapping(EditorPage& p, int dY) {
    LoadBuilt(p, [dY](model::AhpHierarchy& h) {
        Put(h.AddGoal("TOP"), 150, 200);
        Put(h.AddGoal("U"), 270, 150);
        Put(h.AddGoal("M"), 270, 160);
        Put(h.AddGoal("D"), 270, dY);
        Put(h.AddAlternative("a1"), 400, 150);
        Put(h.AddAlternative("a2"), 400, 250);
        for (const char* child : {"U", "M", "D"})
            ASSERT_TRUE(h.LinkGoals("TOP", child));
        h.SetTopGoal("TOP");
    });
    ASSERT_EQ(Columns(p.Layout())[1].names, (std::vector<std::string>{"U", "M", "D"}));
}

TEST(EditorDrag, OverlappingLoadedNeighboursAreRedrawn) {
    // Erasing a box a file put over its neighbour's must not leave a hole in the neighbour;
    // the box below stays on top of the one above, as a fresh drawing has it.
    ScriptRig r(Click(270, 150) + Click(270, 150) +  // U marked and unmarked
                Drag(270, 160, {200, 220}));         // M off U
    EditorPage& p = r.page;
    LoadOverlapping(p, 300);
    ASSERT_EQ(DiffersFromFreshDrawing(r), 0);
    r.Edit(2);
    EXPECT_EQ(DiffersFromFreshDrawing(r), 0) << "U marked and unmarked";
    r.Edit();
    r.ExpectScriptUsed();
    EXPECT_EQ(p.Goal("M")->Y, 220);
    EXPECT_EQ(DiffersFromFreshDrawing(r), 0) << "M dragged off U";
}

TEST(EditorRemove, OverlappingLoadedNeighboursAreRedrawn) {
    // M overlaps U above it and D below it.
    ScriptRig r(Click(270, 160));
    EditorPage& p = r.page;
    LoadOverlapping(p, 172);
    r.Edit();
    r.ExpectScriptUsed();
    ASSERT_EQ(p.Layout().Marked, p.Goal("M"));
    shell::RemoveMarkedElement(p.program.Hierarchy);
    EXPECT_EQ(Columns(p.Layout())[1].names, (std::vector<std::string>{"U", "D"}));
    EXPECT_EQ(DiffersFromFreshDrawing(r), 0);
}

TEST(EditorRemove, OnlyElementOfTheFirstColumnHandsOverTheTopGoal) {
    ScriptRig r(Named(150, 200, "TOP") + Named(270, 150, "A") + Named(270, 250, "B") +
                Click(150, 200) + Click(270, 150) + Click(150, 200) + Click(270, 250) +
                Click(150, 200));
    EditorPage& p = r.page;
    r.Edit(8);
    r.ExpectScriptUsed();
    ASSERT_EQ(p.Layout().Marked, p.Goal("TOP"));
    shell::RemoveMarkedElement(p.program.Hierarchy);
    EXPECT_EQ(p.Goal("TOP"), nullptr);
    EXPECT_EQ(p.Model().TopGoal(), p.Goal("A"));
    EXPECT_EQ(Columns(p.Layout()), (std::vector<ColumnView>{{270, {"A", "B"}, false, false}}));
    EXPECT_EQ(p.Layout().Marked, nullptr);
    EXPECT_TRUE(p.Goal("A")->Supergoals().Empty());
    EXPECT_TRUE(p.BoxErasedAt(150, 200));
    EXPECT_TRUE(p.GapClear(150, 270));
    shell::RemoveMarkedElement(p.program.Hierarchy);  // nothing marked: nothing happens
    EXPECT_EQ(p.Model().Goals().Count(), 2);
}

TEST(EditorRemove, FirstColumnBeforeTheAlternativesColumn) {
    ScriptRig r(Named(150, 200, "TOP") + Named(270, 150, "a1") + Named(270, 250, "a2") +
                Click(150, 200));
    EditorPage& p = r.page;
    r.Edit();
    shell::ToggleAddAltMode(p.program.Hierarchy);
    r.Edit(3);
    shell::RemoveMarkedElement(p.program.Hierarchy);
    EXPECT_EQ(p.Model().TopGoal(), nullptr);
    EXPECT_EQ(p.Layout().FirstColumn.get(), p.Layout().AltColumn);
    EXPECT_EQ(Columns(p.Layout()), (std::vector<ColumnView>{{270, {"a1", "a2"}, false, true}}));
    EXPECT_TRUE(p.BoxErasedAt(150, 200));
    shell::ToggleAddAltMode(p.program.Hierarchy);
    EXPECT_FALSE(p.program.Hierarchy.AddAltMode);
}

TEST(EditorRemove, TopGoalWithAGoalBelowItInTheFirstColumn) {
    // The goal left at the top of the first column becomes the top goal, as it would had
    // it been put there.
    ScriptRig r(Named(150, 150, "TOP") + Named(150, 250, "NEXT") + Click(150, 150));
    EditorPage& p = r.page;
    r.Edit(3);
    shell::RemoveMarkedElement(p.program.Hierarchy);
    EXPECT_EQ(p.Model().TopGoal(), p.Goal("NEXT"));
    EXPECT_EQ(Columns(p.Layout()), (std::vector<ColumnView>{{150, {"NEXT"}, false, false}}));
}

TEST(EditorRemove, TopGoalBelowALoadedAlternativeHandsOver) {
    // A file may put an alternative above the top goal: the top goal is then not first in
    // its column, yet removing it must still hand the top goal on.
    ScriptRig r(Click(150, 250) + Click(150, 150));
    EditorPage& p = r.page;
    LoadBuilt(p, [](model::AhpHierarchy& h) {
        Put(h.AddAlternative("S"), 150, 150);
        Put(h.AddGoal("TOP"), 150, 250);
        Put(h.AddGoal("NEXT"), 150, 300);
        Put(h.AddGoal("G"), 270, 200);
        Put(h.AddAlternative("a1"), 400, 150);
        Put(h.AddAlternative("a2"), 400, 250);
        ASSERT_TRUE(h.LinkGoals("TOP", "G"));
        h.SetTopGoal("TOP");
    });
    ASSERT_EQ(Columns(p.Layout())[0].names, (std::vector<std::string>{"S", "TOP", "NEXT"}));
    ASSERT_EQ(p.Model().TopGoal(), p.Goal("TOP"));
    r.Edit();
    ASSERT_EQ(p.Layout().Marked, p.Goal("TOP"));
    shell::RemoveMarkedElement(p.program.Hierarchy);
    EXPECT_EQ(p.Model().TopGoal(), p.Goal("NEXT"));
    // Removing the alternative on top afterwards keeps it.
    r.Edit();
    r.ExpectScriptUsed();
    ASSERT_EQ(p.Layout().Marked, p.Alt("S"));
    shell::RemoveMarkedElement(p.program.Hierarchy);
    EXPECT_EQ(p.Model().TopGoal(), p.Goal("NEXT"));
    EXPECT_EQ(Columns(p.Layout())[0].names, (std::vector<std::string>{"NEXT"}));
}

TEST(EditorRemove, ColumnsCloseUpAndFlagsFollowTheModel) {
    // TOP | A, B | X with TOP -> A, A -> X. Removing A leaves column 2 with B and no links
    // from TOP: a column may then go between them again.
    ScriptRig r(Named(150, 200, "TOP") + Named(400, 150, "A") + Named(400, 250, "B") +
                Named(520, 150, "X") + Click(150, 200) + Click(400, 150) + Click(400, 150) +
                Click(520, 150) + Click(275, 200) +  // between linked columns: nothing
                Click(400, 150) +                    // A marked
                Named(275, 200, "MID") +             // now a new column fits there
                Click(520, 150));                    // X marked
    EditorPage& p = r.page;
    r.Edit(9);
    EXPECT_EQ(Columns(p.Layout()).size(), 3u);
    model::AhpGoal* x = p.Goal("X");
    ASSERT_TRUE(x->Supergoals().Contains(p.Goal("A")));
    r.Edit();
    shell::RemoveMarkedElement(p.program.Hierarchy);
    EXPECT_TRUE(p.LineErased(*p.Goal("TOP"), *p.Goal("B")));
    EXPECT_TRUE(p.GapClear(150, 400));
    EXPECT_TRUE(p.GapClear(400, 520));
    EXPECT_TRUE(x->Supergoals().Empty());
    EXPECT_FALSE(p.Layout().FirstColumn->LinksToNext);
    EXPECT_FALSE(p.Layout().FirstColumn->Next->LinksToNext);
    r.Edit();
    EXPECT_EQ(Columns(p.Layout()), (std::vector<ColumnView>{{150, {"TOP"}, false, false},
                                                            {275, {"MID"}, false, false},
                                                            {400, {"B"}, false, false},
                                                            {520, {"X"}, false, false}}));
    r.Edit();
    shell::RemoveMarkedElement(p.program.Hierarchy);  // the last column goes
    r.ExpectScriptUsed();
    EXPECT_EQ(Columns(p.Layout()).size(), 3u);
    EXPECT_EQ(p.Goal("X"), nullptr);
    EXPECT_TRUE(p.BoxErasedAt(520, 150));
}

TEST(EditorRemove, LastAlternativeEndsTheAlternativesColumn) {
    ScriptRig r(Named(150, 200, "TOP") + Named(270, 200, "G") + Named(390, 200, "a1") +
                Click(270, 200) + Click(390, 200) +  // lines to the alternatives
                Click(390, 200));
    EditorPage& p = r.page;
    r.Edit(2);
    shell::ToggleAddAltMode(p.program.Hierarchy);
    r.Edit(4);
    r.ExpectScriptUsed();
    ASSERT_TRUE(p.LineShown(*p.Goal("G"), *p.Alt("a1")));
    shell::RemoveMarkedElement(p.program.Hierarchy);
    EXPECT_EQ(p.Layout().AltColumn, nullptr);
    EXPECT_EQ(p.Model().Alternatives().Count(), 0);
    EXPECT_EQ(Columns(p.Layout()).size(), 2u);
    EXPECT_FALSE(p.Layout().FirstColumn->Next->LinksToNext);
    EXPECT_TRUE(p.GapClear(270, 390));
    EXPECT_TRUE(p.BoxErasedAt(390, 200));
    shell::ToggleAddAltMode(p.program.Hierarchy);
    EXPECT_TRUE(p.program.Hierarchy.AddAltMode);
}

TEST(EditorRemove, AlternativeAmongGoalsLeavesTheGoalsAlone) {
    // A file may place an alternative in a goal column, with a goal of the same name
    // elsewhere: only the alternative goes.
    ScriptRig r(Click(150, 150));
    EditorPage& p = r.page;
    LoadBuilt(p, [](model::AhpHierarchy& h) {
        Put(h.AddAlternative("S"), 150, 150);
        Put(h.AddGoal("TOP"), 150, 250);
        Put(h.AddGoal("S"), 270, 200);
        Put(h.AddAlternative("z"), 400, 200);
        ASSERT_TRUE(h.LinkGoals("TOP", "S"));
        h.SetTopGoal("TOP");
    });
    ASSERT_EQ(Columns(p.Layout())[0].names, (std::vector<std::string>{"S", "TOP"}));
    ASSERT_EQ(p.Model().TopGoal(), p.Goal("TOP"));
    r.Edit();
    r.ExpectScriptUsed();
    ASSERT_EQ(p.Layout().Marked, p.Alt("S"));
    shell::RemoveMarkedElement(p.program.Hierarchy);
    EXPECT_EQ(p.Alt("S"), nullptr);
    ASSERT_TRUE(p.Goal("S"));
    EXPECT_EQ(p.Model().TopGoal(), p.Goal("TOP"));
    EXPECT_TRUE(p.Goal("TOP")->HasChild(p.Goal("S")));
    EXPECT_EQ(Columns(p.Layout())[0].names, (std::vector<std::string>{"TOP"}));
    EXPECT_EQ(Columns(p.Layout()).size(), 3u);
    EXPECT_TRUE(p.BoxErasedAt(150, 150));
}

TEST(EditorScenario, GoalBuiltLinkedUnlinkedDraggedRemoved) {
    ScriptRig r(Named(150, 200, "TOP") + Named(270, 150, "A") +
                Named(310, 260, "NEW") +             // 40 right of A's column
                Click(150, 200) + Click(270, 260) +  // TOP -> NEW
                Click(150, 200) + Click(270, 150) +  // TOP -> A
                Click(270, 260) + Click(150, 200) +  // TOP -> NEW undone
                Click(150, 200) + Click(270, 260) +  // and made again
                Drag(270, 260, {300, 330}) +         // NEW down
                Click(270, 330));                    // marked for REMOVE
    EditorPage& p = r.page;
    r.Edit(3);
    model::AhpGoal& top = *p.Goal("TOP");
    model::AhpGoal& a = *p.Goal("A");
    model::AhpGoal* made = p.Goal("NEW");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->X, 270);
    EXPECT_EQ(p.BoxColour(*made), kBoxWhite);

    r.Edit(4);
    EXPECT_TRUE(top.HasChild(made) && top.HasChild(&a));
    EXPECT_TRUE(p.LineShown(top, *made) && p.LineShown(top, a));
    EXPECT_EQ(top.GroupSize(), 2);
    r.Edit(2);
    EXPECT_FALSE(top.HasChild(made));
    EXPECT_TRUE(p.LineErased(top, *made));
    EXPECT_TRUE(p.LineShown(top, a));
    EXPECT_EQ(top.GroupSize(), 1);
    r.Edit(2);
    EXPECT_TRUE(top.HasChild(made));

    r.Edit();
    EXPECT_EQ(made->Y, 330);
    EXPECT_TRUE(p.BoxErasedAt(270, 260));
    EXPECT_TRUE(p.LineShown(top, *made));
    EXPECT_EQ(p.LineShareAt(201, 200, 219, 260, kLine, 0.5), 0.0);

    r.Edit();
    r.ExpectScriptUsed();
    shell::RemoveMarkedElement(p.program.Hierarchy);
    EXPECT_EQ(p.Goal("NEW"), nullptr);
    EXPECT_EQ(top.GroupSize(), 1);
    EXPECT_TRUE(top.HasChild(&a));
    EXPECT_TRUE(p.LineShown(top, a));
    EXPECT_TRUE(p.BoxErasedAt(270, 330));
    EXPECT_EQ(p.LineShareAt(201, 200, 219, 330, kLine, 0.1), 0.0);
    EXPECT_EQ(p.Model().TopGoal(), &top);
    EXPECT_TRUE(p.Layout().FirstColumn->LinksToNext);
    EXPECT_EQ(Columns(p.Layout()),
              (std::vector<ColumnView>{{150, {"TOP"}, true, false}, {270, {"A"}, false, false}}));
}

}  // namespace
}  // namespace editortest
