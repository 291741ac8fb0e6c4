#pragma once
// The hierarchy page's layout: columns of element boxes from left to right, the top goal
// in the first, the alternatives in a column of their own. Placement of a loaded model,
// drawing, the links between columns, and clearing.

#include <cstdint>
#include <memory>

#include "volink/model/ahp_object.h"

namespace shell {

struct Program;

struct LayoutColumn {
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

// Where (x, y) lies; sets the cursor and, on a column, moves x onto the column's X.
int Locate(HierarchyLayout& layout, int& x, int y);
void FindPosition(HierarchyLayout& layout, LayoutColumn* column, model::AhpAlternative* element);
// After Locate for the same point: a new column for codes 0 and 5, then into the column.
void InsertElement(Program& program, model::AhpAlternative& element, int code, int x);
void SetTopGoalFrom(Program& program, model::AhpAlternative& element);
// After a change of the model's structure: weights, panel, ambiguity texts.
void ModelChanged(Program& program);
// Places every element of a freshly loaded model, then draws it all.
void BuildLayout(Program& program);
void DrawLayout(Program& program);
void DrawLinksToAlternatives(Program& program, model::AhpAlternative& element, bool visible,
                             LayoutColumn& column);
void DrawColumnLinksTo(Program& program, model::AhpAlternative& element, bool visible,
                       LayoutColumn& column);
// Empties the model (NEW) and the layout, refreshes the panel, clears the work area.
void ClearModel(Program& program);
// ClearModel, then the model object is freed (before a loaded one replaces it).
void DisposeModel(Program& program);
// Left click in the work area of page 0: opens the comparison page of the goal there.
void OpenElementAt(Program& program, int x, int y, bool groupMode);

}  // namespace shell
