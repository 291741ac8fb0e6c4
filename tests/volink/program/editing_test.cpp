// Whole runs that edit: a model built from an empty screen by mouse alone, the comparison page
// opened from the hierarchy page, ADD ALT, and the life of the saved mouse position.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program_rig.h"
#include "volink/model/model_files.h"
#include "volink/shell/element_drawing.h"
#include "volink/shell/hierarchy_layout.h"
#include "volink/shell/screen_layout.h"

namespace {

using testsupport::ProgramRig;
using testsupport::Slurp;

constexpr const char* kNew = "click left 183 30\n";
constexpr const char* kSave = "click left 111 30\n";
constexpr const char* kAddAlt = "click left 39 75\n";
constexpr const char* kDone = "click left 183 75\n";
constexpr const char* kQuit = "click left 183 75\nkey y\n";

int RowY(int row) {
    return 25 * row + 128;
}

// Where the cursor states bound u for the left end (on w_a / w_b) or the right end (on
// w_b / w_a): 23 pixels per scale unit from 318, outwards for bounds above 1.
int CursorFor(double u, bool leftEnd) {
    const int offset = static_cast<int>(std::lround(23 * (u >= 1 ? u - 1 : 1 / u - 1)));
    const int outwards = u >= 1 ? 1 : -1;
    return leftEnd ? 318 - outwards * offset : 318 + outwards * offset;
}

// Right click at (x, y) and the name typed into the box that asks for it.
std::string NewElement(int x, int y, const std::string& name) {
    std::ostringstream s;
    s << "click right " << x << ' ' << y << "\ntype " << name << "\nkey ENTER\nwait 1\n";
    return s.str();
}

std::string RightClick(const model::AhpAlternative& e) {
    std::ostringstream s;
    s << "click right " << e.X << ' ' << e.Y << "\n";
    return s.str();
}

// Opens the goal's comparison page, drags both ends of every pair of the first eight rows to
// the goal's stated bounds, and leaves the page.
std::string StateBounds(const model::AhpGoal& goal) {
    std::ostringstream s;
    s << "click left " << goal.X << ' ' << goal.Y << "\n";
    const int n = goal.GetChildren()->Count();
    int row = 0;
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n && row < 8; ++b) {
            const int y = RowY(++row);
            s << "move 111 " << y << "\ndown left\nmove "
              << CursorFor(goal.GetStatedBound(a, b), true) << ' ' << y << "\nup left\n";
            s << "move 525 " << y << "\ndown left\nmove "
              << CursorFor(goal.GetStatedBound(b, a), false) << ' ' << y << "\nup left\n";
        }
    s << kDone;
    return s.str();
}

// Every step of building the model by mouse: goals column by column (the top goal first),
// their links, the alternatives in ADD ALT mode, then every goal's bounds, saved as NAME.
std::string BuildByMouse(const model::AhpHierarchy& want, const std::string& name) {
    std::string s = kNew;
    // Column by column, each from the top: the top goal first, as a user builds it (and
    // the order the file lists them in, last created first).
    std::vector<const model::AhpGoal*> goals;
    for (const model::AhpGoal* goal : want.Goals())
        goals.push_back(goal);
    std::sort(goals.begin(), goals.end(), [](const model::AhpGoal* a, const model::AhpGoal* b) {
        return std::pair(a->X, a->Y) < std::pair(b->X, b->Y);
    });
    for (const model::AhpGoal* goal : goals)
        s += NewElement(goal->X, goal->Y, goal->Name());
    for (const model::AhpGoal* goal : goals)
        for (const model::AhpAlternative* child : goal->Subgoals())
            s += RightClick(*goal) + RightClick(*child);
    s += kAddAlt;
    for (const model::AhpAlternative* alt : want.Alternatives())
        s += NewElement(alt->X, alt->Y, alt->Name());
    for (const model::AhpGoal* goal : goals)
        s += StateBounds(*goal);
    return s + kSave + "type " + name + "\nkey ENTER\nwait 1\n" + kQuit;
}

TEST(BuildByMouse, TheSampleModelBuiltFromAnEmptyScreenSavesAsTheBundledFile) {
    ProgramRig probe("");
    probe.AddExample("CAR.TAV");
    const model::LoadResult want = model::LoadModel(probe.files, "CAR.TAV");
    ASSERT_EQ(want.status, model::LoadStatus::kLoaded);

    ProgramRig rig(BuildByMouse(*want.hierarchy, "CAR"));
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(rig.host.StepsLeft(), 0u);
    ASSERT_TRUE(std::filesystem::exists(rig.tree.Root() / "CAR.TAV"));
    EXPECT_EQ(Slurp(rig.tree.Root() / "CAR.TAV"),
              Slurp(std::filesystem::path(VOLINK_EXAMPLES) / "CAR.TAV"));
}

TEST(ComparisonPage, OpensFromTheHierarchyPageAndDoneComesBack) {
    // Comfort (210, 270) has the four cars: six rows. A click on an alternative opens
    // nothing.
    ProgramRig rig("click left 330 170\nwait 1\nclick left 230 272\nwait 1\nkey ESC\n");
    rig.AddExample("CAR.TAV");
    // The visible page at the last input query before each step: so after the step before.
    std::map<std::size_t, int> pageBefore;
    rig.host.onPump = [&] { pageBefore[rig.host.StepsLeft()] = rig.screen.visualPage; };
    // Group-link mode ends on ESC with the page still open.
    EXPECT_EQ(rig.Run({"CAR.TAV", "0", "0", "G.GRP"}), 0) << rig.out.str();
    EXPECT_EQ(pageBefore[3], 0);  // after the click on an alternative
    EXPECT_EQ(pageBefore[1], 1);  // after the click on Comfort
    EXPECT_EQ(rig.program.ctx.ScreenPage, 1);
    const views::ComparisonView& view = rig.program.Comparison;
    ASSERT_NE(view.element, nullptr);
    EXPECT_EQ(view.element->Name(), "Comfort");
    int used = 0;
    for (const views::PairRow& row : view.rows)
        used += row.free ? 0 : 1;
    EXPECT_EQ(used, 6);
}

TEST(ComparisonPage, DoneShowsTheHierarchyPageAgainEverywhere) {
    ProgramRig rig("click left 230 272\nwait 1\n" + std::string(kDone) + "wait 1\nkey ESC\n");
    rig.AddExample("CAR.TAV");
    std::map<std::size_t, int> pointerPageBefore;
    rig.host.onPump = [&] { pointerPageBefore[rig.host.StepsLeft()] = rig.host.Driver().Page(); };
    EXPECT_EQ(rig.Run({"CAR.TAV", "0", "0", "G.GRP"}), 0);
    EXPECT_EQ(pointerPageBefore[3], 1);  // the page open
    EXPECT_EQ(rig.program.ctx.ScreenPage, 0);
    EXPECT_EQ(rig.screen.visualPage, 0);
    EXPECT_EQ(rig.gr.GetActivePage(), 0);
    EXPECT_EQ(rig.host.Driver().Page(), 0);
    EXPECT_EQ(rig.program.Comparison.element, nullptr);
    EXPECT_FALSE(std::filesystem::exists(rig.tree.Root() / "mousepos.pos"));
}

TEST(ComparisonPage, TheRightButtonSelectsInTheListButDragsNothing) {
    // Comfort: row 1 is Car A against Car B. A right-button drag on its bar's left end,
    // then a right click on the list's second entry.
    ProgramRig rig(
        "click left 230 272\nwait 1\ndrag right 317 153 250 153 5\nwait 1\n"
        "click right 30 12\nwait 1\nkey ESC\n");
    rig.AddExample("CAR.TAV");
    EXPECT_EQ(rig.Run({"CAR.TAV", "0", "0", "G.GRP"}), 0);
    const views::ComparisonView& view = rig.program.Comparison;
    ASSERT_NE(view.element, nullptr);
    EXPECT_EQ(view.selected, 2);
    EXPECT_DOUBLE_EQ(view.element->GetStatedBound(1, 2), 1);
    EXPECT_EQ(view.rows[0].x1, 317);
}

TEST(ComparisonPage, ADragShowsTheGoalsNewAmbiguityOnTheHierarchyPage) {
    // Comfort's row 1 (Car A against Car B): its right end (w_B <= 3 w_A, at 365) dragged in
    // to 340, then DONE.
    ProgramRig rig("click left 230 272\nwait 1\ndrag left 365 153 340 153 5\nwait 1\n" +
                   std::string(kDone) + "wait 1\nkey ESC\n");
    rig.AddExample("CAR.TAV");
    std::string before;
    rig.host.onPump = [&] {
        if (before.empty() && rig.program.Hierarchy.CurrentModel->FindGoal("Comfort"))
            before = rig.program.Hierarchy.Layout.Elements
                         .Of(*rig.program.Hierarchy.CurrentModel->FindGoal("Comfort"))
                         .AmbiguityText();
    };
    EXPECT_EQ(rig.Run({"CAR.TAV", "0", "0", "G.GRP"}), 0);
    ASSERT_EQ(rig.program.ctx.ScreenPage, 0);
    const model::AhpGoal& comfort = *rig.program.Hierarchy.CurrentModel->FindGoal("Comfort");
    const std::string after(rig.program.Hierarchy.Layout.Elements.Of(comfort).AmbiguityText());
    EXPECT_EQ(after, shell::AmbiguityText(comfort.AmbiguityIndex()));
    EXPECT_NE(after, before) << "the drag left the index as it was";

    // Page 0 as a fresh drawing of the model shows it.
    ProgramRig fresh("");
    int driver = gfx::kDetect, mode = 0;
    fresh.gr.InitGraph(driver, mode, "");
    fresh.mouse.MouseInit();
    fresh.program.Hierarchy.CurrentModel = std::move(rig.program.Hierarchy.CurrentModel);
    shell::BuildLayout(fresh.program.Hierarchy);
    int differences = 0;
    for (int y = shell::kWorkAreaTop; y < gfx::kScreenHeight; ++y)
        for (int x = 0; x < gfx::kScreenWidth; ++x)
            differences += rig.Pixel(0, x, y) != fresh.Pixel(0, x, y);
    EXPECT_EQ(differences, 0);
}

// Black pixels in page 1's file name row, left of the Pause mark.
int NamePixelsOnPage1(const ProgramRig& rig) {
    int n = 0;
    for (int y = 95; y <= 102; ++y)
        for (int x = 2; x <= 160; ++x)
            n += rig.Pixel(1, x, y) == 0 ? 1 : 0;
    return n;
}

TEST(ComparisonPage, ALongMemberListKeepsTheFileNameRowOfPage1) {
    // Seats (450, 320) of the large sample has 13 members; entries 12 and 13 lie on the
    // row where the header writes the file name on page 1.
    ProgramRig rig("wait 1\nclick left 450 320\nwait 1\nclick left 30 4\nwait 1\n" +
                   std::string(kDone) + "wait 1\nclose\nkey y\n");
    rig.AddExample("LARGE.TAV");
    std::map<std::size_t, int> nameBefore;
    rig.host.onPump = [&] { nameBefore[rig.host.StepsLeft()] = NamePixelsOnPage1(rig); };
    EXPECT_EQ(rig.Run({"LARGE.TAV"}), 0);
    // Keyed by the steps not yet applied: 8 is after the first wait, 6 after the click on
    // Seats and its wait, and so on.
    EXPECT_GT(nameBefore[8], 0);  // before the page opened
    EXPECT_EQ(nameBefore[6], 0);  // open
    EXPECT_EQ(nameBefore[4], 0);  // after a click on the list, which redraws the header
    EXPECT_GT(nameBefore[2], 0);  // back after DONE
}

TEST(MousePos, SavedWhenAGroupLinkRunOpensAPageReopenedAtStartAndDeletedByDone) {
    const auto pos = [](const ProgramRig& rig) { return rig.tree.Root() / "mousepos.pos"; };
    {
        // Group-link mode: the click's x is saved as the column's x (210), y as clicked.
        ProgramRig rig("click left 230 272\nwait 1\nkey ESC\n");
        rig.AddExample("CAR.TAV");
        EXPECT_EQ(rig.Run({"CAR.TAV", "0", "0", "G.GRP"}), 0) << rig.out.str();
        ASSERT_TRUE(std::filesystem::exists(pos(rig)));
        EXPECT_EQ(Slurp(pos(rig)), std::string("\xD2\x00\x10\x01", 4));
    }
    {
        // Normal mode: nothing is saved.
        ProgramRig rig("click left 230 272\nwait 1\n" + std::string(kDone) + kQuit);
        rig.AddExample("CAR.TAV");
        EXPECT_EQ(rig.Run({"CAR.TAV"}), 0);
        EXPECT_FALSE(std::filesystem::exists(pos(rig)));
    }
    {
        // A saved position opens its page at start-up in either mode; DONE deletes the file.
        ProgramRig rig(std::string(kDone) + kQuit);
        rig.AddExample("CAR.TAV");
        testsupport::WriteText(pos(rig), std::string("\xD2\x00\x10\x01", 4));
        int pageAtStart = -1;
        rig.host.onPump = [&] {
            if (pageAtStart < 0) pageAtStart = rig.screen.visualPage;
        };
        EXPECT_EQ(rig.Run({"CAR.TAV"}), 0);
        EXPECT_EQ(pageAtStart, 1);
        EXPECT_FALSE(std::filesystem::exists(pos(rig)));
        EXPECT_EQ(rig.program.ctx.ScreenPage, 0);
    }
}

TEST(NewElements, TheNameThatEndsAFileListIsRefusedAndTheModelSavesWhole) {
    // "END" closes every list of a model file: an element of that name would cut the saved
    // file short. It is refused like a taken name; "End" is an ordinary name.
    ProgramRig rig(std::string(kNew) + NewElement(90, 230, "Top") + NewElement(210, 230, "END") +
                   kAddAlt + NewElement(330, 190, "a1") + NewElement(330, 230, "END") +
                   NewElement(330, 270, "End") + kSave + "type M\nkey ENTER\nwait 1\n" + kQuit);
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(rig.host.StepsLeft(), 0u);
    const model::AhpHierarchy& m = *rig.program.Hierarchy.CurrentModel;
    EXPECT_EQ(m.Goals().Count(), 1);
    EXPECT_EQ(m.Alternatives().Count(), 2);
    const model::LoadResult back = model::LoadModel(rig.files, "M.TAV");
    ASSERT_EQ(back.status, model::LoadStatus::kLoaded);
    EXPECT_EQ(back.hierarchy->Alternatives().Count(), 2);
    EXPECT_NE(back.hierarchy->FindAlternative("End"), nullptr);
}

TEST(NewElements, NoColumnGoesAcrossTheLinesOfALoadedModel) {
    // Top (90) linked to Sub (330): a right click at 210 is far right of the one and far
    // left of the other, where a new column would sit across their line.
    ProgramRig rig(NewElement(210, 230, "New") + kQuit);
    testsupport::WriteText(
        rig.tree.Root() / "T.TAV",
        "HIERARCHY\r\nT.TAV\r\nTOPGOAL\r\nTop\r\nALTERNATIVES\r\na\r\n450 200\r\n"
        "b\r\n450 260\r\nEND\r\nGOAL\r\nSub\r\n330 230\r\nSUPERGOALS\r\nTop\r\nEND\r\n"
        "END\r\nGOAL\r\nTop\r\n90 230\r\nSUBGOALS\r\nSub\r\nEND\r\nEND\r\nEND\r\n");
    EXPECT_EQ(rig.Run({"T.TAV"}), 0);
    EXPECT_EQ(rig.program.Hierarchy.CurrentModel->Goals().Count(), 2);
    EXPECT_EQ(rig.program.Hierarchy.CurrentModel->FindGoal("New"), nullptr);
}

TEST(AddAlt, TheFirstAlternativeGetsItsWeightAtOnce) {
    // A top goal with one sub-goal, then the first alternative: each goal's group is that
    // one alternative, so every weight is [1, 1] without any other action.
    ProgramRig rig(std::string(kNew) + NewElement(90, 230, "Top") + NewElement(210, 230, "Sub") +
                   "click right 90 230\nclick right 210 230\n" + kAddAlt +
                   NewElement(330, 230, "Only") + kQuit);
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(rig.host.StepsLeft(), 0u);
    const model::AhpGoal* top = rig.program.Hierarchy.CurrentModel->TopGoal();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Name(), "Top");
    EXPECT_FALSE(top->WeightInvalid());
    EXPECT_DOUBLE_EQ(top->GetWeights()[0].lower, 1);
    EXPECT_DOUBLE_EQ(top->GetWeights()[0].upper, 1);
}

// The ADD ALT button's label is red while the mode is on.
int RedPixelsOfAddAlt(const ProgramRig& rig) {
    int n = 0;
    for (int y = 64; y <= 86; ++y)
        for (int x = 6; x <= 72; ++x)
            n += rig.Pixel(0, x, y) == 4 ? 1 : 0;
    return n;
}

TEST(AddAlt, RefusedWithAnAlternativesColumnAndLeftByAClickElsewhere) {
    {
        ProgramRig rig(std::string(kAddAlt) + kQuit);
        rig.AddExample("CAR.TAV");
        bool everOn = false;
        rig.host.onPump = [&] {
            everOn = everOn || rig.program.Hierarchy.AddAltMode || RedPixelsOfAddAlt(rig) > 0;
        };
        EXPECT_EQ(rig.Run({"CAR.TAV"}), 0);
        EXPECT_EQ(rig.host.StepsLeft(), 0u);
        EXPECT_FALSE(everOn);
    }
    {
        // On an empty model the mode starts (label red), and a click in the weights panel
        // ends it (label white again).
        ProgramRig rig(std::string(kNew) + kAddAlt + "wait 1\nclick left 400 50\nwait 1\n" + kQuit);
        bool sawOn = false, sawOffAfterOn = false;
        rig.host.onPump = [&] {
            const int red = RedPixelsOfAddAlt(rig);
            if (rig.program.Hierarchy.AddAltMode) {
                sawOn = sawOn || red > 0;
            } else if (sawOn) {
                sawOffAfterOn = sawOffAfterOn || red == 0;
            }
        };
        EXPECT_EQ(rig.Run(), 0);
        EXPECT_TRUE(sawOn);
        EXPECT_TRUE(sawOffAfterOn);
    }
    {
        // A left click in the work area and the right button on ADD ALT (LogInfo) keep the
        // mode; REMOVE ends it.
        ProgramRig rig(std::string(kNew) + kAddAlt + "wait 1\nclick left 300 300\nwait 1\n" +
                       "click right 39 75\nwait 1\nkey ESC\nwait 1\nclick left 111 75\nwait 1\n" +
                       kQuit);
        std::map<std::size_t, bool> onBefore;
        rig.host.onPump = [&] {
            onBefore[rig.host.StepsLeft()] = rig.program.Hierarchy.AddAltMode;
        };
        EXPECT_EQ(rig.Run(), 0);
        // Keyed by the steps not yet applied: the quit's two, and before them pairs of a
        // click (or the ESC that closes LogInfo's viewer) and its wait.
        EXPECT_TRUE(onBefore[10]);  // after ADD ALT
        EXPECT_TRUE(onBefore[8]);   // after the left click in the work area
        EXPECT_TRUE(onBefore[4]);   // after LogInfo
        EXPECT_FALSE(onBefore[2]);  // after REMOVE
    }
}

}  // namespace
