/*
 * Draws weight intervals as horizontal bars on a shared axis, one row per name, with the bounds
 * printed at the right. The axis end is chosen first from the largest upper bound, because bar
 * positions and tick labels both depend on it. Grid lines are written before the bars and so lie
 * behind them. Row names and titles go into the SVG as given, so callers must pass them already
 * escaped.
 */
#include "volink/report/interval_chart.h"

#include <algorithm>
#include <cmath>

#include "volink/report/report_text.h"
#include "volink/report/svg.h"

namespace report {
namespace {

constexpr double kWidth = kAxisLeft + kAxisLength + 150;
constexpr double kNameRight = kAxisLeft - 10;
constexpr double kBoundsLeft = kAxisLeft + kAxisLength + 12;
constexpr double kAxisEnds[] = {0.1, 0.2, 0.4, 0.6, 0.8, 1};
constexpr int kTickSteps = 4;

}  // namespace

std::string BoundsText(const engine::WeightInterval& interval) {
    return Fixed(interval.lower) + " \u2013 " + Fixed(interval.upper);
}

std::vector<ChartRow> SortedByMidpoint(std::vector<ChartRow> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const ChartRow& a, const ChartRow& b) {
        // Comparing sums gives the same order as comparing midpoints, without halving. Rows with
        // equal sums keep their incoming order.
        return a.interval.lower + a.interval.upper > b.interval.lower + b.interval.upper;
    });
    return rows;
}

double ChartAxisEnd(const std::vector<ChartRow>& rows) {
    double largest = 0;
    for (const ChartRow& row : rows)
        if (row.interval.upper > largest) largest = row.interval.upper;
    // Takes the first end that holds the largest bound: 0.23 gives an axis to 0.4. A value above 1
    // falls through to 1.
    for (double end : kAxisEnds)
        if (largest <= end) return end;
    return 1;
}

std::string IntervalChart(const std::vector<ChartRow>& rows, const IntervalChartStyle& style) {
    const double end = ChartAxisEnd(rows);
    const auto X = [end](double w) {
        // Written as a negated test so that NaN goes to 0 along with negative weights. Values past
        // the axis end are cut to it; on an axis to 0.4, a weight of 0.3 lands at three quarters
        // of its length.
        if (!(w > 0)) w = 0;
        return kAxisLeft + std::min(w, end) / end * kAxisLength;
    };
    const double axisY = kChartTop + static_cast<double>(rows.size()) * kRowPitch + 4;
    const double height = axisY + 42;
    std::string out =
        svg::Open(kWidth, height, "chart", style.title, "data-axis-end=\"" + svg::Num(end) + "\"");
    out += svg::Text(0, 16, style.title, "chart-title");
    for (int k = 0; k <= kTickSteps; ++k) {
        const double x = kAxisLeft + k * kAxisLength / kTickSteps;
        out += svg::Line(x, kChartTop - 4, x, axisY, "grid");
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const ChartRow& row = rows[k];
        const double top = kChartTop + static_cast<double>(k) * kRowPitch;
        const double middle = top + kBarHeight / 2;
        out += svg::Text(kNameRight, middle + 4, row.name, "name", "end");
        double left = X(row.interval.lower);
        double width = X(row.interval.upper) - left;
        // A bar too thin to see, such as one for equal bounds, is widened around its middle. The
        // clamp lets it stand at most one pixel past either end of the axis, and a negative width
        // counts as zero.
        if (!(width >= kMinBarWidth)) {
            left = std::clamp(left + std::max(width, 0.0) / 2 - kMinBarWidth / 2, kAxisLeft - 1,
                              kAxisLeft + kAxisLength + 1 - kMinBarWidth);
            width = kMinBarWidth;
        }
        out += svg::Rect(left, top, width, kBarHeight, "bar " + style.barClass);
        out += svg::Text(kBoundsLeft, middle + 4, BoundsText(row.interval), "bounds");
    }
    out += svg::Line(kAxisLeft, axisY, kAxisLeft + kAxisLength, axisY, "axis");
    for (int k = 0; k <= kTickSteps; ++k) {
        const double x = kAxisLeft + k * kAxisLength / kTickSteps;
        out += svg::Line(x, axisY, x, axisY + 5, "axis");
        // Labels divide the axis evenly: an end of 0.4 gives 0, 0.1, 0.2, 0.3 and 0.4, under the
        // grid lines drawn above.
        out += svg::Text(x, axisY + 18, RatioText(end * k / kTickSteps), "tick", "middle");
    }
    out +=
        svg::Text(kAxisLeft + kAxisLength / 2, axisY + 36, style.axisTitle, "axis-title", "middle");
    out += svg::kClose;
    return out;
}

}  // namespace report
