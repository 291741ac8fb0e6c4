// Moving the marked element within its column, and taking it out of the layout and model.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/hierarchy_editor.h"
#include "volink/shell/hierarchy_page.h"

namespace shell {

namespace {

constexpr int kRightButton = 2;
// How close a dragged box may come to its neighbours' centres, and the range of the drag
// without them.
constexpr int kNeighbourGap = 18;
constexpr int kDragTop = 120;
constexpr int kDragBottom = 340;
// Smaller moves of the pointer leave the box where it is.
constexpr int kDragSlack = 2;
// A box's rows reach this far above and below its centre.
constexpr int kBoxHalfHeight = 8;

// The first goal of the first column from the top becomes the model's top goal; none
// there leaves the top goal as it is.
void TopGoalFromFirstColumn(const HierarchyLayout& layout, model::AhpHierarchy& hierarchy) {
    if (!layout.FirstColumn || layout.FirstColumn.get() == layout.AltColumn) return;
    for (const model::AhpAlternative* element = layout.FirstColumn->FirstElement; element;
         element = layout.NextInColumn(*element)) {
        if (element->IsGoal()) {
            hierarchy.SetTopGoal(model::CutName(element->Name()));
            return;
        }
    }
}

// Takes the marked element out of the layout, with the cursor on it (FindPosition), and
// forgets its state; its column goes too when it held nothing else. False then.
bool UnchainMarked(HierarchyLayout& layout) {
    model::AhpAlternative& marked = *layout.Marked;
    LayoutColumn& column = *layout.MarkedColumn;
    LayoutColumn* left = layout.PrevColumn;
    model::AhpAlternative* below = layout.NextInColumn(marked);
    const bool columnKept = layout.PrevElement || below;
    if (layout.PrevElement) {
        layout.SetNextInColumn(*layout.PrevElement, below);
    } else if (below) {
        column.FirstElement = below;
    } else {
        std::unique_ptr<LayoutColumn>& slot = left ? left->Next : layout.FirstColumn;
        std::unique_ptr<LayoutColumn> removed = std::move(slot);
        slot = std::move(removed->Next);
        if (left) left->LinksToNext = false;
        if (removed.get() == layout.AltColumn) layout.AltColumn = nullptr;
    }
    layout.Elements.Forget(marked);
    layout.Marked = nullptr;
    layout.MarkedColumn = nullptr;
    layout.CurElement = nullptr;
    layout.CurColumn = nullptr;
    return columnKept;
}

}  // namespace

void RedrawOverlapping(HierarchyPage& page, const LayoutColumn& column, int top, int bottom) {
    for (const model::AhpAlternative* element = column.FirstElement; element;
         element = page.Layout.NextInColumn(*element)) {
        const int boxTop = element->Y - kBoxHalfHeight;
        const int boxBottom = element->Y + kBoxHalfHeight;
        if (boxBottom < top || boxTop > bottom) continue;
        page.drawing.Draw(*element);
        top = std::min(top, boxTop);
        bottom = std::max(bottom, boxBottom);
    }
}

void SetHighlight(HierarchyPage& page, const LayoutColumn& column,
                  const model::AhpAlternative& element, bool on) {
    if (on)
        page.drawing.Highlight(element);
    else
        page.drawing.Unhighlight(element);
    RedrawOverlapping(page, column, element.Y - kBoxHalfHeight, element.Y + kBoxHalfHeight);
}

void DragElement(HierarchyPage& page) {
    HierarchyLayout& layout = page.Layout;
    input::Mouse& mouse = page.ctx.mouse;
    model::AhpAlternative* marked = layout.Marked;
    if (!marked || !layout.MarkedColumn) return;
    int x = 0;
    int y = 0;
    if (!mouse.ButtonStillDown(kRightButton, x, y)) return;

    FindPosition(layout, layout.MarkedColumn, marked);
    int top = layout.PrevElement ? layout.PrevElement->Y + kNeighbourGap : kDragTop;
    const model::AhpAlternative* below = layout.NextInColumn(*marked);
    int bottom = below ? below->Y - kNeighbourGap : kDragBottom;
    // A loaded box may already sit closer to a neighbour than the gap: it may stay there
    // but not go past, so the column keeps its order.
    top = std::min(top, static_cast<int>(marked->Y));
    bottom = std::max(bottom, static_cast<int>(marked->Y));
    mouse.MouseSetPos(marked->X, marked->Y);
    mouse.MouseSetWindow(marked->X, top, marked->X + 1, bottom);

    bool moved = false;
    while (mouse.ButtonStillDown(kRightButton, x, y)) {
        y = std::clamp(y, top, bottom);
        if (std::abs(marked->Y - y) <= kDragSlack) continue;
        if (!moved) {
            DrawMarkedLinks(page, false);
            moved = true;
        }
        page.drawing.EraseBox(*marked);
        const int from = marked->Y;
        marked->Y = static_cast<std::int16_t>(y);
        // The box drawn again among the neighbours its old and new places overlap.
        RedrawOverlapping(page, *layout.MarkedColumn, std::min(from, y) - kBoxHalfHeight,
                          std::max(from, y) + kBoxHalfHeight);
    }
    if (moved) {
        DrawMarkedLinks(page, true);
        SetHighlight(page, *layout.MarkedColumn, *marked, false);
        layout.Marked = nullptr;
    }
    mouse.MouseLimits();
}

void RemoveMarkedElement(HierarchyPage& page) {
    HierarchyLayout& layout = page.Layout;
    model::AhpAlternative* marked = layout.Marked;
    if (!marked || !layout.MarkedColumn) return;
    LayoutColumn* column = layout.MarkedColumn;
    const int erasedY = marked->Y;

    page.drawing.EraseBox(*marked);
    FindPosition(layout, column, marked);
    DrawMarkedLinks(page, false);
    LayoutColumn* left = layout.PrevColumn;
    // A file may put an alternative above the top goal, so being first in the first column
    // is not the only way to be the top goal.
    const bool handsOverTop = (!left && !layout.PrevElement) ||
                              (page.CurrentModel && page.CurrentModel->TopGoal() == marked);

    // Out of the layout before the model frees it: nothing may point at it afterwards.
    if (!UnchainMarked(layout)) column = nullptr;

    if (page.CurrentModel) {
        model::AhpHierarchy& hierarchy = *page.CurrentModel;
        const std::string name = marked->Name();
        if (marked->IsGoal())
            hierarchy.DeleteGoal(name);
        else
            hierarchy.RemoveAlternative(name);
        // Only now: a goal still in the model would have its ambiguity text redrawn over
        // its erased box by the recalculation a new top goal brings.
        if (handsOverTop) TopGoalFromFirstColumn(layout, hierarchy);
    }
    // The links to and from the element went with it.
    if (left) RecomputeGoalColumnFlag(layout, *left);
    if (column) RecomputeGoalColumnFlag(layout, *column);
    ModelChanged(page);
    // After the ambiguity texts, which a box below may overlap.
    if (column)
        RedrawOverlapping(page, *column, erasedY - kBoxHalfHeight, erasedY + kBoxHalfHeight);
}

}  // namespace shell
