#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "comparison_rig.h"
#include "volink/model/model_files.h"

namespace views::testing {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

Pairs RowPairs(const ComparisonView& view) {
    Pairs pairs;
    for (const PairRow& row : view.rows)
        pairs.emplace_back(row.free ? 0 : row.a, row.free ? 0 : row.b);
    return pairs;
}

// List entry k's cells start at (20, 8k - 6); the eighth block lies beyond every name of
// the test models.
int EntryBlockColour(const PageRig& rig, int k) {
    return rig.Pixel(1, 20 + 7 * 8 + 3, 8 * k - 3);
}

bool NameInked(const PageRig& rig, int k) {
    for (int x = 20; x < 28; ++x)
        for (int y = 8 * k - 6; y < 8 * k + 2; ++y)
            if (rig.Pixel(1, x, y) == ui::kWhite) return true;
    return false;
}

void Click(PageRig& rig, int k) {
    SelectListEntry(rig.ctx, rig.view, 30, 8 * k - 3);
}

TEST(ComparisonPage, AGroupOfFiveOpensWithItsFirstEightPairs) {
    PageRig rig;
    rig.Open();
    EXPECT_EQ(RowPairs(rig.view),
              (Pairs{{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 3}, {2, 4}, {2, 5}, {3, 4}}));
    for (int i = 1; i <= 8; ++i) {
        const PairRow& row = rig.view.rows[i - 1];
        EXPECT_EQ(rig.view.pairMap[row.a][row.b], i);
    }
    EXPECT_EQ(rig.view.pairMap[3][5], 0);
    EXPECT_EQ(rig.ctx.ScreenPage, 1);
    EXPECT_EQ(rig.gr.GetActivePage(), 1);
    EXPECT_EQ(rig.gr.GetVisualPage(), 1);
    EXPECT_EQ(rig.host.Driver().Page(), 1) << "the pointer lives on page 1";
    EXPECT_TRUE(rig.host.Driver().Visible());
    EXPECT_EQ(WorkAreaDifference(rig.screen, rig.view, rig.Cost()), "");
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(EntryBlockColour(rig, k), ui::kLightBlue) << k;
    EXPECT_EQ(rig.view.selected, 0);
}

// The list and the title (x 20..217, y 2..106 of page 1) against a drawing of them from
// their geometry: entry k's eight cells with their top at y 8k - 6 from x 20 (blocks light
// red when selected, the name over them in white), the goal's name in white at (130, 10),
// vertically centred. The first difference as text, empty when none.
std::string ListAndTitleDifference(const PageRig& rig, int selected) {
    gfx::Screen scratch;
    gfx::Graphics gr(scratch);
    int driver = gfx::kDetect, mode = 0;
    gr.InitGraph(driver, mode, "");
    gr.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
    gr.Bar(0, 0, 639, 349);
    const model::ElementList& group = rig.view.group;
    gr.SetTextJustify(gfx::kLeftText, gfx::kTopText);
    for (int k = 1; k <= group.Count(); ++k) {
        if (k == selected) {
            gr.SetColor(ui::kLightRed);
            gr.OutTextXY(20, 8 * k - 6, std::string(8, ui::kFullBlock));
        }
        gr.SetColor(ui::kWhite);
        gr.OutTextXY(20, 8 * k - 6, group[k - 1]->Name().substr(0, kListNameRoom));
    }
    gr.SetTextJustify(gfx::kLeftText, gfx::kCenterText);
    gr.OutTextXY(130, 10, rig.view.element->Name().substr(0, kTitleRoom));
    for (int y = 2; y <= 106; ++y)
        for (int x = 20; x <= 217; ++x) {
            const int want = scratch.pages[0][y * gfx::kScreenWidth + x];
            if (rig.Pixel(1, x, y) != want)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       std::to_string(rig.Pixel(1, x, y)) + ", expected " + std::to_string(want);
        }
    return "";
}

TEST(ComparisonPage, TheListAndTheTitleStandWhereTheirGeometryPutsThem) {
    for (int members : {5, 13}) {
        PageRig rig("", members);
        rig.Open();
        EXPECT_EQ(ListAndTitleDifference(rig, 0), "") << members << " members";
        Click(rig, members);
        EXPECT_EQ(ListAndTitleDifference(rig, members), "") << members << ", last selected";
        Click(rig, members);
        Click(rig, 1);
        EXPECT_EQ(ListAndTitleDifference(rig, 1), "") << members << ", first selected";
    }
}

TEST(ComparisonPage, TheLastPairsAreReachedThroughTheList) {
    PageRig rig;
    rig.Open();
    Click(rig, 1);
    Click(rig, 2);  // (1,2) shown: its row is freed
    EXPECT_TRUE(rig.view.rows[0].free);
    Click(rig, 5);
    Click(rig, 3);  // (3,5) takes the lowest free row
    Click(rig, 4);
    Click(rig, 1);  // (1,4) removed from row 3
    Click(rig, 4);
    Click(rig, 5);  // (4,5) into row 3
    EXPECT_EQ(RowPairs(rig.view),
              (Pairs{{3, 5}, {1, 3}, {4, 5}, {1, 5}, {2, 3}, {2, 4}, {2, 5}, {3, 4}}));
    EXPECT_EQ(rig.view.pairMap[1][2], 0);
    EXPECT_EQ(rig.view.pairMap[1][4], 0);
    EXPECT_EQ(rig.view.pairMap[3][5], 1);
    EXPECT_EQ(rig.view.pairMap[4][5], 3);
    Click(rig, 1);
    Click(rig, 2);  // all rows in use: nothing shown, the selection ends
    EXPECT_EQ(rig.view.pairMap[1][2], 0);
    EXPECT_EQ(rig.view.selected, 0);
    EXPECT_EQ(EntryBlockColour(rig, 1), ui::kLightBlue);
    EXPECT_EQ(WorkAreaDifference(rig.screen, rig.view, rig.Cost()), "");
}

TEST(ComparisonPage, ClickingTheSelectedEntryOnlyUnselectsIt) {
    PageRig rig;
    rig.Open();
    const Pairs before = RowPairs(rig.view);
    Click(rig, 2);
    EXPECT_EQ(rig.view.selected, 2);
    EXPECT_EQ(EntryBlockColour(rig, 2), ui::kLightRed);
    EXPECT_TRUE(NameInked(rig, 2)) << "the name over the blocks";
    Click(rig, 2);
    EXPECT_EQ(rig.view.selected, 0);
    EXPECT_EQ(EntryBlockColour(rig, 2), ui::kLightBlue);
    EXPECT_TRUE(NameInked(rig, 2));
    EXPECT_EQ(RowPairs(rig.view), before);
}

TEST(ComparisonPage, ClicksBesideTheEntriesDoNothing) {
    PageRig rig;
    rig.Open();
    const gfx::Page page = rig.screen.pages[1];
    const std::pair<int, int> misses[] = {{19, 10}, {84, 10}, {30, 1}, {30, 8 * 5 + 2}, {30, 100}};
    for (auto [x, y] : misses) {
        SelectListEntry(rig.ctx, rig.view, x, y);
        EXPECT_EQ(rig.view.selected, 0) << x << ", " << y;
    }
    EXPECT_TRUE(rig.screen.pages[1] == page);
}

TEST(ComparisonPage, AGroupOfFewerThanTwoDoesNotOpen) {
    PageRig rig("", 1);
    rig.Open();
    EXPECT_EQ(rig.ctx.ScreenPage, 0);
    EXPECT_EQ(rig.gr.GetVisualPage(), 0);
    EXPECT_EQ(rig.view.element, nullptr);
    model::AhpAlternative& alternative = *rig.model->Alternatives()[0];
    OpenComparisonView(rig.ctx, rig.view, alternative);  // an alternative has no group
    EXPECT_EQ(rig.ctx.ScreenPage, 0);
}

TEST(ComparisonPage, OpeningWhileThePageIsShownDoesNothing) {
    PageRig rig;
    rig.Open();
    OpenComparisonView(rig.ctx, rig.view, *rig.model->FindGoal("Top"));
    EXPECT_EQ(rig.view.element, &rig.Cost());
}

// w1 <= 2 w2 and w2 <= 3 w3: the pair (1,3) has no stated bound but is bounded by 6.
TEST(ComparisonPage, APairWithoutBoundsShowsAllRedAndItsImpliedSpanDotted) {
    PageRig rig;
    rig.Cost().SetBound(1, 2, 2);
    rig.Cost().SetBound(2, 3, 3);
    rig.Open();
    const PairRow& row = rig.view.rows[1];  // (1,3)
    ASSERT_EQ(std::make_pair(int{row.a}, int{row.b}), std::make_pair(1, 3));
    EXPECT_EQ(row.x1, 111);
    EXPECT_EQ(row.x2, 525);
    EXPECT_EQ(row.x3, 317 - 115);  // L(6)
    EXPECT_EQ(row.x4, 525);
    const int y = RowCentre(2);
    EXPECT_EQ(rig.Pixel(1, 111, y), ui::kLightRed);
    EXPECT_EQ(rig.Pixel(1, 201, y), ui::kLightRed);
    EXPECT_EQ(rig.Pixel(1, 110, y), ui::kLightBlue);
    EXPECT_EQ(rig.Pixel(1, 526, y), ui::kLightBlue);
    for (int x = 84; x < 108; ++x)
        for (int yy = y - 4; yy < y + 4; ++yy) {
            ASSERT_EQ(rig.Pixel(1, x, yy), ui::kLightBlue) << "left label empty";
            ASSERT_EQ(rig.Pixel(1, x + 531 - 84, yy), ui::kLightBlue) << "right label empty";
        }
    EXPECT_EQ(WorkAreaDifference(rig.screen, rig.view, rig.Cost()), "");
}

TEST(ComparisonPage, LabelsShowTheStatedBoundsOfBothDirections) {
    PageRig rig;
    rig.Cost().SetBound(1, 2, 2.5);
    rig.Cost().SetBound(2, 1, 0.5);    // w2 <= w1 / 2: the right label shows 2.0
    rig.Cost().SetBound(1, 3, 20000);  // a file's larger value: shown as no bound
    // Values that are no ratio, as a damaged file may hold: no label, no crash.
    rig.Cost().SetBound(1, 4, std::numeric_limits<double>::quiet_NaN());
    rig.Cost().SetBound(4, 1, -2);
    rig.Open();
    EXPECT_EQ(rig.view.rows[2].x1, 111);
    EXPECT_EQ(rig.view.rows[2].x2, 135);
    EXPECT_EQ(WorkAreaDifference(rig.screen, rig.view, rig.Cost()), "");
    EXPECT_EQ(rig.view.rows[1].x1, 111);
    // The labels are what the oracle wrote; pin one pixel of "2.5" against a blank label.
    bool inked = false;
    for (int x = 84; x < 108; ++x)
        inked |= rig.Pixel(1, x, RowCentre(1)) == ui::kBlack;
    EXPECT_TRUE(inked);
}

// The file keeps ten decimals: 1/9 reads back a hair below 1/9, its reciprocal a hair above
// 9, and must still show 9.0; a bound really beyond 9 stays without a label.
TEST(ComparisonPage, ABoundOfOneNinthReadBackFromAFileShowsNine) {
    PageRig rig;
    rig.Cost().SetBound(2, 1, 1.0 / 9);  // row 1 (1,2), right label
    rig.Cost().SetBound(1, 3, 1.0 / 9);  // row 2 (1,3), left label
    rig.Cost().SetBound(1, 4, 9.01);     // row 3 (1,4), both labels empty
    rig.Cost().SetBound(4, 1, 1 / 9.01);
    model::SaveModel(rig.files, "ROUND.TAV", *rig.model);
    model::LoadResult loaded = model::LoadModel(rig.files, "ROUND.TAV");
    ASSERT_EQ(loaded.status, model::LoadStatus::kLoaded);
    rig.model = std::move(loaded.hierarchy);
    ASSERT_LT(rig.Cost().GetStatedBound(2, 1), 1.0 / 9) << "the file rounds 1/9 down";
    ASSERT_GT(1 / rig.Cost().GetStatedBound(1, 3), 9.0);
    rig.Open();
    EXPECT_EQ(rig.view.rows[0].x2, 135);
    EXPECT_EQ(rig.view.rows[1].x1, 501);
    EXPECT_TRUE(LabelShows(rig, 1, false, "9.0"));
    EXPECT_TRUE(LabelShows(rig, 2, true, "9.0"));
    EXPECT_TRUE(LabelShows(rig, 3, true, ""));
    EXPECT_TRUE(LabelShows(rig, 3, false, ""));
    EXPECT_EQ(WorkAreaDifference(rig.screen, rig.view, rig.Cost()), "");
}

// Names longer than their room are cut where they would run into a label, the title or
// the panel, and a goal shown before leaves nothing of its longer names behind.
TEST(ComparisonPage, LongNamesAreCutToTheirRoomAndLeaveNothingBehind) {
    PageRig rig("", 0);
    for (const char* name : {"A very long alternative name", "Another long alternative"})
        rig.model->AddAlternative(name);
    rig.model->AddGoal("A goal with a long name");
    rig.model->AddGoal("Short");
    rig.model->LinkGoals("Top", "A goal with a long name");
    rig.model->Calculation();
    OpenComparisonView(rig.ctx, rig.view, *rig.model->FindGoal("A goal with a long name"));
    EXPECT_EQ(WorkAreaDifference(rig.screen, rig.view, *rig.view.element), "");
    const gfx::Page longPage = rig.screen.pages[1];
    for (int x = 124; x < 130; ++x)
        for (int y = 2; y <= 17; ++y)
            ASSERT_EQ(rig.Pixel(1, x, y), ui::kLightBlue) << "list names end at x 123";
    for (int x = 218; x < 223; ++x)
        for (int y = 6; y <= 13; ++y)
            ASSERT_EQ(rig.Pixel(1, x, y), ui::kLightBlue) << "the title ends at x 217";

    // Back on page 0, then a goal whose group has short names.
    rig.ctx.SetScreenPage(0);
    rig.model->RemoveAlternative("A very long alternative name");
    rig.model->RemoveAlternative("Another long alternative");
    rig.model->AddAlternative("X");
    rig.model->AddAlternative("Y");
    rig.model->Calculation();
    OpenComparisonView(rig.ctx, rig.view, *rig.model->FindGoal("Short"));
    ASSERT_EQ(rig.view.element, rig.model->FindGoal("Short"));
    for (int x = 28; x < 130; ++x)
        for (int y = 2; y <= 106; ++y)
            ASSERT_EQ(rig.Pixel(1, x, y), ui::kLightBlue) << x << ", " << y;
    for (int x = 130 + 5 * 8; x < 223; ++x)
        for (int y = 6; y <= 13; ++y)
            ASSERT_EQ(rig.Pixel(1, x, y), ui::kLightBlue) << x << ", " << y;
    EXPECT_FALSE(rig.screen.pages[1] == longPage);
}

TEST(ComparisonPage, ThirteenMembersShowTheFirstEightPairsOfTheFirstMember) {
    PageRig rig("", 13);
    rig.Open();
    Pairs expected;
    for (int b = 2; b <= 9; ++b)
        expected.emplace_back(1, b);
    EXPECT_EQ(RowPairs(rig.view), expected);
    EXPECT_EQ(WorkAreaDifference(rig.screen, rig.view, rig.Cost()), "");
}

TEST(ComparisonPage, RowOperationsRefuseWhatNoRowCanShow) {
    PageRig rig;
    rig.Open();
    const gfx::Page page = rig.screen.pages[1];
    EXPECT_FALSE(AddPairRow(rig.ctx, rig.view, 0, 2));
    EXPECT_FALSE(AddPairRow(rig.ctx, rig.view, 3, 3));
    EXPECT_FALSE(AddPairRow(rig.ctx, rig.view, 2, 6)) << "beyond the group";
    RemovePairRow(rig.ctx, rig.view, 3, 5);   // no row shows it
    RemovePairRow(rig.ctx, rig.view, 0, 14);  // outside the map
    UpdatePairRow(rig.ctx, rig.view, 0, true, 200);
    UpdatePairRow(rig.ctx, rig.view, 9, true, 200);
    EXPECT_TRUE(rig.screen.pages[1] == page);
    RemovePairRow(rig.ctx, rig.view, 2, 1);  // either order names the pair
    EXPECT_TRUE(rig.view.rows[0].free);
    EXPECT_TRUE(AddPairRow(rig.ctx, rig.view, 4, 5));
    EXPECT_TRUE(AddPairRow(rig.ctx, rig.view, 5, 4)) << "shown already";
    EXPECT_EQ(rig.view.pairMap[4][5], 1);
    EXPECT_FALSE(AddPairRow(rig.ctx, rig.view, 1, 2)) << "all rows in use";
    EXPECT_EQ(WorkAreaDifference(rig.screen, rig.view, rig.Cost()), "");
}

// Changes of the implied bounds that a repaint of only the changed spans must follow
// without a trace: the feasible span moving in or out on both sides, shifting past where
// it was, and a stated bound that could not be applied lying inside the feasible span.
TEST(ComparisonPage, TheRepaintFollowsEveryChangeOfTheFeasibleSpan) {
    PageRig rig;
    model::AhpGoal& g = rig.Cost();
    rig.Open();  // row 1 shows (1,2)
    struct Step {
        const char* what;
        std::vector<std::pair<std::pair<int, int>, double>> bounds;  // (i, j) -> v
    };
    const Step steps[] = {
        {"inwards on both sides",  // w1 <= 2 w3 <= 2 w2; w2 <= 3 w4 <= 3 w1
         {{{1, 3}, 2}, {{3, 2}, 1}, {{2, 4}, 3}, {{4, 1}, 1}}},
        {"outwards on both sides", {{{1, 3}, 4}, {{2, 4}, 5}}},
        {"shifted left past itself",  // w1 / w2 in [4, 6]
         {{{1, 3}, 6}, {{3, 2}, 1}, {{2, 4}, 0.25}, {{4, 1}, 1}}},
        {"shifted back right", {{{1, 3}, 10000}, {{2, 4}, 10000}, {{2, 5}, 0.5}, {{5, 1}, 1}}},
        {"a stated bound below the implied one, inside the span", {{{1, 2}, 1.2}, {{2, 1}, 0.3}}},
        {"all loosened", {{{3, 2}, 10000}, {{4, 1}, 10000}, {{2, 5}, 10000}, {{5, 1}, 10000}}},
    };
    for (const Step& step : steps) {
        for (const auto& [pair, v] : step.bounds)
            g.SetBound(pair.first, pair.second, v);
        // The stated ends of rows whose bound was set directly are drawn as a drag would.
        for (int i = 1; i <= kPairRows; ++i) {
            const PairRow& r = rig.view.rows[i - 1];
            UpdatePairRow(rig.ctx, rig.view, i, true, LeftPosition(g.GetStatedBound(r.a, r.b)));
            UpdatePairRow(rig.ctx, rig.view, i, false, RightPosition(g.GetStatedBound(r.b, r.a)));
            DrawBoundLabel(rig.ctx, true, i, g.GetStatedBound(r.a, r.b));
            DrawBoundLabel(rig.ctx, false, i, g.GetStatedBound(r.b, r.a));
        }
        EXPECT_EQ(EndsDifference(rig.view, g), "") << step.what;
        EXPECT_EQ(WorkAreaDifference(rig.screen, rig.view, g), "") << step.what;
    }
}

}  // namespace
}  // namespace views::testing
