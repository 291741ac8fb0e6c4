// Finding a screen point, or an element, in the columns of the layout.

#include "volink/shell/hierarchy_layout.h"

namespace shell {

namespace {

// Horizontal distances from a column's X: its boxes' half width, and how far "near" goes.
constexpr int kOnColumn = 50;
constexpr int kNearColumn = 108;
// Vertical distances from an element's Y.
constexpr int kOnElementY = 8;
constexpr int kNearElementY = 18;

// Element test codes (there is no 2: "in the column" is the column's own answer).
constexpr int kFarAbove = 0;
constexpr int kNearAbove = 1;
constexpr int kOnBox = 3;
constexpr int kNearBelow = 4;
constexpr int kFarBelow = 5;

int ColumnTest(int x, int columnX) {
    if (x < columnX - kNearColumn) return kFarLeft;
    if (x < columnX - kOnColumn) return kNearLeft;
    if (x <= columnX + kOnColumn) return kInColumn;
    if (x <= columnX + kNearColumn) return kNearRight;
    return kFarRight;
}

int ElementTest(int y, int elementY) {
    if (y < elementY - kNearElementY) return kFarAbove;
    if (y < elementY - kOnElementY) return kNearAbove;
    if (y <= elementY + kOnElementY) return kOnBox;
    if (y <= elementY + kNearElementY) return kNearBelow;
    return kFarBelow;
}

}  // namespace

void ResetLayout(HierarchyLayout& layout) {
    layout.Elements.Clear();
    layout.FirstColumn.reset();
    layout.AltColumn = nullptr;
    layout.Marked = nullptr;
    layout.MarkedColumn = nullptr;
    layout.CurColumn = nullptr;
    layout.PrevColumn = nullptr;
    layout.CurElement = nullptr;
    layout.PrevElement = nullptr;
}

int Locate(HierarchyLayout& layout, int& x, int y) {
    layout.PrevColumn = nullptr;
    layout.PrevElement = nullptr;
    layout.CurElement = nullptr;
    layout.CurColumn = layout.FirstColumn.get();
    int last = kFarRight;
    int c = kFarRight;
    while (c >= kNearRight && layout.CurColumn) {
        c = ColumnTest(x, layout.CurColumn->X);
        if (c >= kNearRight) {
            layout.PrevColumn = layout.CurColumn;
            layout.CurColumn = layout.CurColumn->Next.get();
            last = c;
        }
    }
    // Near the right of one column counts more than far from the left of the next.
    if (last == kNearRight && c == kFarLeft) c = kNearRight;
    if (c != kInColumn) return c;

    x = layout.CurColumn->X;
    layout.CurElement = layout.CurColumn->FirstElement;
    last = kFarBelow;
    int e = kFarBelow;
    while (layout.CurElement) {
        e = ElementTest(y, layout.CurElement->Y);
        if (e < kNearBelow) break;
        layout.PrevElement = layout.CurElement;
        layout.CurElement = layout.NextInColumn(*layout.CurElement);
        last = e;
    }
    if (last == kNearBelow && e == kFarAbove) return kNearRight;
    if (e == kFarAbove || e == kFarBelow) return kInColumn;
    return e;
}

void FindPosition(HierarchyLayout& layout, LayoutColumn* column, model::AhpAlternative* element) {
    layout.PrevColumn = nullptr;
    layout.PrevElement = nullptr;
    layout.CurElement = nullptr;
    layout.CurColumn = layout.FirstColumn.get();
    while (layout.CurColumn && layout.CurColumn != column) {
        layout.PrevColumn = layout.CurColumn;
        layout.CurColumn = layout.CurColumn->Next.get();
    }
    if (!element || !layout.CurColumn) return;
    layout.CurElement = layout.CurColumn->FirstElement;
    while (layout.CurElement && layout.CurElement != element) {
        layout.PrevElement = layout.CurElement;
        layout.CurElement = layout.NextInColumn(*layout.CurElement);
    }
}

}  // namespace shell
