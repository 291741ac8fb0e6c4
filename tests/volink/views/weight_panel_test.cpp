// The weights panel on a headless screen: axes, column layout, names, bars and numbers,
// checked pixel by pixel on both pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "panel_rig.h"
#include "platform/dos/file_system.h"
#include "volink/model/ahp_goal.h"
#include "volink/model/model_files.h"
#include "volink/views/weight_panel.h"

namespace views {
namespace {

using testing::FlatModel;
using testing::Rig;

constexpr int kBlue = ui::kLightBlue;
constexpr int kWhite = ui::kWhite;

// Every pixel of the rectangle (both corners included) on the page has the colour.
bool AllOf(const Rig& rig, int page, int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (rig.Pixel(page, x, y) != colour) return false;
    return true;
}

int CountOf(const Rig& rig, int page, int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            n += rig.Pixel(page, x, y) == colour;
    return n;
}

// Text as the panel writes it, drawn on a fresh light blue screen for comparison.
struct TextReference {
    TextReference(int x, int y, int horizontal, int vertical, const std::string& text) {
        rig.gr.SetTextJustify(horizontal, vertical);
        rig.gr.SetColor(kWhite);
        rig.gr.OutTextXY(x, y, text);
    }
    Rig rig;
};

// The rectangle holds the same pixels on both screens.
bool SameArea(const Rig& a, int pageA, const Rig& b, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (a.Pixel(pageA, x, y) != b.Pixel(0, x, y)) return false;
    return true;
}

TEST(WeightPanelInit, AxesTicksAndLabelsOnBothPagesAndTheCurrentPageActiveAgain) {
    Rig rig;
    rig.ctx.SetScreenPage(1);
    WeightPanel panel{false, 5, 10, 2, 300};
    InitWeightPanel(rig.ctx, panel);

    EXPECT_TRUE(panel.displayBars);
    EXPECT_EQ(panel.laidOutCount, 0);
    EXPECT_EQ(panel.axisX, 257);
    EXPECT_EQ(rig.gr.GetActivePage(), 1);

    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(AllOf(rig, page, 257, 88, 624, 88, ui::kBlack));
        EXPECT_TRUE(AllOf(rig, page, 257, 10, 257, 88, ui::kBlack));
        EXPECT_EQ(rig.Pixel(page, 625, 88), kBlue);
        EXPECT_EQ(rig.Pixel(page, 257, 9), kBlue);
        // Ticks: three pixels left of the axis, at the quarter marks only.
        const std::set<int> ticks{88, 70, 52, 34, 15};
        for (int y = 10; y <= 88; ++y) {
            const int expected = ticks.count(y) ? ui::kBlack : kBlue;
            EXPECT_TRUE(AllOf(rig, page, 254, y, 256, y, expected)) << "row " << y;
        }
        EXPECT_EQ(rig.Pixel(page, 253, 88), kBlue);
        // Labels, left-justified and centred on their rows.
        struct Label {
            int x, y;
            const char* text;
        };
        for (const Label& l : {Label{237, 88, "0"}, Label{229, 51, "0.5"}, Label{229, 15, "1.0"}}) {
            TextReference ref(l.x, l.y, gfx::kLeftText, gfx::kCenterText, l.text);
            EXPECT_TRUE(SameArea(rig, page, ref.rig, l.x, l.y - 4,
                                 l.x + 8 * static_cast<int>(std::strlen(l.text)) - 1, l.y + 3))
                << l.text;
        }
        // Nothing else in the panel: white only in the label cells.
        EXPECT_EQ(CountOf(rig, page, 222, 0, 639, 108, kWhite),
                  CountOf(rig, page, 229, 11, 252, 91, kWhite));
    }
}

TEST(WeightPanelLayout, SpacingHalfWidthAndCutNamesByCount) {
    struct Case {
        int count;
        int spacing, halfWidth;
        std::size_t nameLength;
    };
    for (const Case& c : {Case{1, 183, 8, 22}, Case{2, 122, 8, 15}, Case{5, 61, 8, 7},
                          Case{8, 40, 8, 5}, Case{13, 26, 6, 3}}) {
        SCOPED_TRACE(c.count);
        Rig rig;
        WeightPanel panel;
        InitWeightPanel(rig.ctx, panel);
        // Long names that differ in every position, so a wrong cut shows.
        auto model = model::AhpHierarchy::NewHierarchy("TEST");
        std::vector<std::string> names;
        for (int i = 0; i < c.count; ++i) {
            std::string name;
            for (int k = 0; k < 30; ++k)
                name += static_cast<char>('A' + (i + k) % 26);
            names.push_back(name);
            model->AddAlternative(name);
        }
        RefreshWeightPanel(rig.ctx, panel, *model);
        EXPECT_EQ(panel.laidOutCount, c.count);
        EXPECT_EQ(panel.spacing, c.spacing);
        EXPECT_EQ(panel.halfWidth, c.halfWidth);

        // The name row matches the cut names centred at the column centres.
        Rig ref;
        ref.gr.SetTextJustify(gfx::kCenterText, gfx::kCenterText);
        ref.gr.SetColor(kWhite);
        for (int j = 1; j <= c.count; ++j)
            ref.gr.OutTextXY(257 + j * c.spacing, 98, names[j - 1].substr(0, c.nameLength));
        for (int page = 0; page < 2; ++page)
            EXPECT_TRUE(SameArea(rig, page, ref, 257, 94, 639, 102)) << "page " << page;
        // No top goal: no columns.
        EXPECT_TRUE(AllOf(rig, 0, 259, 10, 624, 86, kBlue));
    }
}

TEST(WeightPanelLayout, NoAlternativesLeavesOnlyTheAxes) {
    Rig rig;
    WeightPanel panel;
    InitWeightPanel(rig.ctx, panel);
    const gfx::Screen before = rig.screen;
    auto model = FlatModel(0);
    RefreshWeightPanel(rig.ctx, panel, *model);
    EXPECT_EQ(panel.laidOutCount, 0);
    EXPECT_EQ(rig.screen.pages, before.pages);

    // A model that had alternatives, then none: the names and columns go.
    auto three = FlatModel(3);
    RefreshWeightPanel(rig.ctx, panel, *three);
    EXPECT_NE(rig.screen.pages, before.pages);
    RefreshWeightPanel(rig.ctx, panel, *model);
    EXPECT_EQ(panel.laidOutCount, 0);
    EXPECT_EQ(rig.screen.pages, before.pages);
}

// Checks the column j of a bars-mode panel: white exactly in rows top..bottom of the
// column's width, light blue elsewhere in rows 11..86, the neighbours untouched.
void ExpectBand(const Rig& rig, int page, const WeightPanel& panel, int j, int top, int bottom) {
    const int x = 257 + j * panel.spacing, w = panel.halfWidth;
    for (int y = 11; y <= 86; ++y) {
        const int expected = (y >= top && y <= bottom) ? kWhite : kBlue;
        EXPECT_TRUE(AllOf(rig, page, x - w, y, x + w, y, expected))
            << "column " << j << " row " << y << " band " << top << ".." << bottom;
    }
    EXPECT_TRUE(AllOf(rig, page, x - w - 1, 10, x - w - 1, 86, kBlue));
    EXPECT_TRUE(AllOf(rig, page, x + w + 1, 10, x + w + 1, 86, kBlue));
}

TEST(WeightColumnBars, TheBandRunsFromTwoRowsAboveTheUpperLevelToTheLowerLevel) {
    struct Case {
        double lower, upper;
        int top, bottom;
    };
    const Case cases[] = {
        {0, 0, 84, 86},              // a point at 0: a 3-row line on the baseline
        {0, 1, 11, 86},              // the whole scale
        {1, 1, 11, 13},              // a point at 1
        {0.5, 0.5, 47, 49},          // 73 * 0.5 = 36.5 rounds away from zero to 37
        {0.25, 0.4, 55, 68},         // levels 18 and 29
        {0.3, 0.31, 61, 64},         // levels 22 and 23: adjacent levels
        {-1e-12, 1 + 1e-9, 11, 86},  // rounding noise outside 0..1 stays on the scale
        {0.6, 0.2, 69, 71},          // lower above upper: the upper's point, not a loop
    };
    // Whatever the column showed before, only the new band remains.
    const double before[][2] = {{0, 1}, {1, 1}, {0, 0}, {0.4, 0.6}};
    for (const Case& c : cases) {
        for (const auto& old : before) {
            SCOPED_TRACE(::testing::Message()
                         << c.lower << ".." << c.upper << " after " << old[0] << ".." << old[1]);
            Rig rig;
            WeightPanel panel;
            InitWeightPanel(rig.ctx, panel);
            auto model = FlatModel(3);
            RefreshWeightPanel(rig.ctx, panel, *model);
            rig.ctx.SetScreenPage(1);
            DrawWeightColumn(rig.ctx, 2, old[0], old[1], panel);
            DrawWeightColumn(rig.ctx, 2, c.lower, c.upper, panel);
            ExpectBand(rig, 1, panel, 2, c.top, c.bottom);
            // The active page only; the other columns keep their [0, 1].
            ExpectBand(rig, 0, panel, 2, 11, 86);
            ExpectBand(rig, 1, panel, 1, 11, 86);
            ExpectBand(rig, 1, panel, 3, 11, 86);
        }
    }
}

TEST(WeightColumnNumbers, BoundsAsThreeCharactersOverTheOldNumbers) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1, "1.0"},         {0.5, ".50"},    {0.25, ".25"},
        {0, ".00"},         {0.994, ".99"},  {0.996, "1.0"},  // rounds to 1.00: not ".00"
        {1 + 1e-12, "1.0"}, {-1e-12, ".00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Rig rig;
        WeightPanel panel;
        InitWeightPanel(rig.ctx, panel);
        auto model = FlatModel(1);
        panel.displayBars = false;
        RefreshWeightPanel(rig.ctx, panel, *model);
        // Something else first, so the erasing shows.
        DrawWeightColumn(rig.ctx, 1, 0.88, 0.88, panel);
        DrawWeightColumn(rig.ctx, 1, c.value, 1, panel);
        // x' = 440 - 8 - 3: the lower bound's text ends on row 78, the upper's on row 68.
        Rig ref;
        ref.gr.SetTextJustify(gfx::kLeftText, gfx::kBottomText);
        ref.gr.SetColor(kWhite);
        ref.gr.OutTextXY(429, 78, c.text);
        ref.gr.OutTextXY(429, 68, "1.0");
        EXPECT_TRUE(SameArea(rig, 0, ref, 259, 10, 624, 86));
    }
}

// The LARGE example: 13 alternatives with intervals of all kinds.
std::unique_ptr<model::AhpHierarchy> LargeModel() {
    dos::FileSystem files;
    auto loaded = model::LoadModel(files, std::string(VOLINK_EXAMPLES) + "/LARGE.TAV");
    EXPECT_EQ(loaded.status, model::LoadStatus::kLoaded);
    return std::move(loaded.hierarchy);
}

int Level(double v) {
    return static_cast<int>(std::lround(73 * v));
}

TEST(WeightPanelRefresh, ThirteenColumnsOfTheModelsIntervalsOnBothPages) {
    auto model = LargeModel();
    ASSERT_TRUE(model && model->TopGoal());
    ASSERT_EQ(model->Alternatives().Count(), 13);
    Rig rig;
    WeightPanel panel;
    InitWeightPanel(rig.ctx, panel);
    rig.ctx.SetScreenPage(1);
    RefreshWeightPanel(rig.ctx, panel, *model);
    EXPECT_EQ(rig.gr.GetActivePage(), 1);
    const model::Weights& weights = model->TopGoal()->GetWeights();
    std::set<std::pair<int, int>> bands;  // the columns differ, so a mix-up shows
    for (int j = 1; j <= 13; ++j) {
        const engine::WeightInterval& wi = weights[j - 1];
        bands.insert({Level(wi.lower), Level(wi.upper)});
        for (int page = 0; page < 2; ++page)
            ExpectBand(rig, page, panel, j, 84 - Level(wi.upper), 86 - Level(wi.lower));
    }
    EXPECT_GE(bands.size(), 8u);
    EXPECT_EQ(rig.screen.pages[0], rig.screen.pages[1]);
}

TEST(WeightPanelRefresh, NamesAreWrittenOnlyWhenTheCountChanges) {
    Rig rig;
    WeightPanel panel;
    InitWeightPanel(rig.ctx, panel);
    auto model = FlatModel(4);
    RefreshWeightPanel(rig.ctx, panel, *model);
    // A mark in the name row survives a refresh for the same count...
    rig.gr.PutPixel(300, 102, ui::kGreen);
    RefreshWeightPanel(rig.ctx, panel, *model);
    EXPECT_EQ(rig.Pixel(0, 300, 102), ui::kGreen);
    // ... and is cleared when an alternative is added.
    model->AddAlternative("Another");
    model->Calculation();
    RefreshWeightPanel(rig.ctx, panel, *model);
    EXPECT_EQ(rig.Pixel(0, 300, 102), kBlue);
    EXPECT_EQ(panel.laidOutCount, 5);
}

TEST(WeightPanelRefresh, ColumnsGoWhenTheTopGoalGoes) {
    Rig rig;
    WeightPanel panel;
    InitWeightPanel(rig.ctx, panel);
    auto model = FlatModel(3);
    RefreshWeightPanel(rig.ctx, panel, *model);
    ExpectBand(rig, 0, panel, 1, 11, 86);
    model->DeleteGoal("Goal");
    ASSERT_EQ(model->TopGoal(), nullptr);
    RefreshWeightPanel(rig.ctx, panel, *model);
    for (int page = 0; page < 2; ++page) {
        EXPECT_TRUE(AllOf(rig, page, 259, 10, 624, 86, kBlue));
        EXPECT_TRUE(CountOf(rig, page, 257, 94, 624, 102, kWhite) > 0);
    }
}

TEST(WeightPanelToggle, NumbersThenBarsAgainGiveThePixelsOfNeverToggling) {
    auto model = LargeModel();
    ASSERT_TRUE(model);
    Rig plain, toggled;
    WeightPanel plainPanel, toggledPanel;
    InitWeightPanel(plain.ctx, plainPanel);
    InitWeightPanel(toggled.ctx, toggledPanel);
    RefreshWeightPanel(plain.ctx, plainPanel, *model);
    RefreshWeightPanel(toggled.ctx, toggledPanel, *model);

    ToggleWeightPanel(toggled.ctx, toggledPanel, *model);
    EXPECT_FALSE(toggledPanel.displayBars);
    // Numbers mode: no bar is left, only the 3-character texts of each column.
    for (int page = 0; page < 2; ++page) {
        for (int j = 1; j <= 13; ++j) {
            const int x = 257 + j * 26;
            EXPECT_TRUE(AllOf(toggled, page, x - 6, 79, x + 6, 86, kBlue)) << j;
            EXPECT_TRUE(AllOf(toggled, page, x - 6, 11, x + 6, 60, kBlue)) << j;
        }
        EXPECT_GT(CountOf(toggled, page, 259, 61, 624, 78, kWhite), 13 * 2 * 5);
    }
    ToggleWeightPanel(toggled.ctx, toggledPanel, *model);
    EXPECT_TRUE(toggledPanel.displayBars);
    EXPECT_EQ(toggled.screen.pages, plain.screen.pages);
}

}  // namespace
}  // namespace views
