#pragma once
// The comparison page (page 1): the members of one goal's group in a list, up to eight pairs
// of them as rows, and for each pair its ratio on a 9..1..9 scale: the stated interval in
// red, the part of it still feasible under all the group's bounds dotted. Dragging an end
// of a pair's bar states that bound; every row and the weights panel follow at once.

#include <array>
#include <cstdint>

#include "volink/engine/real.h"
#include "volink/model/ahp_hierarchy.h"
#include "volink/model/element_list.h"
#include "volink/ui/context.h"
#include "volink/views/weight_panel.h"

namespace views {

inline constexpr int kPairRows = 8;
inline constexpr int kComparisonPage = 1;

// Characters of a name that fit the room it is drawn in, so that no name runs into a bar,
// a bound label, the title or the weights panel (a name is cut as it is drawn):
inline constexpr int kFirstNameRoom = 9;   // a's name on a row, x 10..81, left of its label
inline constexpr int kSecondNameRoom = 8;  // b's name on a row, x 565..628
inline constexpr int kListNameRoom = 13;   // a list entry, x 20..123, left of the title
// List entries from this one on share rows 95..102 with the file name the header writes on
// page 1.
inline constexpr int kFirstEntryOnNameRow = 12;
inline constexpr int kTitleRoom = 11;  // the title, x 130..217, inside the command panel

struct PairRow {
    std::int8_t a = 0;            // first member, group index 1..13
    std::int8_t b = 0;            // second member, a < b
    std::int16_t x1 = 0, x2 = 0;  // drawn ends of the stated interval
    std::int16_t x3 = 0, x4 = 0;  // drawn ends of the feasible interval
    bool free = true;             // the row shows no pair
};

struct ComparisonView {
    std::array<PairRow, kPairRows> rows{};  // rows[i - 1] is row i
    // pairMap[a][b] for members a < b (1..13): the row showing the pair, 0 if none.
    std::array<std::array<std::uint8_t, 14>, 14> pairMap{};
    model::AhpAlternative* element = nullptr;  // the goal whose group is edited
    int selected = 0;                          // selected list entry, 0 none
    model::ElementList group;                  // the goal's group as GetChildren gave it
};

// Page 1 receives the drawing for the lifetime of the scope, whatever page is current;
// afterwards the current page is the active one again.
class OnComparisonPage {
  public:
    explicit OnComparisonPage(ui::Context& ctx) : ctx_(ctx) {
        ctx_.gr.SetActivePage(kComparisonPage);
    }
    ~OnComparisonPage() { ctx_.RestoreActivePage(); }
    OnComparisonPage(const OnComparisonPage&) = delete;
    OnComparisonPage& operator=(const OnComparisonPage&) = delete;

  private:
    ui::Context& ctx_;
};

// --- Geometry -----------------------------------------------------------------------------

// Centre line of row i (1..8): 153, 178, ..., 328.
constexpr int RowCentre(int i) {
    return 25 * i + 128;
}
// Screen x of a ratio's left end (the bound on w_a / w_b) and right end (on w_b / w_a):
// 23 pixels per scale unit, 1 at 318; beyond 9 the outer ends 111 and 525, below 1/9 the
// inner 9 marks 501 and 135.
int LeftPosition(engine::Real r);
int RightPosition(engine::Real r);
// The ratio a cursor at x states for the dragged end: 1 at 318, 9 at 134 (left) or 502
// (right), 1/2 at 341 (left) or 295 (right); beyond 9, kNoBound.
engine::Real RatioAt(int x, bool leftEnd);

// --- Operations ---------------------------------------------------------------------------

// Opens the page for the goal: nothing when page 1 is already the current page or the
// group has fewer than 2 members. Otherwise page 1 becomes current, active, the pointer's
// page and visible, with the rows filled by (1,2), (1,3), ..., (2,3), ... while rows are
// free, the member list and the goal's name as title; no entry selected.
void OpenComparisonView(ui::Context& ctx, ComparisonView& view, model::AhpAlternative& goal);

// A click in the list area: selects an entry, unselects it when clicked again, or with
// another entry selected shows the pair of both (or removes its row when shown; nothing when
// all rows are in use) and unselects. Clicks beside the entries do nothing.
void SelectListEntry(ui::Context& ctx, ComparisonView& view, int x, int y);

// Shows the pair (members in either order) in the lowest free row: false when all eight are
// used or the pair is not one of the group's; true without a change when a row shows it.
bool AddPairRow(ui::Context& ctx, ComparisonView& view, int a, int b);
// Frees the pair's row and draws it empty; nothing for a pair no row shows.
void RemovePairRow(ui::Context& ctx, ComparisonView& view, int a, int b);
// Row i (1..8) drawn empty: light blue from x 10 to 629.
void DrawEmptyPairRow(ui::Context& ctx, int i);

// A left click in the work area of page 1. On a row's bar (within 40 pixels of its ends)
// drags the nearer end until the button is released: each movement states the bound, repaints
// every row, recomputes the top goal's weights and refreshes the panel; after the release the
// whole model is recalculated and the panel refreshed. True when a drag ran: the goal's
// ambiguity, shown on the hierarchy page, is then the caller's to redraw. The
// pointer is confined to the row and to the feasible side of the opposite end meanwhile and
// gets the whole screen back afterwards. The pointer starts where it states the end's bound
// (one pixel inside the drawn end), as far as the window lets it, so a click that does not
// move states nothing and moving back to the start restates the bound.
bool DragBound(ui::Context& ctx, ComparisonView& view, WeightPanel& panel,
               model::AhpHierarchy& model, int x, int y);

// One movement of a drag: the dragged end (left or right) of row i now under the pointer
// at x. States the bound RatioAt(x) gives, draws the end where that bound is drawn (one
// pixel outside the pointer), repaints row i with its label and every other row,
// recomputes the top goal's weights and refreshes the panel. Returns the ratio.
engine::Real MoveBoundTo(ui::Context& ctx, ComparisonView& view, WeightPanel& panel,
                         model::AhpHierarchy& model, int i, bool left, int x);

// Repaints the columns of row i (1..8) that changed since it was drawn: the feasible part
// from the goal's implied bounds and, when c is not 0, the moved end (left or right) now at
// c (kept within 111..525). Afterwards the row shows exactly what a fresh drawing of its
// ends shows: dotted on [x3, x4], red on the rest of [x1, x2], light blue elsewhere.
void UpdatePairRow(ui::Context& ctx, ComparisonView& view, int i, bool left, int c);

// The label of a bound on row i, left (x 84) or right (x 531): r below 1 shows as 1/r, one
// decimal; above 9 by more than the engine's relative tolerance (no bound), and a value that
// is no ratio (0, negative, NaN), the label is empty.
void DrawBoundLabel(ui::Context& ctx, bool left, int i, engine::Real r);

// The static scale of page 1 (its line, centre line, 9..1..9 marks), drawn once at start-up;
// the current page is active again afterwards.
void DrawComparisonScale(ui::Context& ctx);

}  // namespace views
