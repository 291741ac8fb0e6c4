#pragma once
// An SVG chart of weight intervals: one row per entry, its name at the left, a bar from the
// lower to the upper end on a 0..1 axis, and the bounds written beside it with four
// decimals ("0.2143 – 0.3571"). The geometry is fixed, so a rendered chart can be measured:
// weight w lies at x = kAxisLeft + w / m * kAxisLength in the chart's own pixels, m the
// axis's end (ChartAxisEnd, also the svg element's data-axis-end).

#include <string>
#include <vector>

#include "volink/engine/weight_interval.h"

namespace report {

struct ChartRow {
    std::string name;  // escaped for HTML
    engine::WeightInterval interval;
};

struct IntervalChartStyle {
    std::string barClass;   // "bar-overall" or "bar-local"
    std::string title;      // escaped, above the rows
    std::string axisTitle;  // escaped, below the axis
};

inline constexpr double kAxisLeft = 240;
inline constexpr double kAxisLength = 400;
inline constexpr double kChartTop = 30;  // the first row's top
inline constexpr double kRowPitch = 22;
inline constexpr double kBarHeight = 14;
// A bar narrower than this is drawn this wide about its middle, so an exact weight shows.
inline constexpr double kMinBarWidth = 2;

// The axis ends at the first of 0.1, 0.2, 0.4, 0.6, 0.8 and 1 that no upper end exceeds,
// so that small weights still make bars a reader can compare.
double ChartAxisEnd(const std::vector<ChartRow>& rows);

// The rows in the order given; ends are clamped onto the axis for drawing (the text keeps
// them).
std::string IntervalChart(const std::vector<ChartRow>& rows, const IntervalChartStyle& style);

// The rows sorted by the midpoint of their interval, largest first; ties keep their order.
std::vector<ChartRow> SortedByMidpoint(std::vector<ChartRow> rows);

// "0.2143 – 0.3571" (an en dash between blanks).
std::string BoundsText(const engine::WeightInterval& interval);

}  // namespace report
