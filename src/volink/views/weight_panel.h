#pragma once
// The weights panel in the upper right corner of both pages: the overall weight interval
// of every alternative as a floating bar on a 0..1 scale, or as two numbers.

#include <cstdint>

#include "volink/engine/real.h"
#include "volink/model/ahp_hierarchy.h"
#include "volink/ui/context.h"

namespace views {

struct WeightPanel {
    bool displayBars = true;        // false: numbers
    std::int16_t laidOutCount = 0;  // alternatives the columns and names were drawn for
    std::int16_t spacing = 0;       // between column centres
    std::int16_t halfWidth = 0;     // of a bar
    std::int16_t axisX = 257;
};

// Once at start-up, after the pages exist: bars mode, nothing laid out; axes, ticks and
// labels on both pages; the current page active again.
void InitWeightPanel(ui::Context& ctx, WeightPanel& panel);

// Redraws the columns of both pages for the model's top goal (the names only when the
// number of alternatives changed). No top goal: names but no columns (the bar area is
// cleared, so no columns of a goal that has gone stay behind).
void RefreshWeightPanel(ui::Context& ctx, WeightPanel& panel, const model::AhpHierarchy& model);

// Column j (1-based) with the interval [lower, upper], on the active page only. Bars: white
// from 2 rows above the upper level down to the lower level, light blue above and below
// (bounds outside 0..1 are taken as 0 or 1). Numbers: "1.0" or ".dd" for each bound.
void DrawWeightColumn(ui::Context& ctx, int j, engine::Real lower, engine::Real upper,
                      const WeightPanel& panel);

// Bars <-> numbers (left click in the panel), then a refresh.
void ToggleWeightPanel(ui::Context& ctx, WeightPanel& panel, const model::AhpHierarchy& model);

}  // namespace views
