// Showing the layout of a loaded model and drawing it with its links.

#include <cstdint>

#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/hierarchy_layout.h"
#include "volink/shell/hierarchy_page.h"
#include "volink/shell/screen_layout.h"
#include "volink/views/weight_panel.h"

namespace shell {

namespace {

void DrawOneLink(ElementDrawing& drawing, const model::AhpAlternative& from,
                 const model::AhpAlternative& to, bool visible) {
    if (visible)
        drawing.ShowLink(from, to);
    else
        drawing.HideLink(from, to);
}

}  // namespace

void BuildLayout(HierarchyPage& page) {
    ResetLayout(page.Layout);
    if (!page.CurrentModel) return;
    ShowPlannedLayout(page, PlanLayout(*page.CurrentModel));
}

void ShowPlannedLayout(HierarchyPage& page, PlannedLayout planned) {
    page.Layout = std::move(planned.layout);
    // Its first refresh lays the panel out for the model's alternatives before the boxes are
    // drawn; the bars it draws are drawn again at the end. (The ambiguity texts the editor
    // also drew each time are left out: inside the work area they are cleared, and above it
    // they were only traces of goals at places they had left.)
    if (planned.placedOnTop && page.CurrentModel)
        views::RefreshWeightPanel(page.ctx, page.WeightPanel, *page.CurrentModel);
    if (planned.topGoalChanged) ShowModelChange(page);
    DrawLayout(page);
}

void DrawLayout(HierarchyPage& page) {
    ClearWorkArea(page);
    const HierarchyLayout& layout = page.Layout;
    ElementDrawing& drawing = page.drawing;
    for (LayoutColumn* column = layout.FirstColumn.get(); column; column = column->Next.get()) {
        const bool altColumn = column == layout.AltColumn;
        const bool leftOfAlternatives = layout.AltColumn && column->Next.get() == layout.AltColumn;
        for (const model::AhpAlternative* element = column->FirstElement; element;
             element = layout.NextInColumn(*element)) {
            drawing.Draw(*element);
            if (altColumn) continue;
            if (leftOfAlternatives) {
                if (column->LinksToNext) DrawLinksToAlternatives(page, *element, true, *column);
            } else {
                drawing.DrawLinks(*element, true, true);
            }
            drawing.UpdateAmbiguity(*element);
        }
    }
}

void DrawLinksToAlternatives(HierarchyPage& page, const model::AhpAlternative& element,
                             bool visible, const LayoutColumn& column) {
    if (!column.Next) return;
    for (const model::AhpAlternative* target = column.Next->FirstElement; target;
         target = page.Layout.NextInColumn(*target))
        DrawOneLink(page.drawing, element, *target, visible);
}

void DrawColumnLinksTo(HierarchyPage& page, const model::AhpAlternative& element, bool visible,
                       const LayoutColumn& column) {
    for (const model::AhpAlternative* source = column.FirstElement; source;
         source = page.Layout.NextInColumn(*source))
        DrawOneLink(page.drawing, *source, element, visible);
}

}  // namespace shell
