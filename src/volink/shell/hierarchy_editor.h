#pragma once
// Mouse editing of the hierarchy page: new goals and alternatives by right clicks, marking
// an element, dragging it within its column, linking and unlinking neighbouring columns,
// the lines to the alternatives, removing the marked element, and ADD ALT mode. Each edit
// changes the layout and the model together.

#include "volink/shell/hierarchy_layout.h"
#include "volink/ui/dialogs.h"

namespace shell {

struct HierarchyPage;

// A right click in the work area of page 0. In ADD ALT mode: a new alternatives column far
// right of every column (then the mode ends, whatever the click). On an element: marks it
// (and drags it while the button is held), unmarks it, links or unlinks it with the marked
// element of the neighbouring column, or shows or hides the lines to the alternatives.
// Elsewhere in the area: a new goal or alternative where the position allows one.
void EditHierarchyAt(HierarchyPage& page, ui::Dialogs& dialogs, int x, int y);

// With the right button still held on the just marked element: moves it vertically between
// its neighbours (18 pixels short of them, or no nearer than it already is when a file put
// it closer) while held; a move of more than 2 pixels ends the mark. The pointer gets its
// full range back afterwards.
void DragElement(HierarchyPage& page);

// Unlinks parent and child when linked, else links them (refused for a cycle or a full
// group: nothing is drawn then); the line follows, and parentColumn's LinksToNext with it.
// Nothing at all when either is an alternative (a file may place one among goals).
void LinkOrUnlink(HierarchyPage& page, model::AhpAlternative& parent, model::AhpAlternative& child,
                  LayoutColumn& parentColumn);
// Inverts column's LinksToNext and shows or hides the lines from every element of column to
// every element of the column to its right. The model is not changed.
void ToggleColumnLinks(HierarchyPage& page, LayoutColumn& column);
// The lines of Marked shown (visible) or erased: down to its children (or to every
// alternative when its column's lines to them are shown) and up from its parents.
// PrevColumn must be the column left of MarkedColumn (FindPosition).
void DrawMarkedLinks(HierarchyPage& page, bool visible);

// Draws again, in column order, the boxes of column that reach into rows top..bottom and
// those they reach into below them: a file may put boxes closer than their height, and a
// box erased or redrawn there must leave its neighbours as a fresh drawing shows them (the
// lower box over the upper one).
void RedrawOverlapping(HierarchyPage& page, const LayoutColumn& column, int top, int bottom);
// Highlight (on) or remove the highlight of element in column, its neighbours kept on top.
void SetHighlight(HierarchyPage& page, const LayoutColumn& column,
                  const model::AhpAlternative& element, bool on);

// 51 < x < 589 and 120 <= y <= 340.
bool InArea(int x, int y);
// Asks "Give the name:" (8 characters) and adds the goal or alternative, placed and drawn at
// (x, y); none for an empty, taken or reserved ("END" ends a file's lists) name, or a
// fourteenth alternative.
model::AhpAlternative* NewGoalAt(HierarchyPage& page, ui::Dialogs& dialogs, int x, int y);
model::AhpAlternative* NewAlternativeAt(HierarchyPage& page, ui::Dialogs& dialogs, int x, int y);

// REMOVE: takes the marked element out of the layout and the model (its box and lines
// erased, an emptied column removed). When it was on top of the first column, or was the
// top goal, the first goal from the top of the first column left (unless that is the
// alternatives' column) becomes the top goal. The links flags of the columns beside it
// follow the model after the removal.
void RemoveMarkedElement(HierarchyPage& page);

// ADD ALT mode: the label red while on. Toggle works only while there is no alternatives
// column; Leave does nothing when the mode is off.
void EnterAddAltMode(HierarchyPage& page);
void LeaveAddAltMode(HierarchyPage& page);
void ToggleAddAltMode(HierarchyPage& page);

}  // namespace shell
