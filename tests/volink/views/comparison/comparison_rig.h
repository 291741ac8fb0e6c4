#pragma once
// The comparison page on the headless screen: small models to edit, and the picture the
// page must show, drawn here from the model alone (not from the page's own records), to
// compare with pixel for pixel.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "volink/model/ahp_hierarchy.h"
#include "volink/views/comparison_view.h"
#include "volink/views/panel_rig.h"

namespace views::testing {

// A top goal "Top" over two bottom goals "Cost" and "Comfort", each judging the same
// alternatives Alpha, Bravo, ... (count of them).
inline std::unique_ptr<model::AhpHierarchy> TwoLevelModel(int count) {
    static const char* const kNames[] = {"Alpha",   "Bravo", "Charlie", "Delta", "Echo",
                                         "Foxtrot", "Golf",  "Hotel",   "India", "Juliett",
                                         "Kilo",    "Lima",  "Mike"};
    auto h = model::AhpHierarchy::NewHierarchy("TEST");
    for (int k = 0; k < count; ++k)
        h->AddAlternative(kNames[k]);
    h->AddGoal("Top");
    h->AddGoal("Cost");
    h->AddGoal("Comfort");
    h->SetTopGoal("Top");
    h->LinkGoals("Top", "Cost");
    h->LinkGoals("Top", "Comfort");
    h->Calculation();
    return h;
}

// The comparison page's rig: the scale drawn, a panel on both pages, a model.
struct PageRig : Rig {
    explicit PageRig(const std::string& script = "", int members = 5)
        : Rig(script), model(TwoLevelModel(members)) {
        DrawComparisonScale(ctx);
        InitWeightPanel(ctx, panel);
        RefreshWeightPanel(ctx, panel, *model);
    }
    model::AhpGoal& Cost() { return *model->FindGoal("Cost"); }
    void Open() { OpenComparisonView(ctx, view, Cost()); }
    // Waits for the next left press, as the main loop does, then hands it to DragBound.
    bool Drag() {
        int x = 0, y = 0;
        for (int pass = 0; mouse.MouseClicked(x, y) != 1; ++pass)
            if (pass > 5000) return false;
        dragged = DragBound(ctx, view, panel, *model, x, y);
        while (mouse.ButtonStillDown(1, x, y)) {  // a press that hit no bar
        }
        return true;
    }

    std::unique_ptr<model::AhpHierarchy> model;
    WeightPanel panel;
    ComparisonView view;
    bool dragged = false;  // what the last Drag's DragBound answered
};

// The label cells of row i as drawn, against text drawn there on a blank label.
inline bool LabelShows(const PageRig& rig, int i, bool left, const std::string& text) {
    gfx::Screen scratch;
    gfx::Graphics gr(scratch);
    int driver = gfx::kDetect, mode = 0;
    gr.InitGraph(driver, mode, "");
    gr.SetFillStyle(gfx::kSolidFill, 9);
    gr.Bar(0, 0, 639, 349);
    gr.SetColor(0);
    gr.SetTextJustify(gfx::kLeftText, gfx::kCenterText);
    const int x = left ? 84 : 531, y = RowCentre(i);
    gr.OutTextXY(x, y, text);
    for (int yy = y - 4; yy < y + 4; ++yy)
        for (int xx = x; xx < x + 24; ++xx)
            if (rig.Pixel(1, xx, yy) != scratch.pages[0][yy * gfx::kScreenWidth + xx]) return false;
    return true;
}

// --- The oracle ---------------------------------------------------------------------------

inline int ExpectedLeft(double r) {
    if (std::isnan(r) || r > 9) return 111;
    if (r >= 1) return 317 - static_cast<int>(std::lround(23 * (r - 1)));
    if (r >= 1.0 / 9) return 317 + static_cast<int>(std::lround(23 * (1 / r - 1)));
    return 501;
}
inline int ExpectedRight(double r) {
    if (std::isnan(r) || r > 9) return 525;
    if (r >= 1) return 319 + static_cast<int>(std::lround(23 * (r - 1)));
    if (r >= 1.0 / 9) return 319 - static_cast<int>(std::lround(23 * (1 / r - 1)));
    return 135;
}
inline std::string ExpectedLabel(double r) {
    if (r < 1) r = 1 / r;
    // 1/9 as a file gives it back is a hair below 1/9: its reciprocal still shows 9.0.
    if (!(r >= 1 && r <= 9 * (1 + engine::kRelTolerance))) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%3.1f", r);
    return text;
}
inline bool DotAt(int x, int y) {
    const int row = y % 8;
    return ((row == 0 || row == 4) && x % 4 == 0) || ((row == 2 || row == 6) && x % 4 == 2);
}

// Page 1's work area (y 110..349) as it must look: light blue, the scale, and each row the
// page shows drawn from the goal's bounds.
struct ExpectedPage {
    gfx::Screen screen;
    gfx::Graphics gr{screen};

    ExpectedPage(const ComparisonView& view, const model::AhpAlternative& goal) {
        int driver = gfx::kDetect, mode = 0;
        gr.InitGraph(driver, mode, "");
        gr.SetFillStyle(gfx::kSolidFill, 9);
        gr.Bar(0, 0, 639, 349);
        gr.SetColor(0);
        gr.Line(111, 126, 525, 126);
        gr.Line(319, 137, 319, 325);
        gr.SetTextJustify(gfx::kCenterText, gfx::kCenterText);
        const char* marks = "98765432123456789";
        for (int k = 0; k <= 16; ++k) {
            gr.OutTextXY(134 + 23 * k, 118, std::string(1, marks[k]));
            gr.OutTextXY(134 + 23 * k, 122, ".");
        }
        for (int i = 1; i <= 8; ++i) {
            const PairRow& row = view.rows[i - 1];
            const int y = 25 * i + 128;
            gr.SetFillStyle(gfx::kSolidFill, 9);
            gr.Bar(10, y - 8, 629, y + 8);
            if (row.free) continue;
            const double sab = goal.GetStatedBound(row.a, row.b);
            const double sba = goal.GetStatedBound(row.b, row.a);
            const int x1 = ExpectedLeft(sab), x2 = ExpectedRight(sba);
            const int x3 = ExpectedLeft(goal.GetUpperBound(row.a, row.b));
            const int x4 = ExpectedRight(goal.GetUpperBound(row.b, row.a));
            for (int yy = y - 8; yy <= y + 8; ++yy)
                for (int x = 111; x <= 525; ++x) {
                    int c = 9;
                    if (x3 <= x && x <= x4)
                        c = DotAt(x, yy) ? 12 : 0;
                    else if (x1 <= x && x <= x2)
                        c = 12;
                    gr.PutPixel(x, yy, c);
                }
            gr.SetTextJustify(gfx::kLeftText, gfx::kCenterText);
            gr.SetColor(15);
            const model::ElementList& group = view.group;
            gr.OutTextXY(10, y, group[row.a - 1]->Name().substr(0, 9));
            gr.OutTextXY(565, y, group[row.b - 1]->Name().substr(0, 8));
            gr.SetColor(0);
            gr.OutTextXY(84, y, ExpectedLabel(sab));
            gr.OutTextXY(531, y, ExpectedLabel(sba));
        }
    }
};

// The first pixel of page 1's work area that differs from the expected picture, as text;
// empty when they agree.
inline std::string WorkAreaDifference(const gfx::Screen& actual, const ComparisonView& view,
                                      const model::AhpAlternative& goal) {
    const ExpectedPage expected(view, goal);
    for (int y = 110; y < gfx::kScreenHeight; ++y)
        for (int x = 0; x < gfx::kScreenWidth; ++x) {
            const int want = expected.screen.pages[0][y * gfx::kScreenWidth + x];
            const int got = actual.pages[1][y * gfx::kScreenWidth + x];
            if (want != got)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       std::to_string(got) + ", expected " + std::to_string(want);
        }
    return "";
}

// The drawn ends of a row must be those of the goal's bounds.
inline std::string EndsDifference(const ComparisonView& view, const model::AhpAlternative& goal) {
    for (int i = 1; i <= 8; ++i) {
        const PairRow& r = view.rows[i - 1];
        if (r.free) continue;
        const int want[4] = {ExpectedLeft(goal.GetStatedBound(r.a, r.b)),
                             ExpectedRight(goal.GetStatedBound(r.b, r.a)),
                             ExpectedLeft(goal.GetUpperBound(r.a, r.b)),
                             ExpectedRight(goal.GetUpperBound(r.b, r.a))};
        const int got[4] = {r.x1, r.x2, r.x3, r.x4};
        for (int k = 0; k < 4; ++k)
            if (want[k] != got[k])
                return "row " + std::to_string(i) + " x" + std::to_string(k + 1) + " is " +
                       std::to_string(got[k]) + ", expected " + std::to_string(want[k]);
    }
    return "";
}

}  // namespace views::testing
