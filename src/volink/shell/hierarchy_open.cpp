// A left click on the hierarchy page: the comparison page of the goal there.

#include "volink/shell/hierarchy_layout.h"
#include "volink/shell/hierarchy_page.h"
#include "volink/shell/screen_layout.h"
#include "volink/views/comparison_view.h"

namespace shell {

void OpenElementAt(HierarchyPage& page, views::ComparisonView& comparison, int x, int y,
                   bool groupMode) {
    HierarchyLayout& layout = page.Layout;
    if (Locate(layout, x, y) != kOnElement || layout.CurColumn == layout.AltColumn) return;
    // The restarted run of the group cycle opens the same page from this position; x is
    // the column's, so a box moved up or down a little is still found.
    if (groupMode) page.ctx.mouse.SaveMousePos(x, y);
    // A long member list needs the row of page 1 where the header writes the file name;
    // the header leaves that row alone while such a page is open.
    const model::ElementList* group = layout.CurElement->GetChildren();
    if (group && group->Count() >= views::kFirstEntryOnNameRow) EraseFileName(page.ctx, 1);
    views::OpenComparisonView(page.ctx, comparison, *layout.CurElement);
}

}  // namespace shell
