// The link lines of the hierarchy page that edits add or take away, and the links flags of
// the columns that go with them.

#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/hierarchy_editor.h"
#include "volink/shell/hierarchy_page.h"

namespace shell {

void LinkOrUnlink(HierarchyPage& page, model::AhpAlternative& parent, model::AhpAlternative& child,
                  LayoutColumn& parentColumn) {
    // Only goals have links; an alternative a file put in a goal column shares its name with
    // no goal it could stand for.
    if (!parent.IsGoal() || !child.IsGoal() || !page.CurrentModel) return;
    model::AhpHierarchy& hierarchy = *page.CurrentModel;
    if (parent.HasChild(&child)) {
        hierarchy.UnlinkGoals(parent.Name(), child.Name());
        page.drawing.HideLink(parent, child);
        RecomputeLinksFlag(page.Layout, parentColumn);
        return;
    }
    // Refused for a cycle or a full group: nothing to show.
    if (!hierarchy.LinkGoals(parent.Name(), child.Name())) return;
    page.drawing.ShowLink(parent, child);
    parentColumn.LinksToNext = true;
}

void ToggleColumnLinks(HierarchyPage& page, LayoutColumn& column) {
    column.LinksToNext = !column.LinksToNext;
    if (!column.Next) return;
    for (const model::AhpAlternative* element = column.Next->FirstElement; element;
         element = page.Layout.NextInColumn(*element))
        DrawColumnLinksTo(page, *element, column.LinksToNext, column);
}

void DrawMarkedLinks(HierarchyPage& page, bool visible) {
    HierarchyLayout& layout = page.Layout;
    model::AhpAlternative* marked = layout.Marked;
    LayoutColumn* column = layout.MarkedColumn;
    if (!marked || !column) return;
    if (column == layout.AltColumn) {
        if (layout.PrevColumn && layout.PrevColumn->LinksToNext)
            DrawColumnLinksTo(page, *marked, visible, *layout.PrevColumn);
        return;
    }
    if (layout.AltColumn && column->Next.get() == layout.AltColumn && column->LinksToNext)
        DrawLinksToAlternatives(page, *marked, visible, *column);
    else
        page.drawing.DrawLinks(*marked, true, visible);
    page.drawing.DrawLinks(*marked, false, visible);
}

}  // namespace shell
