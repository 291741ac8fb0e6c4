// Placing elements into the layout, keeping the model's weights and the panel in step with
// its structure, and emptying both.

#include "volink/shell/hierarchy_layout.h"

#include <string_view>

#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/program.h"
#include "volink/shell/screen_layout.h"
#include "volink/views/weight_panel.h"

namespace shell {

namespace {

constexpr std::string_view kNewModelName = "NoName";

// A fresh column at x between PrevColumn and CurColumn; it becomes CurColumn.
void InsertColumn(HierarchyLayout& layout, int x) {
    auto column = std::make_unique<LayoutColumn>();
    column->X = static_cast<std::int16_t>(x);
    LayoutColumn* created = column.get();
    // The slot that owns CurColumn: Locate and FindPosition leave CurColumn right of
    // PrevColumn, or first.
    std::unique_ptr<LayoutColumn>& slot =
        layout.PrevColumn ? layout.PrevColumn->Next : layout.FirstColumn;
    column->Next = std::move(slot);
    slot = std::move(column);
    layout.CurColumn = created;
}

}  // namespace

void InsertElement(Program& program, model::AhpAlternative& element, int code, int x) {
    HierarchyLayout& layout = program.Layout;
    if (code == kFarLeft || code == kFarRight || !layout.CurColumn) {
        InsertColumn(layout, x);
        layout.PrevElement = nullptr;
        layout.CurElement = nullptr;
        if (!element.IsGoal()) layout.AltColumn = layout.CurColumn;
    }
    if (layout.PrevElement) {
        element.NextInColumn = layout.PrevElement->NextInColumn;
        layout.PrevElement->NextInColumn = &element;
        return;
    }
    element.NextInColumn = layout.CurColumn->FirstElement;
    layout.CurColumn->FirstElement = &element;
    if (!layout.PrevColumn && element.IsGoal()) SetTopGoalFrom(program, element);
}

void RecomputeLinksFlag(LayoutColumn& column) {
    column.LinksToNext = false;
    for (const model::AhpAlternative* element = column.FirstElement; element;
         element = element->NextInColumn)
        if (element->HasSubgoals()) column.LinksToNext = true;
}

void RecomputeGoalColumnFlag(const HierarchyLayout& layout, LayoutColumn& column) {
    if (&column == layout.AltColumn) return;
    if (layout.AltColumn && column.Next.get() == layout.AltColumn) return;
    RecomputeLinksFlag(column);
}

void SetTopGoalFrom(Program& program, model::AhpAlternative& element) {
    if (!program.CurrentModel) return;
    program.CurrentModel->SetTopGoal(model::CutName(element.Name()));
    ModelChanged(program);
}

void ModelChanged(Program& program) {
    if (!program.CurrentModel) return;
    Recalculate(program.Layout, *program.CurrentModel);
    ShowModelChange(program);
}

void Recalculate(const HierarchyLayout& layout, model::AhpHierarchy& hierarchy) {
    if (layout.FirstColumn && layout.AltColumn && layout.FirstColumn.get() != layout.AltColumn)
        hierarchy.Calculation();
}

void ShowModelChange(Program& program) {
    if (!program.CurrentModel) return;
    model::AhpHierarchy& hierarchy = *program.CurrentModel;
    views::RefreshWeightPanel(program.ctx, program.WeightPanel, hierarchy);
    for (model::AhpGoal* goal : hierarchy.Goals())
        goal->UpdateAmbiguity();
}

void ClearModel(Program& program) {
    // The layout first: once the model has freed its elements nothing may point at them.
    ResetLayout(program.Layout);
    if (program.CurrentModel) program.CurrentModel->Clear();
    program.CurrentModel = model::AhpHierarchy::NewHierarchy(kNewModelName);
    program.CurrentModel->SetPainter(&program.painter);
    views::RefreshWeightPanel(program.ctx, program.WeightPanel, *program.CurrentModel);
    ClearWorkArea(program);
}

void DisposeModel(Program& program) {
    ClearModel(program);
    program.CurrentModel.reset();
}

}  // namespace shell
