// Working out the layout of a loaded model in one pass over its elements.
//
// Placed one at a time as the editor places them (Locate, then InsertElement), every
// element lands on the column within 50 pixels of its x, or starts a column of its own at
// its x, and a column's elements come out in the order of a stable sort by y. Walking down a
// column for every element made that quadratic in a tall column; here the columns are kept
// in a map by x and each one is sorted once.

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/hierarchy_layout.h"

namespace shell {

namespace {

constexpr int kOnColumn = 50;  // how far from a column's x an element is on it

struct PlannedColumn {
    std::vector<model::AhpAlternative*> elements;  // in placing order
    int topY = 0;                                  // the least y among them
};

using ColumnMap = std::map<int, PlannedColumn>;

// Chains the columns from the left and each column's elements from the top.
void Chain(ColumnMap& columns, const ColumnMap::iterator altColumn, HierarchyLayout& layout) {
    std::unique_ptr<LayoutColumn>* slot = &layout.FirstColumn;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        std::vector<model::AhpAlternative*>& elements = it->second.elements;
        std::stable_sort(elements.begin(), elements.end(),
                         [](const auto* a, const auto* b) { return a->Y < b->Y; });
        auto column = std::make_unique<LayoutColumn>();
        column->X = static_cast<std::int16_t>(it->first);
        for (std::size_t k = 0; k < elements.size(); ++k)
            layout.SetNextInColumn(*elements[k],
                                   k + 1 < elements.size() ? elements[k + 1] : nullptr);
        column->FirstElement = elements.front();
        if (it == altColumn) layout.AltColumn = column.get();
        *slot = std::move(column);
        slot = &(*slot)->Next;
    }
}

LayoutColumn* ColumnAt(const HierarchyLayout& layout, int x) {
    LayoutColumn* column = layout.FirstColumn.get();
    while (column && column->X != x)
        column = column->Next.get();
    return column;
}

}  // namespace

PlannedLayout PlanLayout(model::AhpHierarchy& hierarchy) {
    PlannedLayout plan;
    HierarchyLayout& layout = plan.layout;
    const model::AhpGoal* loadedTop = hierarchy.TopGoal();

    ColumnMap columns;
    auto altColumn = columns.end();
    // The goal last put on top of the column that was first at the time: the editor makes
    // each such goal the top goal.
    const model::AhpGoal* top = nullptr;
    model::AhpAlternative* last = nullptr;
    bool lastStartedColumn = false;

    const auto place = [&](model::AhpAlternative& element) {
        const int x = element.X;
        const int y = element.Y;
        auto column = altColumn;
        bool started = false;
        // Once there is an alternatives' column the later alternatives join it wherever they
        // stand: a second one would leave the first with no links from the goals.
        if (element.IsGoal() || altColumn == columns.end()) {
            column = columns.lower_bound(x - kOnColumn);
            if (column == columns.end() || x < column->first - kOnColumn) {
                column = columns.emplace_hint(column, x, PlannedColumn{{}, y});
                started = true;
                if (!element.IsGoal()) altColumn = column;
            }
        }
        PlannedColumn& planned = column->second;
        const bool onTop = started || y < planned.topY;
        if (onTop && column == columns.begin() && element.IsGoal()) {
            top = element.AsGoal();
            plan.placedOnTop = true;
        }
        element.X = static_cast<std::int16_t>(column->first);
        planned.topY = std::min(planned.topY, y);
        planned.elements.push_back(&element);
        last = &element;
        lastStartedColumn = started;
    };
    for (model::AhpGoal* goal : hierarchy.Goals())
        place(*goal);
    for (model::AhpAlternative* alternative : hierarchy.Alternatives())
        place(*alternative);

    layout.Elements.Reserve(
        static_cast<std::size_t>(hierarchy.Goals().Count() + hierarchy.Alternatives().Count()));
    Chain(columns, altColumn, layout);
    // A goal column with links into the next must say so, as the editor keeps it: else a
    // click could put a new column across the lines of a loaded model.
    for (LayoutColumn* column = layout.FirstColumn.get(); column; column = column->Next.get())
        RecomputeGoalColumnFlag(layout, *column);
    if (hierarchy.Alternatives().Count() >= 2 && layout.AltColumn) {
        FindPosition(layout, layout.AltColumn, nullptr);
        if (layout.PrevColumn) layout.PrevColumn->LinksToNext = true;
    } else if (last) {
        // The cursor as placing the last element left it: between its neighbours.
        FindPosition(layout, ColumnAt(layout, last->X), lastStartedColumn ? nullptr : last);
        if (!lastStartedColumn) layout.CurElement = layout.NextInColumn(*last);
    }

    if (top) hierarchy.SetTopGoal(top->Name());
    // The first column's top goal rules; the weights the loader computed were for the
    // file's top goal.
    plan.topGoalChanged = hierarchy.TopGoal() != loadedTop;
    if (plan.topGoalChanged) Recalculate(layout, hierarchy);
    return plan;
}

}  // namespace shell
