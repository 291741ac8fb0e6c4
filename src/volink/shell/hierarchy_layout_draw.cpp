// Building the layout of a loaded model and drawing it with its links.

#include <cstdint>

#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/hierarchy_layout.h"
#include "volink/shell/program.h"
#include "volink/shell/screen_layout.h"

namespace shell {

namespace {

// Places one element of a loaded model where its position puts it.
void PlaceLoaded(Program& program, model::AhpAlternative& element) {
    HierarchyLayout& layout = program.Layout;
    int x = element.X;
    const int y = element.Y;
    if (!element.IsGoal() && layout.AltColumn) {
        // Once there is an alternatives' column the later alternatives join it wherever they
        // stand: a second one would leave the first with no links from the goals.
        FindPosition(layout, layout.AltColumn, nullptr);
        layout.CurElement = layout.AltColumn->FirstElement;
        while (layout.CurElement && layout.CurElement->Y <= y) {
            layout.PrevElement = layout.CurElement;
            layout.CurElement = layout.CurElement->NextInColumn;
        }
        element.X = layout.AltColumn->X;
        InsertElement(program, element, kInColumn, element.X);
        return;
    }
    int code = Locate(layout, x, y);
    element.X = static_cast<std::int16_t>(x);
    const bool besideColumn = !layout.CurElement && !layout.PrevElement;
    if ((code == kNearLeft || code == kNearRight) && besideColumn) {
        // Near a column but not on it: a column of its own at its x, rather than the top of
        // a column it is not aligned with.
        code = layout.CurColumn ? kFarLeft : kFarRight;
    } else if (code == kOnElement) {
        // On another box (a file may overlap them): below every box not lower than it, so
        // the column stays in y order.
        while (layout.CurElement && layout.CurElement->Y <= y) {
            layout.PrevElement = layout.CurElement;
            layout.CurElement = layout.CurElement->NextInColumn;
        }
    }
    InsertElement(program, element, code, x);
}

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
    model::AhpHierarchy& hierarchy = *program.CurrentModel;
    hierarchy.SetPainter(&program.painter);
    const model::AhpGoal* loadedTop = hierarchy.TopGoal();

    for (model::AhpGoal* goal : hierarchy.Goals())
        PlaceLoaded(program, *goal);
    for (model::AhpAlternative* alternative : hierarchy.Alternatives())
        PlaceLoaded(program, *alternative);

    HierarchyLayout& layout = program.Layout;
    // A goal column with links into the next must say so, as the editor keeps it: else a
    // click could put a new column across the lines of a loaded model.
    for (LayoutColumn* column = layout.FirstColumn.get(); column; column = column->Next.get())
        RecomputeGoalColumnFlag(layout, *column);
    if (hierarchy.Alternatives().Count() >= 2 && layout.AltColumn) {
        FindPosition(layout, layout.AltColumn, nullptr);
        if (layout.PrevColumn) layout.PrevColumn->LinksToNext = true;
    }
    // The first column's top goal rules; the weights the loader computed were for the
    // file's top goal.
    if (hierarchy.TopGoal() != loadedTop) ModelChanged(program);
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
