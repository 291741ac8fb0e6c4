#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comparison_rig.h"

namespace views::testing {
namespace {

std::string Moves(const std::vector<int>& xs, int y) {
    std::string s;
    for (int x : xs)
        s += "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return s;
}

// Row 1 shows (1,2) with no bounds: its left end at 111, its right end at 525.
TEST(ComparisonDrag, TheLeftEndSnapsAtTheNineMark) {
    const int y = RowCentre(1);
    struct Case {
        std::vector<int> moves;
        double stated;
        std::string label;
        int pointer;
    };
    const Case cases[] = {
        {{200, 134}, 9, "9.0", 134},
        {{200, 134, 133}, engine::kNoBound, "", 112},  // one pixel out: the outer end
        {{200, 134, 133, 120}, 9, "9.0", 134},         // back in: the 9 mark
        {{200, 318}, 1, "1.0", 318},
        {{200, 341}, 0.5, "2.0", 341},
        {{}, engine::kNoBound, "", 112},  // a click without a movement states nothing
    };
    for (const Case& c : cases) {
        PageRig rig(Moves({115}, y) + "down left\n" + Moves(c.moves, y) + "up left\n");
        rig.Open();
        ASSERT_TRUE(rig.Drag());
        const std::string what = "after the moves " + ::testing::PrintToString(c.moves);
        EXPECT_DOUBLE_EQ(rig.Cost().GetStatedBound(1, 2), c.stated) << what;
        EXPECT_EQ(rig.Cost().GetStatedBound(2, 1), engine::kNoBound) << what;
        EXPECT_TRUE(LabelShows(rig, 1, true, c.label)) << what;
        EXPECT_EQ(rig.host.Driver().X(), c.pointer) << what;
        EXPECT_EQ(WorkAreaDifference(rig.screen, rig.view, rig.Cost()), "") << what;
    }
}

TEST(ComparisonDrag, TheRightEndSnapsAtTheNineMark) {
    const int y = RowCentre(1);
    struct Case {
        std::vector<int> moves;
        double stated;
        std::string label;
    };
    const Case cases[] = {
        {{400, 502}, 9, "9.0"},           {{400, 502, 503}, engine::kNoBound, ""},
        {{400, 502, 503, 510}, 9, "9.0"}, {{400, 318}, 1, "1.0"},
        {{400, 295}, 0.5, "2.0"},
    };
    for (const Case& c : cases) {
        PageRig rig(Moves({520}, y) + "down left\n" + Moves(c.moves, y) + "up left\n");
        rig.Open();
        ASSERT_TRUE(rig.Drag());
        const std::string what = "after the moves " + ::testing::PrintToString(c.moves);
        EXPECT_DOUBLE_EQ(rig.Cost().GetStatedBound(2, 1), c.stated) << what;
        EXPECT_EQ(rig.Cost().GetStatedBound(1, 2), engine::kNoBound) << what;
        EXPECT_TRUE(LabelShows(rig, 1, false, c.label)) << what;
        EXPECT_EQ(WorkAreaDifference(rig.screen, rig.view, rig.Cost()), "") << what;
    }
}

// A press on an end puts the pointer where it states the end's bound: a hand that moves it
// away and back to where it was put, then lets go, leaves the bound as it was.
TEST(ComparisonDrag, MovingAwayAndBackToTheStartKeepsTheBound) {
    const int y = RowCentre(1);
    struct Case {
        bool left;
        double bound;  // stated on the dragged side of row 1 (1,2)
        int press, away;
    };
    const Case cases[] = {
        {true, 2, 294, 2},   {true, 0.5, 340, -3},
        {true, 9, 133, 5},   {true, engine::kNoBound, 111, 30},
        {false, 2, 342, -2}, {false, 0.5, 296, 4},
        {false, 9, 503, -6}, {false, engine::kNoBound, 525, -30},
    };
    for (const Case& c : cases) {
        // Waits give the hand questions of the drag loop to move at before the release.
        PageRig rig(Moves({c.press}, y) + "down left\nwait 1\nwait 1\nwait 1\nwait 1\nup left\n");
        if (c.left)
            rig.Cost().SetBound(1, 2, c.bound);
        else
            rig.Cost().SetBound(2, 1, c.bound);
        rig.Open();
        auto stated = [&] {
            return c.left ? rig.Cost().GetStatedBound(1, 2) : rig.Cost().GetStatedBound(2, 1);
        };
        int start = -1, phase = 0;
        rig.host.onPump = [&] {
            input::MouseDriver& d = rig.host.Driver();
            if (d.Buttons() == 0 || d.MinX() == 0) return;  // not yet in the drag loop
            if (phase == 0) {
                start = d.X();
                d.DeviceMove(start + c.away, d.Y());
                phase = 1;
            } else if (phase == 1 && stated() != c.bound) {  // the move away was taken
                d.DeviceMove(start, d.Y());
                phase = 2;
            }
        };
        ASSERT_TRUE(rig.Drag());
        rig.host.onPump = nullptr;
        const std::string what =
            (c.left ? "left end at " : "right end at ") + std::to_string(c.bound);
        ASSERT_EQ(phase, 2) << what;
        EXPECT_EQ(stated(), c.bound) << what << ", pointer put at " << start;
        EXPECT_TRUE(LabelShows(rig, 1, c.left, ExpectedLabel(c.bound))) << what;
        EXPECT_EQ(WorkAreaDifference(rig.screen, rig.view, rig.Cost()), "") << what;
    }
}

// w2 <= 2 w1 makes the feasible right end of (1,2) R(2) = 342: the left end stops at 339,
// inside the row; after the release the pointer has the whole screen again.
TEST(ComparisonDrag, ThePointerIsConfinedToTheRowAndTheFeasibleSide) {
    const int y = RowCentre(1);
    PageRig rig(Moves({115}, y) + "down left\nmove 600 300\nmove 5 0\nup left\n");
    rig.Cost().SetBound(2, 1, 2);
    rig.Open();
    std::vector<std::vector<int>> windows;
    rig.host.onPump = [&] {
        const input::MouseDriver& d = rig.host.Driver();
        if (d.Buttons() != 0 && (d.MinX() != 0 || d.MaxX() != 631))
            windows.push_back({d.MinX(), d.MaxX(), d.MinY(), d.MaxY(), d.X(), d.Y()});
    };
    ASSERT_TRUE(rig.Drag());
    rig.host.onPump = nullptr;
    ASSERT_GE(windows.size(), 3u);
    for (const auto& w : windows) {
        EXPECT_EQ(w[0], 112);
        EXPECT_EQ(w[1], 342 - 3);
        EXPECT_EQ(w[2], y - 8);
        EXPECT_EQ(w[3], y + 8);
    }
    // The move to (600, 300) was held at (339, 161): the bound there, 3 pixels short.
    bool sawRightEdge = false;
    for (const auto& w : windows)
        sawRightEdge |= w[4] == 339 && w[5] == y + 8;
    EXPECT_TRUE(sawRightEdge);
    EXPECT_EQ(rig.host.Driver().MinX(), 0);
    EXPECT_EQ(rig.host.Driver().MaxX(), 631);
    EXPECT_EQ(rig.host.Driver().MinY(), 0);
    EXPECT_EQ(rig.host.Driver().MaxY(), 341);
    // (5, 0) went to the outer end of the snap zone: no bound.
    EXPECT_EQ(rig.Cost().GetStatedBound(1, 2), engine::kNoBound);
    EXPECT_TRUE(rig.host.Driver().Visible());
    EXPECT_EQ(WorkAreaDifference(rig.screen, rig.view, rig.Cost()), "");
}

// A click that hits a bar puts the pointer on the dragged end (one pixel inside it) and is a
// drag, however short; a miss leaves the pointer where it was and the page as it was.
TEST(ComparisonDrag, ClicksBesideTheBarsStartNoDrag) {
    const int y1 = RowCentre(1), y2 = RowCentre(2);
    PageRig rig;
    rig.Cost().SetBound(1, 3, 2);  // row 2 (1,3) from 294 ...
    rig.Cost().SetBound(3, 1, 2);  // ... to 342
    rig.Open();
    const gfx::Page page = rig.screen.pages[1];
    struct Case {
        int x, y;
        int pointer;  // x the pointer is put at, 0 for a miss
    };
    const Case cases[] = {
        {71, y1, 0},
        {565, y1, 0},
        {300, RowCentre(1) - 10, 0},
        {300, RowCentre(8) + 10, 0},
        {300, y1 + 12, 0},  // between rows 1 and 2
        {294 - 41, y2, 0},  // beyond 40 pixels of row 2's bar
        {342 + 41, y2, 0},
        {294 - 40, y2, 294 + 1},  // just within them: the left end
        {342 + 40, y2, 342 - 1},  // the right end
        {300, y2 - 10, 294 + 1},  // row 2's reach
        {300, y2 + 10, 294 + 1},
    };
    for (const Case& c : cases) {
        rig.mouse.MouseSetPos(600, 20);
        EXPECT_EQ(DragBound(rig.ctx, rig.view, rig.panel, *rig.model, c.x, c.y), c.pointer != 0)
            << c.x << ", " << c.y;
        const input::MouseDriver& d = rig.host.Driver();
        if (c.pointer == 0) {
            EXPECT_EQ(d.X(), 600) << "a miss at " << c.x << ", " << c.y;
            EXPECT_EQ(d.Y(), 20) << "a miss at " << c.x << ", " << c.y;
        } else {
            EXPECT_EQ(d.X(), c.pointer) << "a hit at " << c.x << ", " << c.y;
            EXPECT_EQ(d.Y(), y2) << "a hit at " << c.x << ", " << c.y;
        }
        // No button is held: a hit ends at once and states nothing.
        EXPECT_DOUBLE_EQ(rig.Cost().GetStatedBound(1, 3), 2) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(rig.Cost().GetStatedBound(3, 1), 2) << c.x << ", " << c.y;
    }
    EXPECT_TRUE(rig.screen.pages[1] == page);
}

// Random drags on a group of five: at every question the drag loop asks, and after every
// release, the drawn ends equal the positions of the goal's bounds and the work area equals
// a drawing of that state from scratch, pixel for pixel.
TEST(ComparisonDrag, RandomDragsLeaveExactlyTheFreshPicture) {
    std::mt19937 rng(20261222);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    constexpr int kDrags = 60;
    std::string script;
    for (int d = 0; d < kDrags; ++d) {
        const int i = uniform(1, 8);
        const int y = RowCentre(i);
        script += Moves({uniform(100, 540)}, y + uniform(-6, 6)) + "down left\n";
        const int steps = uniform(1, 8);
        for (int s = 0; s < steps; ++s)
            script += Moves({uniform(100, 540)}, y + uniform(-12, 12));
        script += "up left\n";
    }
    PageRig rig(script);
    model::AhpGoal& g = rig.Cost();
    g.SetBound(1, 2, 3);
    g.SetBound(2, 1, 1);
    g.SetBound(3, 4, 0.5);
    g.SetBound(2, 5, 2);
    g.SetBound(5, 2, 0.25);
    rig.model->Calculation();
    rig.Open();

    int checks = 0;
    std::string firstFault;
    rig.host.onPump = [&] {
        if (!firstFault.empty()) return;
        ++checks;
        firstFault = EndsDifference(rig.view, g);
        if (firstFault.empty()) firstFault = WorkAreaDifference(rig.screen, rig.view, g);
        if (!firstFault.empty())
            firstFault = "at check " + std::to_string(checks) + ": " + firstFault;
    };
    int stated = 0;
    for (int d = 0; d < kDrags; ++d) {
        ASSERT_TRUE(rig.Drag()) << d;
        ASSERT_EQ(firstFault, "") << "drag " << d;
        ASSERT_EQ(EndsDifference(rig.view, g), "") << "after drag " << d;
        ASSERT_EQ(WorkAreaDifference(rig.screen, rig.view, g), "") << "after drag " << d;
        if (d % 10 == 9) {  // now and then another pair into view
            SelectListEntry(rig.ctx, rig.view, 30, 8 * uniform(1, 5) - 3);
            SelectListEntry(rig.ctx, rig.view, 30, 8 * uniform(1, 5) - 3);
        }
    }
    for (int a = 1; a <= 5; ++a)
        for (int b = 1; b <= 5; ++b)
            stated += a != b && engine::IsBound(g.GetStatedBound(a, b));
    EXPECT_GT(checks, 200) << "the checks ran during the drags";
    EXPECT_GT(stated, 5) << "the drags stated bounds";
    EXPECT_TRUE(rig.host.ScriptDone());
}

// w1 <= w2 / 10 puts the feasible left end at 501: the right end may not come nearer than
// 504, inside the snap zone, where it states no bound; it is drawn where that is drawn.
TEST(ComparisonDrag, AnEndHeldInsideTheSnapZoneStatesNoBound) {
    const int y = RowCentre(1);
    PageRig rig(Moves({520}, y) + "down left\n" + Moves({510, 400, 515}, y) + "up left\n");
    rig.Cost().SetBound(1, 2, 0.1);
    rig.Open();
    ASSERT_EQ(rig.view.rows[0].x3, 501);
    std::string fault;
    rig.host.onPump = [&] {
        if (fault.empty()) fault = EndsDifference(rig.view, rig.Cost());
        if (fault.empty()) fault = WorkAreaDifference(rig.screen, rig.view, rig.Cost());
    };
    ASSERT_TRUE(rig.Drag());
    EXPECT_EQ(fault, "");
    EXPECT_EQ(rig.Cost().GetStatedBound(2, 1), engine::kNoBound);
    EXPECT_EQ(rig.view.rows[0].x2, 525);
}

// A goal outside the tree below the top goal has never been rebuilt: its bounds are only
// recorded, and the page still follows them exactly.
TEST(ComparisonDrag, AGoalNeverRebuiltRecordsTheDraggedBound) {
    const int y = RowCentre(1);
    PageRig rig(Moves({115}, y) + "down left\n" + Moves({200, 250}, y) + "up left\n");
    model::AhpGoal& loose = *rig.model->AddGoal("Loose");
    ASSERT_EQ(loose.Constraints().Size(), 0);
    OpenComparisonView(rig.ctx, rig.view, loose);
    ASSERT_EQ(rig.view.element, &loose);
    ASSERT_TRUE(rig.Drag());
    EXPECT_DOUBLE_EQ(loose.GetStatedBound(1, 2), RatioAt(250, true));
    EXPECT_EQ(EndsDifference(rig.view, loose), "");
    EXPECT_EQ(WorkAreaDifference(rig.screen, rig.view, loose), "");
}

// The weights panel's area of page 1 (x > 222, y <= 108).
bool PanelAreasEqual(const gfx::Screen& a, const gfx::Screen& b) {
    for (int y = 0; y <= 108; ++y)
        for (int x = 223; x < gfx::kScreenWidth; ++x)
            if (a.pages[1][y * gfx::kScreenWidth + x] != b.pages[1][y * gfx::kScreenWidth + x])
                return false;
    return true;
}

// During a drag the weights follow every movement, and the panel with them; after the
// release the model is recalculated, and the caller learns that the goal's ambiguity is due.
TEST(ComparisonDrag, TheWeightsFollowTheDragAndTheModelIsRecalculatedAfter) {
    const int y = RowCentre(1);
    const std::vector<int> moves = {200, 300, 318};
    PageRig rig(Moves({115}, y) + "down left\n" + Moves(moves, y) + "up left\n", 2);
    // Comfort holds w2 >= 1/2, so the top goal's lower bound of w2 is Cost's while that
    // stays below 1/2: the panel changes with every movement.
    rig.model->FindGoal("Comfort")->SetBound(1, 2, 1);
    rig.model->Calculation();
    RefreshWeightPanel(rig.ctx, rig.panel, *rig.model);
    rig.Open();
    struct Seen {
        double stated, costLower, topLower;
    };
    std::vector<Seen> seen;
    gfx::Screen atFirstMove;
    rig.host.onPump = [&] {
        const input::MouseDriver& d = rig.host.Driver();
        if (d.Buttons() == 0 || d.MinX() == 0) return;  // not in the drag loop
        const double stated = rig.Cost().GetStatedBound(1, 2);
        if (!seen.empty() && seen.back().stated == stated) return;
        if (seen.size() == 1) atFirstMove = rig.screen;
        seen.push_back({stated, rig.Cost().GetWeights()[1].lower,
                        rig.model->TopGoal()->GetWeights()[1].lower});
    };
    ASSERT_TRUE(rig.Drag());
    rig.host.onPump = nullptr;

    // w1 <= r w2 for Cost: its lower bound of w2 is 1 / (1 + r), at once after each move.
    ASSERT_EQ(seen.size(), moves.size() + 1);
    EXPECT_EQ(seen[0].stated, engine::kNoBound);
    EXPECT_EQ(seen[0].costLower, 0);
    for (std::size_t k = 0; k < moves.size(); ++k) {
        const Seen& s = seen[k + 1];
        const double r = RatioAt(moves[k], true);
        EXPECT_DOUBLE_EQ(s.stated, r) << moves[k];
        EXPECT_NEAR(s.costLower, 1 / (1 + r), 1e-9) << moves[k];
        EXPECT_NEAR(s.topLower, std::min(1 / (1 + r), 0.5), 1e-9) << moves[k];
    }
    // The panel at the first movement is the panel of a model with that bound.
    PageRig fresh("", 2);
    fresh.model->FindGoal("Comfort")->SetBound(1, 2, 1);
    fresh.Cost().SetBound(1, 2, RatioAt(moves[0], true));
    fresh.model->Calculation();
    RefreshWeightPanel(fresh.ctx, fresh.panel, *fresh.model);
    EXPECT_TRUE(PanelAreasEqual(atFirstMove, fresh.screen));
    EXPECT_FALSE(PanelAreasEqual(atFirstMove, rig.screen)) << "the panel changed after it";

    EXPECT_DOUBLE_EQ(rig.Cost().GetStatedBound(1, 2), 1);
    EXPECT_FALSE(rig.model->TopGoal()->WeightInvalid());
    EXPECT_FALSE(rig.Cost().WeightInvalid());
    EXPECT_NEAR(rig.Cost().GetWeights()[1].lower, 0.5, 1e-9);
    EXPECT_TRUE(rig.dragged);
}

// The columns of row i's bar area that are dotted (only dots put black there), as a span;
// {0, -1} when none are.
std::pair<int, int> DottedSpan(const PageRig& rig, int i) {
    std::pair<int, int> span{0, -1};
    for (int x = 111; x <= 525; ++x) {
        bool black = false;
        for (int y = RowCentre(i) - 8; y <= RowCentre(i) + 8; ++y)
            black |= rig.Pixel(1, x, y) == ui::kBlack;
        if (!black) continue;
        if (span.second < span.first) span.first = x;
        span.second = x;
    }
    return span;
}

// w2 <= w1 / 2 applied, then w1 <= w2 / 2 only recorded (the two conflict). The rebuild
// after a drag takes the bounds in its own order, applying the second and recording the
// first: row 1's implied bounds change at the release, and the row follows them, as does
// the panel (Comfort keeps w1 small, so the top goal's upper bound of w1 is Cost's: 1
// before, near 1/3 after).
TEST(ComparisonDrag, TheRowsFollowTheRebuildAfterTheRelease) {
    const int y = RowCentre(5);  // (2,3)
    PageRig rig(Moves({115}, y) + "down left\n" + Moves({200}, y) + "up left\n");
    rig.model->FindGoal("Comfort")->SetBound(1, 2, 0.1);
    rig.model->Calculation();
    rig.Cost().SetBound(2, 1, 0.5);
    rig.Cost().SetBound(1, 2, 0.5);
    rig.Open();
    ASSERT_EQ(DottedSpan(rig, 1), std::make_pair(111, 296));
    std::vector<std::pair<int, int>> duringDrag;
    gfx::Screen beforeRelease;
    rig.host.onPump = [&] {
        const input::MouseDriver& d = rig.host.Driver();
        if (d.Buttons() != 0 && d.MinX() != 0) {
            duringDrag.push_back(DottedSpan(rig, 1));
            beforeRelease = rig.screen;
        }
    };
    ASSERT_TRUE(rig.Drag());
    rig.host.onPump = nullptr;
    ASSERT_FALSE(duringDrag.empty());
    for (const auto& span : duringDrag)
        EXPECT_EQ(span, std::make_pair(111, 296)) << "the movements leave row 1 as it was";
    EXPECT_DOUBLE_EQ(rig.Cost().GetStatedBound(2, 3), RatioAt(200, true));
    EXPECT_EQ(rig.Cost().GetUpperBound(1, 2), 0.5) << "rebuilt";
    EXPECT_EQ(rig.view.rows[0].x3, 340);
    EXPECT_EQ(rig.view.rows[0].x4, 525);
    EXPECT_EQ(DottedSpan(rig, 1), std::make_pair(340, 525));
    EXPECT_EQ(EndsDifference(rig.view, rig.Cost()), "");
    EXPECT_EQ(WorkAreaDifference(rig.screen, rig.view, rig.Cost()), "");

    // w1 <= w2 / 2 and the dragged w2 <= r w3: at most 1 / (3 + 2 / r).
    EXPECT_NEAR(rig.model->TopGoal()->GetWeights()[0].upper, 1 / (3 + 2 / RatioAt(200, true)),
                1e-9);
    EXPECT_FALSE(PanelAreasEqual(beforeRelease, rig.screen)) << "the panel changed at the release";
    const gfx::Screen afterRelease = rig.screen;
    RefreshWeightPanel(rig.ctx, rig.panel, *rig.model);
    EXPECT_TRUE(PanelAreasEqual(afterRelease, rig.screen)) << "and shows the rebuilt weights";
}

}  // namespace
}  // namespace views::testing
