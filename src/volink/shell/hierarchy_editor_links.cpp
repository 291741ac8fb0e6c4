// The link lines of the hierarchy page that edits add or take away, and the links flags of
// the columns that go with them.

#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/hierarchy_editor.h"
#include "volink/shell/program.h"

namespace shell {

void LinkOrUnlink(Program& program, model::AhpAlternative& parent, model::AhpAlternative& child,
                  LayoutColumn& parentColumn) {
    // Only goals have links; an alternative a file put in a goal column shares its name with
    // no goal it could stand for.
    if (!parent.IsGoal() || !child.IsGoal() || !program.CurrentModel) return;
    model::AhpHierarchy& hierarchy = *program.CurrentModel;
    if (parent.HasChild(&child)) {
        hierarchy.UnlinkGoals(parent.Name(), child.Name());
        model::HideLink(parent, child);
        RecomputeLinksFlag(parentColumn);
        return;
    }
    // Refused for a cycle or a full group: nothing to show.
    if (!hierarchy.LinkGoals(parent.Name(), child.Name())) return;
    model::ShowLink(parent, child);
    parentColumn.LinksToNext = true;
}

void ToggleColumnLinks(Program& program, LayoutColumn& column) {
    column.LinksToNext = !column.LinksToNext;
    if (!column.Next) return;
    for (model::AhpAlternative* element = column.Next->FirstElement; element;
         element = element->NextInColumn)
        DrawColumnLinksTo(program, *element, column.LinksToNext, column);
}

void DrawMarkedLinks(Program& program, bool visible) {
    HierarchyLayout& layout = program.Layout;
    model::AhpAlternative* marked = layout.Marked;
    LayoutColumn* column = layout.MarkedColumn;
    if (!marked || !column) return;
    if (column == layout.AltColumn) {
        if (layout.PrevColumn && layout.PrevColumn->LinksToNext)
            DrawColumnLinksTo(program, *marked, visible, *layout.PrevColumn);
        return;
    }
    if (layout.AltColumn && column->Next.get() == layout.AltColumn && column->LinksToNext)
        DrawLinksToAlternatives(program, *marked, visible, *column);
    else
        marked->DrawLinks(true, visible);
    marked->DrawLinks(false, visible);
}

}  // namespace shell
