// Laying out loaded models: the sample models, the near misses, and files a hand or a bug
// may have written (duplicate, overlapping or off-screen positions, no top goal,
// alternatives on the left), with clearing afterwards.

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "layout_fixture.h"
#include "support/temp_tree.h"
#include "volink/model/model_files.h"

namespace layouttest {
namespace {

using shell::HierarchyLayout;
using shell::LayoutColumn;

std::unique_ptr<model::AhpHierarchy> LoadFrom(const std::filesystem::path& dir,
                                              const std::string& name) {
    dos::FileSystem fs{dos::DriveMap{{{'D', dir}}}};
    model::LoadResult result = model::LoadModel(fs, "D:\\" + name);
    EXPECT_EQ(result.status, model::LoadStatus::kLoaded) << name;
    return std::move(result.hierarchy);
}

class BuildTest : public LayoutTest {
  protected:
    // As LOAD does it: the old model and layout go, the new model is laid out and drawn.
    void Show(std::unique_ptr<model::AhpHierarchy> loaded) {
        ASSERT_TRUE(loaded);
        shell::DisposeModel(program.Hierarchy);
        program.Hierarchy.CurrentModel = std::move(loaded);
        shell::BuildLayout(program.Hierarchy);
    }
    void ShowExample(const std::string& name) { Show(LoadFrom(VOLINK_EXAMPLES, name)); }
    void ShowText(const std::string& text) {
        dir.File("ODD.TAV", text);
        Show(LoadFrom(dir.Root(), "ODD.TAV"));
    }

    std::vector<model::AhpAlternative*> AllElements() const {
        std::vector<model::AhpAlternative*> all;
        for (model::AhpGoal* g : program.Hierarchy.CurrentModel->Goals())
            all.push_back(g);
        for (model::AhpAlternative* a : program.Hierarchy.CurrentModel->Alternatives())
            all.push_back(a);
        return all;
    }

    // Every element in exactly one column, columns never empty and left to right, each
    // column's elements on its X from the top down, the links flag of a goal column as its
    // links into the next (left of the alternatives: any), a goal on top of the first column
    // being the top goal.
    void ExpectConsistent() const {
        const HierarchyLayout& layout = program.Hierarchy.Layout;
        std::set<const model::AhpAlternative*> seen;
        bool altFound = layout.AltColumn == nullptr;
        int previousX = -100000;
        for (const LayoutColumn* c = layout.FirstColumn.get(); c; c = c->Next.get()) {
            SCOPED_TRACE(testing::Message() << "column x " << c->X);
            EXPECT_GT(c->X, previousX);
            previousX = c->X;
            EXPECT_NE(c->FirstElement, nullptr);
            altFound = altFound || c == layout.AltColumn;
            if (c != layout.AltColumn && c->Next.get() != layout.AltColumn) {
                bool linked = false;
                int guard = 0;  // a broken chain must not hang the check
                for (const model::AhpAlternative* e = c->FirstElement; e && guard < 100;
                     e = layout.NextInColumn(*e), ++guard)
                    linked = linked || e->HasSubgoals();
                EXPECT_EQ(c->LinksToNext, linked);
            }
            int previousY = -100000;
            std::size_t steps = 0;
            for (const model::AhpAlternative* e = c->FirstElement; e && steps <= seen.size() + 1;
                 e = layout.NextInColumn(*e), ++steps) {
                EXPECT_TRUE(seen.insert(e).second) << e->Name() << " listed twice";
                EXPECT_EQ(e->X, c->X) << e->Name();
                EXPECT_GE(e->Y, previousY) << e->Name();
                previousY = e->Y;
            }
        }
        EXPECT_TRUE(altFound) << "AltColumn is not one of the columns";
        const auto all = AllElements();
        EXPECT_EQ(seen.size(), all.size());
        for (const model::AhpAlternative* e : all)
            EXPECT_TRUE(seen.count(e)) << e->Name() << " in no column";
        if (layout.FirstColumn && layout.FirstColumn->FirstElement->IsGoal()) {
            EXPECT_EQ(program.Hierarchy.CurrentModel->TopGoal(), layout.FirstColumn->FirstElement);
        }
        EXPECT_EQ(layout.Marked, nullptr);
        EXPECT_EQ(layout.Elements.Count(), static_cast<int>(all.size()));
    }

    std::string_view Ambiguity(const model::AhpGoal& goal) const {
        return program.Hierarchy.Layout.Elements.Of(goal).AmbiguityText();
    }

    void ExpectEmpty() const {
        const HierarchyLayout& layout = program.Hierarchy.Layout;
        EXPECT_EQ(layout.FirstColumn, nullptr);
        EXPECT_EQ(layout.AltColumn, nullptr);
        EXPECT_EQ(layout.Marked, nullptr);
        EXPECT_EQ(layout.MarkedColumn, nullptr);
        EXPECT_EQ(layout.CurColumn, nullptr);
        EXPECT_EQ(layout.PrevColumn, nullptr);
        EXPECT_EQ(layout.CurElement, nullptr);
        EXPECT_EQ(layout.PrevElement, nullptr);
        EXPECT_EQ(layout.Elements.Count(), 0);
    }

    // Locate everywhere on and around the screen: a code, and a column for 2 and 3.
    void SweepLocate() {
        for (int x = -300; x < 940; x += 13) {
            for (int y = -20; y < 370; y += 7) {
                int moved = x;
                const int code = shell::Locate(program.Hierarchy.Layout, moved, y);
                ASSERT_GE(code, shell::kFarLeft);
                ASSERT_LE(code, shell::kFarRight);
                if (code == shell::kInColumn || code == shell::kOnElement) {
                    ASSERT_NE(program.Hierarchy.Layout.CurColumn, nullptr);
                }
                if (code == shell::kOnElement) {
                    ASSERT_NE(program.Hierarchy.Layout.CurElement, nullptr);
                }
            }
        }
    }

    bool Black(int x, int y) const { return Pixel(0, x, y) == ui::kBlack; }

    testsupport::TempTree dir;
};

TEST_F(BuildTest, CarModelInThreeColumns) {
    ShowExample("CAR.TAV");
    const std::vector<ColumnView> expected = {
        {90, {"Best car"}, true, false},
        {210, {"Price", "Safety", "Comfort"}, true, false},
        {330, {"Car A", "Car B", "Car C", "Car D"}, false, true},
    };
    EXPECT_EQ(Columns(program.Hierarchy.Layout), expected);
    ExpectConsistent();
    ASSERT_NE(program.Hierarchy.CurrentModel->TopGoal(), nullptr);
    EXPECT_EQ(program.Hierarchy.CurrentModel->TopGoal()->Name(), "Best car");

    // Drawn: every box, the goals' indices, the top goal's links down, and every goal of
    // the middle column linked to every alternative; nothing right of the alternatives.
    for (const model::AhpAlternative* e : AllElements()) {
        SCOPED_TRACE(e->Name());
        EXPECT_EQ(Pixel(0, e->X - 50, e->Y - 8), ui::kWhite);
        EXPECT_EQ(Pixel(0, e->X + 50, e->Y + 8), ui::kWhite);
        if (const model::AhpGoal* g = e->AsGoal()) {
            EXPECT_EQ(Ambiguity(*g).size(), 4u);
            EXPECT_GT(CountOther(0, e->X + 18, e->Y - 4, e->X + 49, e->Y + 3, ui::kWhite), 0);
        }
    }
    for (int y : {190, 230, 270})
        EXPECT_TRUE(Black(141, 230) && Black(159, y)) << y;
    for (const model::AhpAlternative* a : program.Hierarchy.CurrentModel->Alternatives()) {
        for (int y : {190, 230, 270})
            EXPECT_TRUE(Black(261, y) && Black(279, a->Y)) << a->Name();
        EXPECT_EQ(Pixel(0, 381, a->Y), ui::kLightBlue);
    }
}

TEST_F(BuildTest, LargeModelGroupsEveryElementByItsX) {
    ShowExample("LARGE.TAV");
    // What the file says: one column per x, its elements by y.
    std::map<int, std::vector<const model::AhpAlternative*>> byX;
    for (const model::AhpAlternative* e : AllElements())
        byX[e->X].push_back(e);
    std::vector<ColumnView> expected;
    for (auto& [x, elements] : byX) {
        std::sort(elements.begin(), elements.end(), [](auto* l, auto* r) { return l->Y < r->Y; });
        // Every goal column has links into the next; the one left of the alternatives
        // means the lines to all of them.
        ColumnView view{x, {}, x < 570, x == 570};
        for (const auto* e : elements)
            view.names.push_back(e->Name());
        expected.push_back(view);
    }
    ASSERT_EQ(expected.size(), 5u);
    EXPECT_EQ(expected.front().names, std::vector<std::string>{"Overall"});
    EXPECT_EQ(Columns(program.Hierarchy.Layout), expected);
    ExpectConsistent();
    EXPECT_EQ(program.Hierarchy.CurrentModel->TopGoal()->Name(), "Overall");
}

TEST_F(BuildTest, OneAlternativeSetsNoLinksFlag) {
    ShowText(
        "HIERARCHY\r\nONE\r\nTOPGOAL\r\nT\r\nALTERNATIVES\r\nOnly\r\n330 200\r\nEND\r\n"
        "GOAL\r\nT\r\n100 200\r\nEND\r\nEND\r\n");
    const std::vector<ColumnView> expected = {{100, {"T"}, false, false},
                                              {330, {"Only"}, false, true}};
    EXPECT_EQ(Columns(program.Hierarchy.Layout), expected);
}

TEST_F(BuildTest, AlternativesAtSeveralXsShareTheFirstAlternativesColumn) {
    // The first alternative placed makes the alternatives' column; the later ones join it
    // in y order wherever they stand, so the links flag stays on the goals' column.
    ShowText(
        "HIERARCHY\r\nSPREAD\r\nTOPGOAL\r\nT\r\nALTERNATIVES\r\nA1\r\n400 150\r\n"
        "A2\r\n520 100\r\nA3\r\n530 300\r\nEND\r\nGOAL\r\nT\r\n100 200\r\n"
        "SUBGOALS\r\nG\r\nEND\r\nEND\r\nGOAL\r\nG\r\n250 200\r\nSUPERGOALS\r\nT\r\n"
        "END\r\nEND\r\nEND\r\n");
    const std::vector<ColumnView> expected = {{100, {"T"}, true, false},
                                              {250, {"G"}, true, false},
                                              {400, {"A2", "A1", "A3"}, false, true}};
    EXPECT_EQ(Columns(program.Hierarchy.Layout), expected);
    ExpectConsistent();
    // G linked to every alternative; nothing drawn right of the alternatives.
    for (const model::AhpAlternative* a : program.Hierarchy.CurrentModel->Alternatives())
        EXPECT_TRUE(Black(301, 200) && Black(349, a->Y)) << a->Name();
    EXPECT_EQ(CountOther(0, 451, kWorkTop + 1, 639, 349, ui::kLightBlue), 0);
}

// A GOAL section per (name, x, y), in file order; the goal list and so the placing run the
// other way round.
std::string GoalsFile(const std::vector<std::tuple<std::string, int, int>>& goals) {
    std::string text = "HIERARCHY\r\nNEAR\r\n";
    for (const auto& [name, x, y] : goals)
        text += "GOAL\r\n" + name + "\r\n" + std::to_string(x) + " " + std::to_string(y) +
                "\r\nEND\r\n";
    return text + "END\r\n";
}

TEST_F(BuildTest, ElementBesideAColumnGetsAColumnAtItsX) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<ColumnView> columns;
        const char* top;
    };
    const Case cases[] = {
        {"80 right of the rightmost column",
         GoalsFile({{"Near", 180, 250}, {"Left", 100, 200}}),
         {{100, {"Left"}}, {180, {"Near"}}},
         "Left"},
        {"51 right of the rightmost column",
         GoalsFile({{"Near", 151, 250}, {"Left", 100, 200}}),
         {{100, {"Left"}}, {151, {"Near"}}},
         "Left"},
        {"near the right of one column, far from the next",
         GoalsFile({{"Near", 180, 250}, {"Right", 400, 200}, {"Left", 100, 200}}),
         {{100, {"Left"}}, {180, {"Near"}}, {400, {"Right"}}},
         "Left"},
        {"near the left of the first column",
         GoalsFile({{"Near", 20, 250}, {"Left", 100, 200}}),
         {{20, {"Near"}}, {100, {"Left"}}},
         "Near"},
        {"on the column's edge joins it",
         GoalsFile({{"Edge", 150, 250}, {"Left", 100, 200}}),
         {{100, {"Left", "Edge"}}},
         "Left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowText(c.file);
        EXPECT_EQ(Columns(program.Hierarchy.Layout), c.columns);
        ExpectConsistent();
        ASSERT_NE(program.Hierarchy.CurrentModel->TopGoal(), nullptr);
        EXPECT_EQ(program.Hierarchy.CurrentModel->TopGoal()->Name(), c.top);
    }
}

TEST_F(BuildTest, ClearModelLeavesEmptyLayoutAndModel) {
    ShowExample("CAR.TAV");
    ResetCalls();
    shell::ClearModel(program.Hierarchy);
    ExpectEmpty();
    const model::AhpHierarchy& fresh = *program.Hierarchy.CurrentModel;
    EXPECT_EQ(fresh.Name(), "NoName");
    EXPECT_EQ(fresh.Alternatives().Count(), 0);
    EXPECT_TRUE(fresh.Goals().Empty());
    EXPECT_EQ(fresh.TopGoal(), nullptr);
    EXPECT_EQ(Calls().panelRefreshes, 1);
    EXPECT_EQ(Calls().panelModel, &fresh);
    EXPECT_EQ(Calls().workAreaClears, 1);
    EXPECT_EQ(CountOther(0, 0, kWorkTop, 639, 349, ui::kLightBlue), 0);

    shell::DisposeModel(program.Hierarchy);
    EXPECT_EQ(program.Hierarchy.CurrentModel, nullptr);
    ExpectEmpty();
}

TEST_F(BuildTest, ClearingNeverFollowsAChainThroughAFreedGoal) {
    ShowExample("CAR.TAV");
    // The model frees a goal the layout still lists (its neighbours' successors and the
    // column's FirstElement now point at freed memory, and its state is kept under it);
    // clearing and a new build must not read them.
    program.Hierarchy.CurrentModel->DeleteGoal("Price");
    program.Hierarchy.CurrentModel->DeleteGoal("Safety");
    shell::ClearModel(program.Hierarchy);
    ExpectEmpty();
    ShowExample("CAR.TAV");
    ExpectConsistent();
}

TEST_F(BuildTest, BuildStartsFromAnEmptyLayout) {
    ShowExample("CAR.TAV");
    shell::BuildLayout(program.Hierarchy);  // again, over the existing layout
    EXPECT_EQ(Columns(program.Hierarchy.Layout).size(), 3u);
    ExpectConsistent();
}

TEST_F(BuildTest, LeftmostGoalBecomesTopGoalWithItsWeights) {
    // No TOPGOAL: the loader computes nothing; the layout makes T the top goal, so its
    // weights must follow: w1 / w2 in [1, 2] gives w1 in [1/2, 2/3].
    ShowText(
        "HIERARCHY\r\nNOTOP\r\nALTERNATIVES\r\nA\r\n330 150\r\nB\r\n330 200\r\nEND\r\n"
        "GOAL\r\nT\r\n100 200\r\nCONSTRAINTS\r\n1 2 2\r\n2 1 1\r\n0 0 0\r\nEND\r\nEND\r\n");
    const model::AhpGoal* top = program.Hierarchy.CurrentModel->TopGoal();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Name(), "T");
    EXPECT_FALSE(top->WeightInvalid());
    EXPECT_NEAR(top->GetWeights()[0].lower, 0.5, 1e-9);
    EXPECT_NEAR(top->GetWeights()[0].upper, 2.0 / 3, 1e-9);
    EXPECT_EQ(Ambiguity(*top).size(), 4u);
    EXPECT_EQ(Calls().panelModel, program.Hierarchy.CurrentModel.get());
}

TEST_F(BuildTest, ColumnLinksAreErasedAndDrawnAgain) {
    ShowExample("CAR.TAV");
    LayoutColumn& middle = *program.Hierarchy.Layout.FirstColumn->Next;
    model::AhpAlternative& carA = *program.Hierarchy.CurrentModel->Alternatives()[0];
    ASSERT_EQ(carA.Name(), "Car A");
    // Into Car A from every goal of the middle column; the other alternatives keep theirs.
    shell::DrawColumnLinksTo(program.Hierarchy, carA, false, middle);
    EXPECT_EQ(Pixel(0, 279, 170), ui::kLightBlue);
    EXPECT_TRUE(Black(279, 210));
    shell::DrawColumnLinksTo(program.Hierarchy, carA, true, middle);
    EXPECT_TRUE(Black(279, 170));
    // From Price to every alternative; Safety keeps its lines.
    model::AhpAlternative& price = *middle.FirstElement;
    shell::DrawLinksToAlternatives(program.Hierarchy, price, false, middle);
    EXPECT_EQ(Pixel(0, 261, 190), ui::kLightBlue);
    EXPECT_TRUE(Black(261, 230));
}

TEST_F(BuildTest, ModelChangedRecomputesOnlyWithTheTopGoalLeftOfTheAlternatives) {
    struct Case {
        const char* what;
        std::string file;
        bool recomputed;
    };
    const std::string goals =
        "GOAL\r\nT\r\n300 200\r\nSUBGOALS\r\nG\r\nH\r\nEND\r\nEND\r\n"
        "GOAL\r\nG\r\n420 150\r\nSUPERGOALS\r\nT\r\nEND\r\nEND\r\n"
        "GOAL\r\nH\r\n420 250\r\nSUPERGOALS\r\nT\r\nEND\r\nEND\r\nEND\r\n";
    const Case cases[] = {
        {"alternatives on the right",
         "HIERARCHY\r\nM\r\nTOPGOAL\r\nT\r\nALTERNATIVES\r\nA\r\n540 150\r\nB\r\n540 "
         "250\r\nEND\r\n" +
             goals,
         true},
        {"alternatives in the first column",
         "HIERARCHY\r\nM\r\nTOPGOAL\r\nT\r\nALTERNATIVES\r\nA\r\n60 150\r\nB\r\n60 "
         "250\r\nEND\r\n" +
             goals,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowText(c.file);
        model::AhpGoal& top = *program.Hierarchy.CurrentModel->TopGoal();
        ASSERT_EQ(top.Name(), "T");
        ASSERT_FALSE(top.WeightInvalid());
        top.SetBound(1, 2, 0.5);  // applied: T and the goals above it are out of date
        ASSERT_TRUE(top.WeightInvalid());
        ASSERT_EQ(Ambiguity(top), "1.00");
        ResetCalls();
        shell::ModelChanged(program.Hierarchy);
        EXPECT_EQ(top.WeightInvalid(), !c.recomputed);
        EXPECT_EQ(Calls().panelRefreshes, 1);
        EXPECT_EQ(Calls().panelModel, program.Hierarchy.CurrentModel.get());
        EXPECT_EQ(Ambiguity(top), "0.33");  // w1 / w2 in [0, 1/2] now
    }
}

TEST_F(BuildTest, OddFilesStayConsistent) {
    const std::string h = "HIERARCHY\r\nODD\r\n";
    struct Case {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"duplicate positions",
         h + "TOPGOAL\r\nT\r\nALTERNATIVES\r\nA1\r\n340 200\r\nA2\r\n340 200\r\nA3\r\n340 "
             "200\r\nEND\r\nGOAL\r\nT\r\n100 200\r\nSUBGOALS\r\nG1\r\nG2\r\nEND\r\nEND\r\n"
             "GOAL\r\nG1\r\n220 200\r\nSUPERGOALS\r\nT\r\nEND\r\nEND\r\nGOAL\r\nG2\r\n220 "
             "200\r\nSUPERGOALS\r\nT\r\nEND\r\nEND\r\nEND\r\n"},
        {"off-screen positions",
         h + "TOPGOAL\r\nT\r\nALTERNATIVES\r\nA1\r\n-20000 400\r\nA2\r\n20000 100\r\nA3\r\n"
             "32767 -32768\r\nEND\r\nGOAL\r\nT\r\n-32768 -32768\r\nSUBGOALS\r\nG\r\nEND\r\n"
             "END\r\nGOAL\r\nG\r\n32767 32767\r\nSUPERGOALS\r\nT\r\nEND\r\nEND\r\nGOAL\r\n"
             "H\r\n32000 -500\r\nEND\r\nEND\r\n"},
        {"no top goal",
         h + "ALTERNATIVES\r\nA1\r\n340 150\r\nA2\r\n340 250\r\nEND\r\nGOAL\r\nT\r\n100 "
             "200\r\nSUBGOALS\r\nG\r\nEND\r\nEND\r\nGOAL\r\nG\r\n220 150\r\nSUPERGOALS\r\n"
             "T\r\nEND\r\nEND\r\nEND\r\n"},
        {"alternatives left of the goals",
         h + "TOPGOAL\r\nT\r\nALTERNATIVES\r\nA1\r\n60 150\r\nA2\r\n60 200\r\nEND\r\nGOAL\r\n"
             "T\r\n300 200\r\nSUBGOALS\r\nG\r\nEND\r\nEND\r\nGOAL\r\nG\r\n420 200\r\n"
             "SUPERGOALS\r\nT\r\nEND\r\nEND\r\nEND\r\n"},
        {"overlapping boxes in a column",
         h + "TOPGOAL\r\nT\r\nALTERNATIVES\r\nA1\r\n340 200\r\nA2\r\n340 205\r\nEND\r\n"
             "GOAL\r\nT\r\n100 200\r\nEND\r\nGOAL\r\nG1\r\n220 200\r\nEND\r\nGOAL\r\nG2\r\n"
             "220 205\r\nEND\r\nGOAL\r\nG3\r\n220 195\r\nEND\r\nGOAL\r\nG4\r\n220 210\r\nEND"
             "\r\nGOAL\r\nG5\r\n230 203\r\nEND\r\nEND\r\n"},
        {"alternatives spread over goal columns",
         h + "TOPGOAL\r\nT\r\nALTERNATIVES\r\nA1\r\n100 300\r\nA2\r\n340 150\r\nA3\r\n580 "
             "200\r\nA4\r\n620 250\r\nEND\r\nGOAL\r\nT\r\n100 200\r\nEND\r\nGOAL\r\nG\r\n340 "
             "200\r\nEND\r\nEND\r\n"},
        {"goals only named in lists, all at (0, 0)",
         h + "TOPGOAL\r\nX\r\nALTERNATIVES\r\nA1\r\n0 0\r\nEND\r\nGOAL\r\nW\r\n0 0\r\n"
             "SUBGOALS\r\nY\r\nZ\r\nEND\r\nEND\r\nEND\r\n"},
        {"empty hierarchy", h + "END\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowText(c.file);
        ExpectConsistent();
        SweepLocate();
        shell::DrawLayout(program.Hierarchy);
        shell::ClearModel(program.Hierarchy);
        ExpectEmpty();
        EXPECT_EQ(program.Hierarchy.CurrentModel->Alternatives().Count(), 0);
    }
}

}  // namespace
}  // namespace layouttest
