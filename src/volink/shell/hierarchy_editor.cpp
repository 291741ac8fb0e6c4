// Right clicks on the hierarchy page: new elements, marking, links; and ADD ALT mode.

#include "volink/shell/hierarchy_editor.h"

#include <string>

#include "volink/model/ahp_hierarchy.h"
#include "volink/model/tav_writer.h"
#include "volink/shell/program.h"
#include "volink/shell/screen_layout.h"
#include "volink/views/weight_panel.h"

namespace shell {

namespace {

constexpr int kNameLength = 8;
// The ADD ALT button: line 1 of column 0, row 1 of page 0.
constexpr int kAddAltColumn = 0;
constexpr int kAddAltRow = 1;

// Returns null when there is no model, the name is empty or not storable, or the model refuses the
// element. On success the element is in the model at the click position but not yet in the layout;
// EditHierarchyAt adds it there with InsertElement.
model::AhpAlternative* NewElementAt(Program& program, int x, int y, bool goal) {
    if (!program.CurrentModel) return nullptr;
    const std::string name = program.dialogs.TextBox("Give the name:", kNameLength);
    // Refused like a taken name: the saved file could not hold it.
    if (name.empty() || !model::StorableName(name)) return nullptr;
    model::AhpHierarchy& hierarchy = *program.CurrentModel;
    model::AhpAlternative* element =
        goal ? static_cast<model::AhpAlternative*>(hierarchy.AddGoal(name))
             : hierarchy.AddAlternative(name);
    if (element) hierarchy.PlaceElement(*element, x, y, nullptr);
    return element;
}

// A right click on CurElement of CurColumn.
void ClickOnElement(Program& program) {
    // The first click marks an element and starts a drag, a second on the same one clears the
    // mark, one in a neighbouring column changes links, and one elsewhere moves the mark.
    HierarchyLayout& layout = program.Layout;
    model::AhpAlternative* element = layout.CurElement;
    LayoutColumn* column = layout.CurColumn;
    if (layout.Marked == element) {
        SetHighlight(*column, *element, false);
        layout.Marked = nullptr;
        return;
    }
    if (!layout.Marked) {
        layout.Marked = element;
        layout.MarkedColumn = column;
        SetHighlight(*column, *element, true);
        DragElement(program);
        return;
    }
    model::AhpAlternative* marked = layout.Marked;
    LayoutColumn* markedColumn = layout.MarkedColumn;
    SetHighlight(*markedColumn, *marked, false);
    // Links run from a column to its Next, so the element of the left column is passed first,
    // whichever of the two was marked first.
    if (markedColumn->Next.get() == column) {
        // Links to the alternatives are switched for the whole goal column at once, not for a
        // single pair.
        if (column == layout.AltColumn) {
            ToggleColumnLinks(program, *markedColumn);
        } else {
            LinkOrUnlink(program, *marked, *element, *markedColumn);
            ModelChanged(program);
        }
        layout.Marked = nullptr;
    } else if (column->Next.get() == markedColumn) {
        if (markedColumn == layout.AltColumn) {
            ToggleColumnLinks(program, *column);
        } else {
            LinkOrUnlink(program, *element, *marked, *column);
            ModelChanged(program);
        }
        layout.Marked = nullptr;
    } else {
        // Same column, or columns not side by side: the clicked element takes over the mark,
        // without a drag.
        layout.Marked = element;
        layout.MarkedColumn = column;
        SetHighlight(*column, *element, true);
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
            // Keeps the alternatives the last column; in an empty layout there is no PrevColumn
            // and both far cases allow an element.
            return !layout.PrevColumn || layout.PrevColumn != layout.AltColumn;
        default:
            return false;
    }
}

}  // namespace

bool InArea(int x, int y) {
    // Narrower than the work area of HitTest, which starts at y 109: clicks at y 109 to 119 create
    // nothing.
    return x > 51 && x < 589 && y >= 120 && y <= 340;
}

model::AhpAlternative* NewGoalAt(Program& program, int x, int y) {
    return NewElementAt(program, x, y, true);
}

model::AhpAlternative* NewAlternativeAt(Program& program, int x, int y) {
    return NewElementAt(program, x, y, false);
}

void EditHierarchyAt(Program& program, int x, int y) {
    HierarchyLayout& layout = program.Layout;
    // Locate leaves its findings in the layout as CurElement, CurColumn and PrevColumn, which the
    // checks below read, so it has to run first.
    const int code = Locate(layout, x, y);

    if (program.AddAltMode) {
        // Never a second alternatives column (the mode cannot start while one exists).
        model::AhpAlternative* added = nullptr;
        if (code == kFarRight && InArea(x, y) && !layout.AltColumn) {
            added = NewAlternativeAt(program, x, y);
            if (added) InsertElement(program, *added, kFarRight, x);
        }
        // One click ends the mode whether or not it made an alternative.
        LeaveAddAltMode(program);
        // The first alternative changes every bottom goal's group: without a recalculation
        // the panel would show intervals computed for none.
        if (added)
            ModelChanged(program);
        else if (program.CurrentModel)
            views::RefreshWeightPanel(program.ctx, program.WeightPanel, *program.CurrentModel);
        return;
    }

    if (code == kOnElement) {
        ClickOnElement(program);
        return;
    }

    // The place is checked before the name is asked for, so a click that can make nothing opens no
    // dialog.
    if (!InArea(x, y) || !MayCreate(layout, code)) return;
    const bool alternative = code == kInColumn && layout.CurColumn == layout.AltColumn;
    model::AhpAlternative* element =
        alternative ? NewAlternativeAt(program, x, y) : NewGoalAt(program, x, y);
    if (!element) return;
    InsertElement(program, *element, code, x);

    // Read after InsertElement, so that CurColumn is the column now holding the new element, even
    // one made for it.
    LayoutColumn* column = layout.CurColumn;
    LayoutColumn* left = layout.PrevColumn;
    // When the goal column beside the alternatives is linked to them, a new member on either side
    // needs its lines drawn: a new alternative to the goals at its left, a new goal to the
    // alternatives.
    if (left && column == layout.AltColumn && left->LinksToNext)
        DrawColumnLinksTo(program, *element, true, *left);
    else if (layout.AltColumn && column->Next.get() == layout.AltColumn && column->LinksToNext)
        DrawLinksToAlternatives(program, *element, true, *column);
    ModelChanged(program);
}

void EnterAddAltMode(Program& program) {
    ui::HiddenPointer hidden(program.ctx);
    program.ctx.gr.SetColor(ui::kRed);
    // Only the first label line is redrawn, in red, to show the mode; LeaveAddAltMode writes it
    // white again at the same place.
    DrawButtonLabel(program.ctx, 0, 1, kAddAltColumn, kAddAltRow);
    program.AddAltMode = true;
}

void LeaveAddAltMode(Program& program) {
    if (!program.AddAltMode) return;
    ui::HiddenPointer hidden(program.ctx);
    program.ctx.gr.SetColor(ui::kWhite);
    DrawButtonLabel(program.ctx, 0, 1, kAddAltColumn, kAddAltRow);
    program.AddAltMode = false;
}

void ToggleAddAltMode(Program& program) {
    // Once there is an alternatives column, further alternatives are made by clicking in it, and
    // the mode does not start.
    if (program.Layout.AltColumn) return;
    if (program.AddAltMode)
        LeaveAddAltMode(program);
    else
        EnterAddAltMode(program);
}

}  // namespace shell
