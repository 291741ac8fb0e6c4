// Placing elements into the layout, keeping the model's weights and the panel in step with
// its structure, and emptying both.

#include "volink/shell/hierarchy_layout.h"

#include <string_view>

#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/hierarchy_page.h"
#include "volink/shell/screen_layout.h"
#include "volink/views/weight_panel.h"

namespace shell {

namespace {

constexpr std::string_view kNewModelName = "NoName";

// A fresh column at x between PrevColumn and CurColumn; it becomes CurColumn.
void InsertColumn(HierarchyLayout& layout, int x) {
    // With one column at X 150, a point at x 30 is far left of it: PrevColumn is null, so the slot
    // is FirstColumn and the new column becomes the first.
    auto column = std::make_unique<LayoutColumn>();
    column->X = static_cast<std::int16_t>(x);
    LayoutColumn* created = column.get();
    // The slot that owns CurColumn: Locate and FindPosition leave CurColumn right of
    // PrevColumn, or first.
    std::unique_ptr<LayoutColumn>& slot =
        layout.PrevColumn ? layout.PrevColumn->Next : layout.FirstColumn;
    // The rest of the chain moves into the new column before the slot is overwritten; assigning
    // the slot first would free every column to the right.
    column->Next = std::move(slot);
    slot = std::move(column);
    layout.CurColumn = created;
}

}  // namespace

void InsertElement(HierarchyPage& page, model::AhpAlternative& element, int code, int x) {
    HierarchyLayout& layout = page.Layout;
    if (code == kFarLeft || code == kFarRight || !layout.CurColumn) {
        InsertColumn(layout, x);
        // The new column is empty, so without a PrevElement the element goes in through
        // FirstElement below.
        layout.PrevElement = nullptr;
        layout.CurElement = nullptr;
        if (!element.IsGoal()) layout.AltColumn = layout.CurColumn;
    }
    if (layout.PrevElement) {
        // Boxes at Y 150 and 250 with a point at y 200: PrevElement is the box at 150, so element
        // first takes over its successor (250), then follows it. In reverse order element would
        // become its own successor and walks down the column would never end.
        layout.SetNextInColumn(element, layout.NextInColumn(*layout.PrevElement));
        layout.SetNextInColumn(*layout.PrevElement, &element);
        return;
    }
    layout.SetNextInColumn(element, layout.CurColumn->FirstElement);
    layout.CurColumn->FirstElement = &element;
    // Reached only for an element at the top of its column; the return above keeps one placed
    // lower from changing the top goal.
    if (!layout.PrevColumn && element.IsGoal()) SetTopGoalFrom(page, element);
}

void RecomputeLinksFlag(const HierarchyLayout& layout, LayoutColumn& column) {
    column.LinksToNext = false;
    for (const model::AhpAlternative* element = column.FirstElement; element;
         element = layout.NextInColumn(*element))
        if (element->HasSubgoals()) column.LinksToNext = true;
}

void RecomputeGoalColumnFlag(const HierarchyLayout& layout, LayoutColumn& column) {
    if (&column == layout.AltColumn) return;
    // Recomputing from sub-goals here would lose what ToggleColumnLinks set, since that flag has
    // no counterpart in the model.
    if (layout.AltColumn && column.Next.get() == layout.AltColumn) return;
    RecomputeLinksFlag(layout, column);
}

void SetTopGoalFrom(HierarchyPage& page, model::AhpAlternative& element) {
    if (!page.CurrentModel) return;
    page.CurrentModel->SetTopGoal(model::CutName(element.Name()));
    ModelChanged(page);
}

void ModelChanged(HierarchyPage& page) {
    if (!page.CurrentModel) return;
    Recalculate(page.Layout, *page.CurrentModel);
    // Runs even when Recalculate skipped the calculation, so the panel follows structural changes
    // in a layout still without alternatives.
    ShowModelChange(page);
}

void Recalculate(const HierarchyLayout& layout, model::AhpHierarchy& hierarchy) {
    if (layout.FirstColumn && layout.AltColumn && layout.FirstColumn.get() != layout.AltColumn)
        hierarchy.Calculation();
}

void ShowModelChange(HierarchyPage& page) {
    if (!page.CurrentModel) return;
    model::AhpHierarchy& hierarchy = *page.CurrentModel;
    views::RefreshWeightPanel(page.ctx, page.WeightPanel, hierarchy);
    for (model::AhpGoal* goal : hierarchy.Goals())
        page.drawing.UpdateAmbiguity(*goal);
}

void ClearModel(HierarchyPage& page) {
    // The layout first: once the model has freed its elements nothing may point at them.
    ResetLayout(page.Layout);
    if (page.CurrentModel) page.CurrentModel->Clear();
    page.CurrentModel = model::AhpHierarchy::NewHierarchy(kNewModelName);
    views::RefreshWeightPanel(page.ctx, page.WeightPanel, *page.CurrentModel);
    ClearWorkArea(page);
}

void DisposeModel(HierarchyPage& page) {
    // ClearModel leaves an empty model behind; after the reset CurrentModel is null, which the
    // functions above check before using it.
    ClearModel(page);
    page.CurrentModel.reset();
}

}  // namespace shell
