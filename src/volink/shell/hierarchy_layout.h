#pragma once
// The hierarchy page's layout: columns of element boxes from left to right, the top goal
// in the first, the alternatives in a column of their own, and what the page keeps of each
// element beside the model's data. Placement of a loaded model, drawing, the links between
// columns, and clearing.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "volink/model/ahp_object.h"

namespace views {
struct ComparisonView;
}

namespace shell {

struct HierarchyPage;

// What the hierarchy page keeps of an element: nothing of it is in a model file.
struct ElementState {
    model::AhpAlternative* NextInColumn = nullptr;  // the next element down its column
    bool Highlighted = false;                       // drawn in the highlight colour
    // A goal's ambiguity text as last updated (at most 4 characters, "0.35"); empty before
    // the first update, and shown as it is until the next.
    std::string_view AmbiguityText() const { return {ambiguityText_.data(), ambiguityLength_}; }
    void SetAmbiguityText(std::string_view text);

  private:
    // Kept in place: a large model has as many states as elements.
    std::array<char, 4> ambiguityText_{};
    std::uint8_t ambiguityLength_ = 0;
};

// The state of each element the page shows, keyed by the element. An element without an
// entry reads as a fresh one. Entries go with the layout's columns: an element is forgotten
// when it leaves them, before the model frees it, so no key outlives its element.
class ElementStates {
  public:
    const ElementState& Of(const model::AhpAlternative& element) const;
    // The element's entry, made fresh when it has none.
    ElementState& Edit(const model::AhpAlternative& element);
    void Forget(const model::AhpAlternative& element);
    void Clear() { states_.clear(); }
    void Reserve(std::size_t elements) { states_.reserve(elements); }

    int Count() const { return static_cast<int>(states_.size()); }
    bool Holds(const model::AhpAlternative& element) const { return states_.count(&element) != 0; }

  private:
    std::unordered_map<const model::AhpAlternative*, ElementState> states_;
};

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
    model::AhpAlternative* NextInColumn(const model::AhpAlternative& element) const {
        return Elements.Of(element).NextInColumn;
    }
    void SetNextInColumn(const model::AhpAlternative& element, model::AhpAlternative* next) {
        Elements.Edit(element).NextInColumn = next;
    }

    ElementStates Elements;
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

// Frees every column, forgets every element and clears every reference of the layout. Never
// reads an element, so it is safe once the model has freed them.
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
void InsertElement(HierarchyPage& page, model::AhpAlternative& element, int code, int x);
// The model's top goal becomes the goal of element's name (none for an alternative's name
// that no goal has), then ModelChanged.
void SetTopGoalFrom(HierarchyPage& page, model::AhpAlternative& element);
// LinksToNext := some element of column has sub-goals.
void RecomputeLinksFlag(const HierarchyLayout& layout, LayoutColumn& column);
// RecomputeLinksFlag for a column of goals; nothing for the alternatives' column and the one
// left of it, whose flag stands for the lines to every alternative.
void RecomputeGoalColumnFlag(const HierarchyLayout& layout, LayoutColumn& column);
// After a change of the model's structure: weights (Recalculate), then panel and ambiguity
// texts (ShowModelChange).
void ModelChanged(HierarchyPage& page);
// The hierarchy's Calculation, when the layout has the alternatives in a column of their own
// right of the first.
void Recalculate(const HierarchyLayout& layout, model::AhpHierarchy& hierarchy);
// The weights panel refreshed and every goal's ambiguity text updated and drawn.
void ShowModelChange(HierarchyPage& page);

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
// The planned layout of CurrentModel becomes the page's; refreshes the weights panel when
// a goal was placed on top of the first column, as the editor does for each, and shows the
// change of top goal (ShowModelChange), then draws it all.
void ShowPlannedLayout(HierarchyPage& page, PlannedLayout planned);
// PlanLayout of CurrentModel and ShowPlannedLayout. Starts from an empty layout whatever was
// there.
void BuildLayout(HierarchyPage& page);
// The work area cleared, then every column from the left, each box with its links.
void DrawLayout(HierarchyPage& page);
// Link lines shown (visible) or erased: element to every element of column.Next, and every
// element of column to element.
void DrawLinksToAlternatives(HierarchyPage& page, const model::AhpAlternative& element,
                             bool visible, const LayoutColumn& column);
void DrawColumnLinksTo(HierarchyPage& page, const model::AhpAlternative& element, bool visible,
                       const LayoutColumn& column);
// Empties the layout and the model (NEW): CurrentModel becomes a fresh empty "NoName";
// refreshes the panel, clears the work area.
void ClearModel(HierarchyPage& page);
// ClearModel, then the model object is freed (before a loaded one replaces it).
void DisposeModel(HierarchyPage& page);
// Left click in the work area of page 0: opens the comparison page of the goal there (in
// group-link mode saving the position for the next run).
void OpenElementAt(HierarchyPage& page, views::ComparisonView& comparison, int x, int y,
                   bool groupMode);

}  // namespace shell
