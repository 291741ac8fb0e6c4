// Right clicks on the hierarchy page: new elements, marking, links; and ADD ALT mode.

#include "volink/shell/hierarchy_editor.h"

#include <cstdint>
#include <string>

#include "volink/model/ahp_hierarchy.h"
#include "volink/model/tav_writer.h"
#include "volink/shell/hierarchy_page.h"
#include "volink/shell/screen_layout.h"
#include "volink/views/weight_panel.h"

namespace shell {

namespace {

constexpr int kNameLength = 8;
// The ADD ALT button: line 1 of column 0, row 1 of page 0.
constexpr int kAddAltColumn = 0;
constexpr int kAddAltRow = 1;

// Asks for a name, adds a goal or an alternative to the model at (x, y) and draws it. Null means
// that there is no model, the name is empty or cannot be stored, or the model refused it. The new
// element is in no layout column yet; the caller must pass it to InsertElement.
model::AhpAlternative* NewElementAt(HierarchyPage& page, ui::Dialogs& dialogs, int x, int y,
                                    bool goal) {
    if (!page.CurrentModel) return nullptr;
    const std::string name = dialogs.TextBox("Give the name:", kNameLength);
    // Refused like a taken name: the saved file could not hold it.
    if (name.empty() || !model::StorableName(name)) return nullptr;
    model::AhpHierarchy& hierarchy = *page.CurrentModel;
    model::AhpAlternative* element =
        goal ? static_cast<model::AhpAlternative*>(hierarchy.AddGoal(name))
             : hierarchy.AddAlternative(name);
    if (!element) return nullptr;
    element->X = static_cast<std::int16_t>(x);
    element->Y = static_cast<std::int16_t>(y);
    // Draw takes the highlight and ambiguity text from this state, so it is set to its defaults
    // first.
    page.Layout.Elements.Edit(*element) = ElementState{};
    page.drawing.Draw(*element);
    return element;
}

// A right click on CurElement of CurColumn.
void ClickOnElement(HierarchyPage& page) {
    HierarchyLayout& layout = page.Layout;
    model::AhpAlternative* element = layout.CurElement;
    LayoutColumn* column = layout.CurColumn;
    // A second click on the marked element only takes the mark away.
    if (layout.Marked == element) {
        SetHighlight(page, *column, *element, false);
        layout.Marked = nullptr;
        return;
    }
    // The first click of a pair marks the element and lets it be dragged; the mark then waits for
    // a click on another element.
    if (!layout.Marked) {
        layout.Marked = element;
        layout.MarkedColumn = column;
        SetHighlight(page, *column, *element, true);
        DragElement(page);
        return;
    }
    model::AhpAlternative* marked = layout.Marked;
    LayoutColumn* markedColumn = layout.MarkedColumn;
    // The old mark loses its highlight in each case below, whether it is used for a link or moves
    // on.
    SetHighlight(page, *markedColumn, *marked, false);
    // Links exist only between neighbouring columns, and the left one holds the parent. Here the
    // marked element is on the left; the next branch is the mirror case, with the arguments
    // swapped so that the parent still comes first.
    if (markedColumn->Next.get() == column) {
        // Towards the alternatives, links are switched for the whole column, not for a single pair
        // of elements.
        if (column == layout.AltColumn) {
            ToggleColumnLinks(page, *markedColumn);
        } else {
            LinkOrUnlink(page, *marked, *element, *markedColumn);
            ModelChanged(page);
        }
        layout.Marked = nullptr;
    } else if (column->Next.get() == markedColumn) {
        if (markedColumn == layout.AltColumn) {
            ToggleColumnLinks(page, *column);
        } else {
            LinkOrUnlink(page, *element, *marked, *column);
            ModelChanged(page);
        }
        layout.Marked = nullptr;
    } else {
        // The columns are not neighbours, or both elements are in the same one, so no link is
        // possible and the mark moves to the element just clicked.
        layout.Marked = element;
        layout.MarkedColumn = column;
        SetHighlight(page, *column, *element, true);
    }
}

// Whether a click off every element at the cursor left by Locate may make an element.
bool MayCreate(const HierarchyLayout& layout, int code) {
    switch (code) {
        case kInColumn:
            return true;
        case kFarLeft:
            // A column between two linked ones would sit across their lines.
            return !layout.PrevColumn || !layout.PrevColumn->LinksToNext;
        case kFarRight:
            // Nothing may be added to the right of the alternatives column, which keeps it the
            // last one. With no previous column the click is accepted.
            return !layout.PrevColumn || layout.PrevColumn != layout.AltColumn;
        default:
            return false;
    }
}

}  // namespace

bool InArea(int x, int y) {
    // The horizontal limits leave room for the link ends, 51 pixels from an element's centre: at x
    // = 52 the left end is at 1, at x = 588 the right end is at 639.
    return x > 51 && x < 589 && y >= 120 && y <= 340;
}

model::AhpAlternative* NewGoalAt(HierarchyPage& page, ui::Dialogs& dialogs, int x, int y) {
    return NewElementAt(page, dialogs, x, y, true);
}

model::AhpAlternative* NewAlternativeAt(HierarchyPage& page, ui::Dialogs& dialogs, int x, int y) {
    return NewElementAt(page, dialogs, x, y, false);
}

void EditHierarchyAt(HierarchyPage& page, ui::Dialogs& dialogs, int x, int y) {
    HierarchyLayout& layout = page.Layout;
    // Locate also sets the layout's current and previous column and element, which the code below
    // relies on, so it must run first.
    const int code = Locate(layout, x, y);

    if (page.AddAltMode) {
        // Never a second alternatives column (the mode cannot start while one exists).
        model::AhpAlternative* added = nullptr;
        if (code == kFarRight && InArea(x, y) && !layout.AltColumn) {
            added = NewAlternativeAt(page, dialogs, x, y);
            if (added) InsertElement(page, *added, kFarRight, x);
        }
        // The mode ends after one right click, even if the click was in the wrong place or the
        // name was refused.
        LeaveAddAltMode(page);
        // The first alternative changes every bottom goal's group: without a recalculation
        // the panel would show intervals computed for none.
        if (added)
            ModelChanged(page);
        else if (page.CurrentModel)
            views::RefreshWeightPanel(page.ctx, page.WeightPanel, *page.CurrentModel);
        return;
    }

    if (code == kOnElement) {
        ClickOnElement(page);
        return;
    }

    if (!InArea(x, y) || !MayCreate(layout, code)) return;
    // Only a click inside the existing alternatives column makes an alternative here; the first
    // one of a model comes from ADD ALT mode.
    const bool alternative = code == kInColumn && layout.CurColumn == layout.AltColumn;
    model::AhpAlternative* element =
        alternative ? NewAlternativeAt(page, dialogs, x, y) : NewGoalAt(page, dialogs, x, y);
    if (!element) return;
    InsertElement(page, *element, code, x);

    LayoutColumn* column = layout.CurColumn;
    LayoutColumn* left = layout.PrevColumn;
    // Links to the alternatives are held per column, so a new element on either side must get its
    // lines at once if the columns are linked: a new alternative from the goals on its left, a new
    // goal to the alternatives on its right.
    if (left && column == layout.AltColumn && left->LinksToNext)
        DrawColumnLinksTo(page, *element, true, *left);
    else if (layout.AltColumn && column->Next.get() == layout.AltColumn && column->LinksToNext)
        DrawLinksToAlternatives(page, *element, true, *column);
    // Called last, when the element has its place in both the model and the layout.
    ModelChanged(page);
}

void EnterAddAltMode(HierarchyPage& page) {
    ui::HiddenPointer hidden(page.ctx);
    page.ctx.gr.SetColor(ui::kRed);
    DrawButtonLabel(page.ctx, 0, 1, kAddAltColumn, kAddAltRow);
    page.AddAltMode = true;
}

void LeaveAddAltMode(HierarchyPage& page) {
    // Without this check a call outside the mode would repaint the button label for nothing.
    if (!page.AddAltMode) return;
    ui::HiddenPointer hidden(page.ctx);
    page.ctx.gr.SetColor(ui::kWhite);
    DrawButtonLabel(page.ctx, 0, 1, kAddAltColumn, kAddAltRow);
    page.AddAltMode = false;
}

void ToggleAddAltMode(HierarchyPage& page) {
    // Once an alternatives column exists the button does nothing; further alternatives are made by
    // right clicks in that column.
    if (page.Layout.AltColumn) return;
    if (page.AddAltMode)
        LeaveAddAltMode(page);
    else
        EnterAddAltMode(page);
}

}  // namespace shell
