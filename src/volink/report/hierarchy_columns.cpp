/*
 * Sorts a model's elements into columns by their stored x. Goals are placed first, then
 * alternatives, in a map keyed by the x of the element that started each column, so walking the
 * map gives the columns from left to right. The result points into the hierarchy and must not
 * outlive it.
 */
#include "volink/report/hierarchy_columns.h"

#include <algorithm>
#include <map>

namespace report {
namespace {

constexpr int kOnColumn = 50;  // how far from a column's x an element is on it

}  // namespace

ColumnPlan PlanColumns(const model::AhpHierarchy& hierarchy) {
    using Elements = std::vector<const model::AhpAlternative*>;
    std::map<int, Elements> byX;
    auto altColumn = byX.end();
    const auto place = [&](const model::AhpAlternative& element) {
        auto column = altColumn;
        if (element.IsGoal() || altColumn == byX.end()) {
            const int x = element.X;
            // Picks the leftmost column in reach. With columns at 100 and 180, an x of 140
            // searches from 90 and joins 100, though 180 is near enough too.
            column = byX.lower_bound(x - kOnColumn);
            if (column == byX.end() || x < column->first - kOnColumn) {
                column = byX.emplace_hint(column, x, Elements{});
                // Inserting into a map leaves its iterators valid, so this one still holds in the
                // final loop.
                if (!element.IsGoal()) altColumn = column;
            }
        }
        column->second.push_back(&element);
    };
    for (const model::AhpGoal* goal : hierarchy.Goals())
        place(*goal);
    for (const model::AhpAlternative* alternative : hierarchy.Alternatives())
        place(*alternative);

    ColumnPlan plan;
    for (auto it = byX.begin(); it != byX.end(); ++it) {
        Elements& elements = it->second;
        std::stable_sort(elements.begin(), elements.end(),
                         [](const auto* a, const auto* b) { return a->Y < b->Y; });
        if (it == altColumn) plan.alternativesColumn = static_cast<int>(plan.columns.size());
        plan.columns.push_back(std::move(elements));
    }
    return plan;
}

}  // namespace report
