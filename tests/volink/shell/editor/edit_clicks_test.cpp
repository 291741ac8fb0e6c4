// Right clicks on the hierarchy page: where new goals, columns and alternatives may go, the
// names the box accepts, marking, linking and unlinking, the lines to the alternatives, and
// ADD ALT mode.

#include <gtest/gtest.h>

#include <string>

#include "built_model.h"
#include "script_rig.h"

namespace editortest {
namespace {

TEST(EditorCreate, PositionDecidesColumnOrNothing) {
    ScriptRig r(Named(150, 150, "TOP") +  // first column at its x, the top goal
                Named(190, 250, "G2") +   // 40 right of the column: joins it at its X
                Click(230, 150) +         // 80 right of the rightmost column: nothing
                Named(270, 150, "A") +    // 120 right: a new column
                Click(150, 165) +         // near below TOP: nothing
                Click(30, 200) +          // outside the area (x <= 51): nothing
                Click(270, 345) +         // below the area: nothing
                Named(310, 300, "B"));    // 40 right of A's column: on it again
    r.Edit(8);
    r.ExpectScriptUsed();
    EditorPage& p = r.page;
    EXPECT_EQ(Columns(p.Layout()), (std::vector<ColumnView>{{150, {"TOP", "G2"}, false, false},
                                                            {270, {"A", "B"}, false, false}}));
    ASSERT_TRUE(p.Goal("G2") && p.Goal("B"));
    EXPECT_EQ(p.Goal("G2")->X, 150);
    EXPECT_EQ(p.Goal("G2")->Y, 250);
    EXPECT_EQ(p.Goal("B")->X, 270);
    EXPECT_EQ(p.Model().TopGoal(), p.Goal("TOP"));
    EXPECT_EQ(p.Model().Goals().Count(), 4);
    for (const char* name : {"TOP", "G2", "A", "B"})
        EXPECT_EQ(p.BoxColour(*p.Goal(name)), kBoxWhite) << name;
    // Nothing was drawn where the refused clicks were, nor right of G2's box.
    EXPECT_EQ(p.CountOther(201, 240, 219, 260, kErased), 0);
    EXPECT_TRUE(p.BoxErasedAt(400, 200));
}

TEST(EditorCreate, NewColumnLeftTakesTheTopGoalUnlessLinked) {
    // Columns at 300 and 550; left of the first (x < 192) a new first column; between two
    // columns far from both a new column, unless the left one has links into the next.
    ScriptRig r(Named(300, 200, "OLD") + Named(550, 200, "KID") + Click(300, 200) +
                Click(550, 200) +         // link OLD -> KID
                Click(425, 200) +         // between linked columns: nothing
                Named(150, 200, "NEW") +  // far left of OLD: a new first column
                Click(75, 150));          // near left of NEW's column: nothing
    r.Edit(7);
    r.ExpectScriptUsed();
    EditorPage& p = r.page;
    EXPECT_EQ(Columns(p.Layout()), (std::vector<ColumnView>{{150, {"NEW"}, false, false},
                                                            {300, {"OLD"}, true, false},
                                                            {550, {"KID"}, false, false}}));
    EXPECT_EQ(p.Model().TopGoal(), p.Goal("NEW"));
    EXPECT_TRUE(p.LineShown(*p.Goal("OLD"), *p.Goal("KID")));
}

TEST(EditorCreate, RefusedNamesMakeNothing) {
    ScriptRig r(Named(150, 150, "TOP") + Click(150, 250) + "key ENTER\n" +  // empty
                Click(150, 250) + "type ABC\nkey ESC\n" +                   // ESC
                Named(150, 250, "TOP") +                                    // taken
                Named(150, 250, "LONGNAMEXYZ"));                            // cut to 8
    r.Edit(5);
    r.ExpectScriptUsed();
    EditorPage& p = r.page;
    EXPECT_EQ(Columns(p.Layout()),
              (std::vector<ColumnView>{{150, {"TOP", "LONGNAME"}, false, false}}));
    EXPECT_EQ(p.Model().Goals().Count(), 2);
}

TEST(EditorCreate, AlternativesGoInTheirOwnColumnOnly) {
    ScriptRig r(Named(150, 150, "TOP") + Named(270, 150, "a1") +  // in ADD ALT mode
                Named(270, 200, "a2") +  // in the alternatives' column: an alternative
                Click(390, 150) +        // right of the alternatives' column: nothing
                Named(150, 250, "G") +   // a goal column still takes goals
                Named(320, 300, "G") +   // an alternative may share a goal's name
                Click(390, 250));        // ADD ALT forced on: still no second column
    EditorPage& p = r.page;
    r.Edit();
    shell::ToggleAddAltMode(p.program.Hierarchy);
    ASSERT_TRUE(p.program.Hierarchy.AddAltMode);
    r.Edit(5);
    EXPECT_EQ(Columns(p.Layout()),
              (std::vector<ColumnView>{{150, {"TOP", "G"}, false, false},
                                       {270, {"a1", "a2", "G"}, false, true}}));
    EXPECT_EQ(p.Model().Alternatives().Count(), 3);
    EXPECT_EQ(p.Model().Goals().Count(), 2);
    ASSERT_TRUE(p.Alt("G"));
    EXPECT_EQ(p.Alt("G")->X, 270);
    // While the alternatives' column exists ADD ALT is refused.
    shell::ToggleAddAltMode(p.program.Hierarchy);
    EXPECT_FALSE(p.program.Hierarchy.AddAltMode);
    EXPECT_EQ(p.AddAltLabelPixels(ui::kRed), 0);
    shell::EnterAddAltMode(p.program.Hierarchy);
    r.Edit();
    r.ExpectScriptUsed();
    EXPECT_FALSE(p.program.Hierarchy.AddAltMode);
    EXPECT_EQ(Columns(p.Layout()).size(), 2u);
}

TEST(EditorCreate, NoFourteenthAlternative) {
    ScriptRig r(Named(400, 330, "a14"));
    EditorPage& p = r.page;
    LoadBuilt(p, [](model::AhpHierarchy& h) {
        Put(h.AddGoal("TOP"), 150, 200);
        h.SetTopGoal("TOP");
        for (int i = 0; i < 13; ++i)
            Put(h.AddAlternative("a" + std::to_string(i)), 400, 120 + 15 * i);
    });
    ASSERT_EQ(Columns(p.Layout()).size(), 2u);
    r.Edit();
    r.ExpectScriptUsed();
    EXPECT_EQ(p.Model().Alternatives().Count(), 13);
    EXPECT_EQ(p.Alt("a14"), nullptr);
    EXPECT_EQ(Columns(p.Layout())[1].names.size(), 13u);
    EXPECT_TRUE(p.BoxErasedAt(400, 330));
}

TEST(EditorAddAlt, ModeEndsWithTheNextClickOrTheWorkAreaClear) {
    ScriptRig r(Named(150, 150, "TOP") +
                Click(150, 250) +        // in ADD ALT mode, not far right: nothing
                Named(270, 150, "a1"));  // far right, but the mode has ended: a goal
    EditorPage& p = r.page;
    const int whiteLabel = p.AddAltLabelPixels(ui::kWhite);
    ASSERT_GT(whiteLabel, 20);

    shell::ToggleAddAltMode(p.program.Hierarchy);  // no columns at all yet
    EXPECT_TRUE(p.program.Hierarchy.AddAltMode);
    EXPECT_EQ(p.AddAltLabelPixels(ui::kRed), whiteLabel);
    shell::ToggleAddAltMode(p.program.Hierarchy);
    EXPECT_FALSE(p.program.Hierarchy.AddAltMode);
    EXPECT_EQ(p.AddAltLabelPixels(ui::kWhite), whiteLabel);

    shell::EnterAddAltMode(p.program.Hierarchy);
    shell::ClearWorkArea(p.program.Hierarchy);
    EXPECT_FALSE(p.program.Hierarchy.AddAltMode);
    EXPECT_EQ(p.AddAltLabelPixels(ui::kRed), 0);

    r.Edit();
    shell::EnterAddAltMode(p.program.Hierarchy);
    r.Edit();
    EXPECT_FALSE(p.program.Hierarchy.AddAltMode);
    EXPECT_EQ(p.AddAltLabelPixels(ui::kWhite), whiteLabel);
    EXPECT_EQ(Columns(p.Layout()).size(), 1u);
    r.Edit();
    r.ExpectScriptUsed();
    EXPECT_EQ(Columns(p.Layout()),
              (std::vector<ColumnView>{{150, {"TOP"}, false, false}, {270, {"a1"}, false, false}}));
    EXPECT_TRUE(p.Goal("a1"));
    shell::LeaveAddAltMode(p.program.Hierarchy);  // off already: nothing drawn
    EXPECT_EQ(p.AddAltLabelPixels(ui::kWhite), whiteLabel);
}

// TOP | A, B | X, the goals made by clicks.
std::string ThreeColumns() {
    return Named(150, 150, "TOP") + Named(270, 150, "A") + Named(270, 250, "B") +
           Named(390, 150, "X");
}

TEST(EditorLinks, NeighboursLinkAndUnlinkTwoColumnsAwayMovesTheMark) {
    ScriptRig r(ThreeColumns() + Click(150, 150) + Click(270, 150) +  // TOP -> A
                Click(270, 250) + Click(150, 150) +  // marked B, then TOP: TOP -> B
                Click(150, 150) + Click(270, 150) +  // again: TOP -> A undone
                Click(150, 150) + Click(390, 150) +  // two columns away: X marked
                Click(390, 150));                    // on the marked one: unmarked
    EditorPage& p = r.page;
    r.Edit(4);
    model::AhpGoal& top = *p.Goal("TOP");
    model::AhpGoal& a = *p.Goal("A");
    model::AhpGoal& b = *p.Goal("B");
    model::AhpGoal& x = *p.Goal("X");
    EXPECT_TRUE(p.GapClear(150, 270));

    r.Edit();
    EXPECT_EQ(p.Layout().Marked, &top);
    EXPECT_EQ(p.BoxColour(top), kBoxMarked);
    r.Edit();
    EXPECT_TRUE(top.HasChild(&a));
    EXPECT_TRUE(a.Supergoals().Contains(&top));
    EXPECT_TRUE(p.LineShown(top, a));
    EXPECT_EQ(p.Layout().Marked, nullptr);
    EXPECT_EQ(p.BoxColour(top), kBoxWhite);
    EXPECT_TRUE(p.Layout().FirstColumn->LinksToNext);

    r.Edit(2);
    EXPECT_TRUE(top.HasChild(&b));
    EXPECT_TRUE(p.LineShown(top, b)) << p.LineShare(top, b);
    EXPECT_EQ(p.BoxColour(b), kBoxWhite);

    r.Edit(2);
    EXPECT_FALSE(top.HasChild(&a));
    EXPECT_FALSE(a.Supergoals().Contains(&top));
    EXPECT_TRUE(p.LineErased(top, a));
    EXPECT_TRUE(p.LineShown(top, b));
    EXPECT_TRUE(p.Layout().FirstColumn->LinksToNext);  // TOP -> B is left

    r.Edit(2);
    EXPECT_EQ(p.Layout().Marked, &x);
    EXPECT_EQ(p.BoxColour(top), kBoxWhite);
    EXPECT_EQ(p.BoxColour(x), kBoxMarked);
    EXPECT_FALSE(top.HasChild(&x));
    EXPECT_TRUE(p.GapClear(270, 390));

    r.Edit();
    EXPECT_EQ(p.Layout().Marked, nullptr);
    EXPECT_EQ(p.BoxColour(x), kBoxWhite);
    r.ExpectScriptUsed();
}

TEST(EditorLinks, LastLinkUndoneClearsTheFlag) {
    ScriptRig r(ThreeColumns() + Click(150, 150) + Click(270, 250) +  // TOP -> B
                Click(270, 250) + Click(150, 150));                   // undone from B
    EditorPage& p = r.page;
    r.Edit(6);
    EXPECT_TRUE(p.Layout().FirstColumn->LinksToNext);
    r.Edit(2);
    EXPECT_FALSE(p.Layout().FirstColumn->LinksToNext);
    EXPECT_FALSE(p.Goal("TOP")->HasSubgoals());
    EXPECT_TRUE(p.GapClear(150, 270));
    r.ExpectScriptUsed();
}

TEST(EditorLinks, CycleIsRefusedAndNothingDrawn) {
    // A file may link a goal to one on its left: Q (right) is P's parent.
    ScriptRig r(Click(150, 150) + Click(270, 250));
    EditorPage& p = r.page;
    LoadBuilt(p, [](model::AhpHierarchy& h) {
        Put(h.AddGoal("P"), 150, 150);
        Put(h.AddGoal("Q"), 270, 250);
        ASSERT_TRUE(h.LinkGoals("Q", "P"));
        h.SetTopGoal("P");
    });
    const auto columnsBefore = Columns(p.Layout());
    std::vector<int> gap;
    for (int y = 111; y <= 349; ++y)
        for (int x = 201; x <= 219; ++x)
            gap.push_back(p.Pixel(x, y));
    r.Edit(2);
    r.ExpectScriptUsed();
    model::AhpGoal& pg = *p.Goal("P");
    model::AhpGoal& qg = *p.Goal("Q");
    EXPECT_FALSE(pg.HasChild(&qg));
    EXPECT_TRUE(qg.HasChild(&pg));
    EXPECT_EQ(Columns(p.Layout()), columnsBefore);
    EXPECT_EQ(p.Layout().Marked, nullptr);
    std::vector<int> after;
    for (int y = 111; y <= 349; ++y)
        for (int x = 201; x <= 219; ++x)
            after.push_back(p.Pixel(x, y));
    EXPECT_EQ(after, gap);
}

TEST(EditorLinks, AlternativeInAGoalColumnIsNeverLinked) {
    // A file may place an alternative among goals; a goal of the same name must not be
    // linked in its place.
    ScriptRig r(Click(150, 250) + Click(270, 150));
    EditorPage& p = r.page;
    LoadBuilt(p, [](model::AhpHierarchy& h) {
        Put(h.AddGoal("TOP"), 150, 150);
        Put(h.AddGoal("K"), 270, 150);
        Put(h.AddGoal("S"), 400, 150);
        Put(h.AddAlternative("S"), 150, 250);
        h.SetTopGoal("TOP");
    });
    ASSERT_EQ(Columns(p.Layout())[0].names, (std::vector<std::string>{"TOP", "S"}));
    r.Edit(2);
    EXPECT_FALSE(p.Goal("S")->HasChild(p.Goal("K")));
    EXPECT_FALSE(p.Layout().FirstColumn->LinksToNext);
    EXPECT_TRUE(p.GapClear(150, 270));
    EXPECT_EQ(p.Layout().Marked, nullptr);
}

TEST(EditorLinks, LinesToEveryAlternativeShownAndHiddenModelUnchanged) {
    ScriptRig r(Named(150, 150, "TOP") + Named(270, 150, "G1") + Named(270, 250, "G2") +
                Named(390, 150, "a1") +              // ADD ALT
                Named(390, 250, "a2") +              //
                Click(270, 150) + Click(390, 150) +  // G1, then a1: lines shown
                Named(390, 320, "a3") +              // a new alternative gets them
                Named(270, 320, "G3") +              // and a new goal of that column
                Click(390, 250) + Click(270, 250));  // a2, then G2: hidden
    EditorPage& p = r.page;
    r.Edit(3);
    shell::ToggleAddAltMode(p.program.Hierarchy);
    r.Edit(2);
    EXPECT_EQ(p.Layout().AltColumn, p.Layout().FirstColumn->Next->Next.get());
    EXPECT_TRUE(p.GapClear(270, 390));

    r.Edit(2);
    const shell::LayoutColumn& goals = *p.Layout().FirstColumn->Next;
    EXPECT_TRUE(goals.LinksToNext);
    for (const char* g : {"G1", "G2"})
        for (const char* a : {"a1", "a2"})
            EXPECT_TRUE(p.LineShown(*p.Goal(g), *p.Alt(a))) << g << " " << a;
    EXPECT_EQ(p.BoxColour(*p.Goal("G1")), kBoxWhite);
    EXPECT_EQ(p.Layout().Marked, nullptr);

    r.Edit(2);
    for (const char* g : {"G1", "G2", "G3"})
        for (const char* a : {"a1", "a2", "a3"})
            EXPECT_TRUE(p.LineShown(*p.Goal(g), *p.Alt(a))) << g << " " << a;

    r.Edit(2);
    r.ExpectScriptUsed();
    EXPECT_FALSE(goals.LinksToNext);
    EXPECT_TRUE(p.GapClear(270, 390));
    // Display only: no goal gained a child, every goal keeps the alternatives as its group.
    for (const char* g : {"G1", "G2", "G3"}) {
        EXPECT_FALSE(p.Goal(g)->HasSubgoals()) << g;
        EXPECT_EQ(p.Goal(g)->GroupSize(), 3) << g;
    }
    EXPECT_FALSE(p.Goal("TOP")->HasSubgoals());
}

}  // namespace
}  // namespace editortest
