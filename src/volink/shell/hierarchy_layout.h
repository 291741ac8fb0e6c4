#pragma once
// The hierarchy page's layout: columns of element boxes from left to right, the top goal
// in the first, the alternatives in a column of their own. Placement of a loaded model,
// drawing, the links between columns, and clearing.

#include <cstdint>
#include <memory>
#include <utility>

#include "volink/model/ahp_object.h"

namespace shell {

struct Program;

struct LayoutColumn {
    LayoutColumn() = default;
    LayoutColumn(const LayoutColumn&) = delete;
    LayoutColumn& operator=(const LayoutColumn&) = delete;
    // Frees the columns to the right one at a time, so a long chain never recurses.
    ~LayoutColumn() {
        std::unique_ptr<LayoutColumn> rest = std::move(Next);
        while (rest)
            rest = std::move(rest->Next);
    }

    std::int16_t X = 0;
    std::unique_ptr<LayoutColumn> Next;             // the column to the right
    model::AhpAlternative* FirstElement = nullptr;  // the rest follow through NextInColumn
    bool LinksToNext = false;
};

struct HierarchyLayout {
    std::unique_ptr<LayoutColumn> FirstColumn;
    LayoutColumn* AltColumn = nullptr;
    model::AhpAlternative* Marked = nullptr;
    LayoutColumn* MarkedColumn = nullptr;
    // Cursor left by Locate and FindPosition.
    LayoutColumn* CurColumn = nullptr;
    LayoutColumn* PrevColumn = nullptr;
    model::AhpAlternative* CurElement = nullptr;
    model::AhpAlternative* PrevElement = nullptr;
};

// Position codes of Locate.
inline constexpr int kFarLeft = 0;
inline constexpr int kNearLeft = 1;  // or near above CurElement
inline constexpr int kInColumn = 2;  // away from the column's elements
inline constexpr int kOnElement = 3;
inline constexpr int kNearRight = 4;  // of PrevColumn, or near below PrevElement
inline constexpr int kFarRight = 5;

// Frees every column and clears every reference of the layout. Never reads an element, so
// it is safe while the elements' NextInColumn fields point at freed goals.
void ResetLayout(HierarchyLayout& layout);

// Where (x, y) lies; sets the cursor and, on a column, moves x onto the column's X.
int Locate(HierarchyLayout& layout, int& x, int y);
// The cursor on column (PrevColumn to its left) and, when element is given, on element in it
// (PrevElement above it); CurElement stays none without an element.
void FindPosition(HierarchyLayout& layout, LayoutColumn* column, model::AhpAlternative* element);
// After Locate for the same point: a new column at x for codes 0 and 5 (the alternatives'
// column when element is one), then into the column below PrevElement, or at its top; a
// goal at the top of the first column becomes the top goal. With no column at the cursor
// (code 4 right of every column) the element gets a new column as for code 5.
void InsertElement(Program& program, model::AhpAlternative& element, int code, int x);
// The model's top goal becomes the goal of element's name (none for an alternative's name
// that no goal has), then ModelChanged.
void SetTopGoalFrom(Program& program, model::AhpAlternative& element);
// LinksToNext := some element of column has sub-goals.
void RecomputeLinksFlag(LayoutColumn& column);
// RecomputeLinksFlag for a column of goals; nothing for the alternatives' column and the one
// left of it, whose flag stands for the lines to every alternative.
void RecomputeGoalColumnFlag(const HierarchyLayout& layout, LayoutColumn& column);
// After a change of the model's structure: weights (Recalculate), then panel and ambiguity
// texts (ShowModelChange).
void ModelChanged(Program& program);
// The hierarchy's Calculation, when the layout has the alternatives in a column of their own
// right of the first.
void Recalculate(const HierarchyLayout& layout, model::AhpHierarchy& hierarchy);
// The weights panel refreshed and every goal's ambiguity text updated and drawn.
void ShowModelChange(Program& program);

// The layout of a freshly loaded model, worked out without drawing or touching the program,
// so that a model too large for it (std::bad_alloc) leaves the program as it was.
struct PlannedLayout {
    HierarchyLayout layout;
    bool placedOnTop = false;     // a goal was placed on top of the then first column
    bool topGoalChanged = false;  // the first column gave another top goal than the file
};
// Places every element of the model (goals, then alternatives) as the editor's InsertElement
// would, one after the other: an element on no column, by more than 50 pixels, gets a column
// of its own at its x; the alternatives after the one that made the alternatives' column join
// that column; a column's elements run in y order, those of equal y in placing order. The
// goal last placed on top of the then first column becomes the model's top goal; when that
// changed it, the weights are recalculated (Recalculate). Flags the goal columns with links
// into the next and, with two alternatives or more, the column left of the alternatives'.
// O(n log n) in the number of elements.
PlannedLayout PlanLayout(model::AhpHierarchy& hierarchy);
// The planned layout of CurrentModel becomes the program's; refreshes the weights panel when
// a goal was placed on top of the first column, as the editor does for each, and shows the
// change of top goal (ShowModelChange), then draws it all.
void ShowPlannedLayout(Program& program, PlannedLayout planned);
// Attaches the painter to CurrentModel, then PlanLayout and ShowPlannedLayout. Starts from an
// empty layout whatever was there.
void BuildLayout(Program& program);
// The work area cleared, then every column from the left, each box with its links.
void DrawLayout(Program& program);
// Link lines shown (visible) or erased: element to every element of column.Next, and every
// element of column to element.
void DrawLinksToAlternatives(Program& program, model::AhpAlternative& element, bool visible,
                             LayoutColumn& column);
void DrawColumnLinksTo(Program& program, model::AhpAlternative& element, bool visible,
                       LayoutColumn& column);
// Empties the layout and the model (NEW): CurrentModel becomes a fresh empty "NoName" with
// the painter attached; refreshes the panel, clears the work area.
void ClearModel(Program& program);
// ClearModel, then the model object is freed (before a loaded one replaces it).
void DisposeModel(Program& program);
// Left click in the work area of page 0: opens the comparison page of the goal there.
void OpenElementAt(Program& program, int x, int y, bool groupMode);

}  // namespace shell
