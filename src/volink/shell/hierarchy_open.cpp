// A left click on the hierarchy page: the comparison page of the goal there.

#include "volink/shell/hierarchy_layout.h"
#include "volink/shell/program.h"

namespace shell {

void OpenElementAt(Program& program, int x, int y, bool groupMode) {
    HierarchyLayout& layout = program.Layout;
    if (Locate(layout, x, y) != kOnElement || layout.CurColumn == layout.AltColumn) return;
    // Here, with x now on the column: in group-link mode the position is saved for the
    // next run, then the comparison page of CurElement opens. Both come with that page.
    static_cast<void>(groupMode);
}

}  // namespace shell
