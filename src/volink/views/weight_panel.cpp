#include "volink/views/weight_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "volink/model/ahp_goal.h"

namespace views {
namespace {

constexpr int kScale = 73;  // pixels for a weight of 1.0
constexpr int kRight = 624;
constexpr int kBaseY = 88;
constexpr int kAxisTop = 10;
constexpr int kBarBottom = 86;    // lowest row of a bar: a weight of 0
constexpr int kBarTopOffset = 2;  // the white band reaches 2 rows above the upper level
constexpr int kHighestBandRow = kBarBottom - kBarTopOffset - kScale;  // upper bound 1.0
constexpr int kNameY = 98;
constexpr int kLowerTextY = 78;
constexpr int kUpperTextY = 68;

// The bar area and the name row, as the panel clears them.
constexpr int kBarAreaLeft = 259;
constexpr int kNameRowTop = 94;
constexpr int kNameRowBottom = 102;

constexpr int kPages = 2;

// Rows above the baseline for a weight: N(73 * v), halves away from zero. Weights outside
// 0..1 (rounding noise of the engine) stay inside the scale.
int Level(engine::Real v) {
    return static_cast<int>(std::lround(kScale * std::clamp<engine::Real>(v, 0, 1)));
}

// Three characters: "1.0" for 1, otherwise the two-decimal form without its leading "0".
// A value that rounds to 1.00 is shown as "1.0" as well; ".00" would read as no weight.
std::string FormatBound(engine::Real v) {
    const engine::Real clamped = std::clamp<engine::Real>(v, 0, 1);
    char text[16];
    std::snprintf(text, sizeof text, "%4.2f", clamped);
    if (text[0] == '1') return "1.0";
    return std::string(text + 1);
}

void ClearBarArea(gfx::Graphics& gr) {
    gr.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
    gr.Bar(kBarAreaLeft, kAxisTop, kRight, kBarBottom);
}

void DrawAxes(gfx::Graphics& gr, int axisX) {
    gr.SetLineStyle(gfx::kSolidLine, 0, gfx::kNormalWidth);
    gr.SetColor(ui::kBlack);
    gr.Line(axisX, kBaseY, kRight, kBaseY);
    gr.Line(axisX, kBaseY, axisX, kAxisTop);
    for (int k = 0; k <= 4; ++k) {
        const int y = kBaseY - kScale * k / 4;
        gr.Line(axisX, y, axisX - 3, y);
    }
    gr.SetColor(ui::kWhite);
    gr.SetTextJustify(gfx::kLeftText, gfx::kCenterText);
    gr.OutTextXY(237, kBaseY, "0");
    gr.OutTextXY(229, 51, "0.5");
    gr.OutTextXY(229, 15, "1.0");
}

int ColumnX(const WeightPanel& panel, int j) {
    return panel.axisX + j * panel.spacing;
}

}  // namespace

void InitWeightPanel(ui::Context& ctx, WeightPanel& panel) {
    panel = WeightPanel{};
    ui::HiddenPointer hidden(ctx);
    for (int page = 0; page < kPages; ++page) {
        ctx.gr.SetActivePage(page);
        DrawAxes(ctx.gr, panel.axisX);
    }
    ctx.RestoreActivePage();
}

void RefreshWeightPanel(ui::Context& ctx, WeightPanel& panel, const model::AhpHierarchy& model) {
    gfx::Graphics& gr = ctx.gr;
    ui::HiddenPointer hidden(ctx);
    const model::ElementList& alternatives = model.Alternatives();
    const int n = alternatives.Count();
    if (n != panel.laidOutCount) {
        panel.laidOutCount = static_cast<std::int16_t>(n);
        panel.spacing = static_cast<std::int16_t>((kRight - panel.axisX) / (n + 1));
        panel.halfWidth = static_cast<std::int16_t>(std::min(panel.spacing / 4, 8));
        const std::size_t nameLength = static_cast<std::size_t>(panel.spacing / 8);
        gr.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
        gr.SetTextJustify(gfx::kCenterText, gfx::kCenterText);
        gr.SetColor(ui::kWhite);
        for (int page = 0; page < kPages; ++page) {
            gr.SetActivePage(page);
            gr.Bar(kBarAreaLeft, kAxisTop, kRight, kBarBottom);
            gr.Bar(panel.axisX, kNameRowTop, kRight, kNameRowBottom);
            for (int j = 1; j <= n; ++j) {
                const std::string_view name = alternatives[j - 1]->Name();
                gr.OutTextXY(ColumnX(panel, j), kNameY, name.substr(0, nameLength));
            }
        }
    }
    const model::AhpGoal* top = model.TopGoal();
    for (int page = 0; page < kPages; ++page) {
        gr.SetActivePage(page);
        if (top) {
            const model::Weights& weights = top->GetWeights();
            for (int j = 1; j <= panel.laidOutCount; ++j)
                DrawWeightColumn(ctx, j, weights[j - 1].lower, weights[j - 1].upper, panel);
        } else {
            // Without a top goal there are no weights to show; columns of a goal that has
            // gone (deleted, or a model without one) must not stay behind as if current.
            ClearBarArea(gr);
        }
    }
    ctx.RestoreActivePage();
}

void DrawWeightColumn(ui::Context& ctx, int j, engine::Real lower, engine::Real upper,
                      const WeightPanel& panel) {
    gfx::Graphics& gr = ctx.gr;
    const int x = ColumnX(panel, j);
    const int w = panel.halfWidth;
    if (panel.displayBars) {
        const int upperLevel = Level(upper);
        const int lowerLevel = std::min(Level(lower), upperLevel);
        // The white band runs from 2 rows above the upper level down to the lower level,
        // so a point interval still shows as a 3-row line ([0, 0]: rows 84..86). The two
        // clears stop short of the band: a clear ending on the band's edge row would eat
        // that row, and the band of an upper bound near 1 reaches above row 13, where a
        // clear "up to row 13" would run backwards over it. The clear above starts at the
        // highest row any band reaches, so no old band leaves rows behind.
        const int bandTop = kBarBottom - kBarTopOffset - upperLevel;
        const int bandBottom = kBarBottom - lowerLevel;
        gr.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
        if (bandBottom < kBarBottom) gr.Bar(x - w, bandBottom + 1, x + w, kBarBottom);
        gr.SetFillStyle(gfx::kSolidFill, ui::kWhite);
        gr.Bar(x - w, bandTop, x + w, bandBottom);
        gr.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
        if (bandTop > kHighestBandRow) gr.Bar(x - w, kHighestBandRow, x + w, bandTop - 1);
    } else {
        static constexpr char kBlank[] = {ui::kFullBlock, ui::kFullBlock, ui::kFullBlock};
        const std::string_view blank(kBlank, sizeof kBlank);
        const int textX = x - w - 3;
        gr.SetTextJustify(gfx::kLeftText, gfx::kBottomText);
        gr.SetColor(ui::kLightBlue);
        gr.OutTextXY(textX, kLowerTextY, blank);
        gr.OutTextXY(textX, kUpperTextY, blank);
        gr.SetColor(ui::kWhite);
        gr.OutTextXY(textX, kLowerTextY, FormatBound(lower));
        gr.OutTextXY(textX, kUpperTextY, FormatBound(upper));
    }
}

void ToggleWeightPanel(ui::Context& ctx, WeightPanel& panel, const model::AhpHierarchy& model) {
    {
        ui::HiddenPointer hidden(ctx);
        panel.displayBars = !panel.displayBars;
        for (int page = 0; page < kPages; ++page) {
            ctx.gr.SetActivePage(page);
            ClearBarArea(ctx.gr);
        }
        ctx.RestoreActivePage();
    }
    RefreshWeightPanel(ctx, panel, model);
}

}  // namespace views
