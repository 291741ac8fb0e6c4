// Showing the layout of a loaded model and drawing it with its links.

#include <cstdint>

#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/hierarchy_layout.h"
#include "volink/shell/program.h"
#include "volink/shell/screen_layout.h"
#include "volink/views/weight_panel.h"

namespace shell {

namespace {

void DrawOneLink(model::AhpAlternative& from, const model::AhpAlternative& to, bool visible) {
    if (visible)
        model::ShowLink(from, to);
    else
        model::HideLink(from, to);
}

}  // namespace

void BuildLayout(Program& program) {
    ResetLayout(program.Layout);
    if (!program.CurrentModel) return;
    program.CurrentModel->SetPainter(&program.painter);
    ShowPlannedLayout(program, PlanLayout(*program.CurrentModel));
}

void ShowPlannedLayout(Program& program, PlannedLayout planned) {
    program.Layout = std::move(planned.layout);
    // Its first refresh lays the panel out for the model's alternatives before the boxes are
    // drawn; the bars it draws are drawn again at the end. (The ambiguity texts the editor
    // also drew each time are left out: inside the work area they are cleared, and above it
    // they were only traces of goals at places they had left.)
    if (planned.placedOnTop && program.CurrentModel)
        views::RefreshWeightPanel(program.ctx, program.WeightPanel, *program.CurrentModel);
    if (planned.topGoalChanged) ShowModelChange(program);
    DrawLayout(program);
}

void DrawLayout(Program& program) {
    ClearWorkArea(program);
    const HierarchyLayout& layout = program.Layout;
    for (LayoutColumn* column = layout.FirstColumn.get(); column; column = column->Next.get()) {
        const bool altColumn = column == layout.AltColumn;
        const bool leftOfAlternatives = layout.AltColumn && column->Next.get() == layout.AltColumn;
        for (model::AhpAlternative* element = column->FirstElement; element;
             element = element->NextInColumn) {
            element->Draw();
            if (altColumn) continue;
            if (leftOfAlternatives) {
                if (column->LinksToNext) DrawLinksToAlternatives(program, *element, true, *column);
            } else {
                element->DrawLinks(true, true);
            }
            element->UpdateAmbiguity();
        }
    }
}

void DrawLinksToAlternatives(Program&, model::AhpAlternative& element, bool visible,
                             LayoutColumn& column) {
    if (!column.Next) return;
    for (model::AhpAlternative* target = column.Next->FirstElement; target;
         target = target->NextInColumn)
        DrawOneLink(element, *target, visible);
}

void DrawColumnLinksTo(Program&, model::AhpAlternative& element, bool visible,
                       LayoutColumn& column) {
    for (model::AhpAlternative* source = column.FirstElement; source; source = source->NextInColumn)
        DrawOneLink(*source, element, visible);
}

}  // namespace shell
