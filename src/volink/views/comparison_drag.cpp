// Dragging an end of a pair's bar: the pointer confined to the row, every movement a bound.

#include <algorithm>

#include "volink/views/comparison_view.h"

namespace views {
namespace {

constexpr int kInnerNine = 134;  // the pointer on a 9 mark: left end 134, right end 502
constexpr int kOuterNine = 502;
constexpr int kLeftSnapEnd = 112;  // the outer ends of the snap zones: no bound
constexpr int kRightSnapEnd = 524;
constexpr int kFeasibleGap = 3;  // pixels the dragged end keeps from the opposite feasible end
constexpr int kHitSlack = 40;
constexpr int kRowReach = 10;

struct Window {
    int left, right;
};

// Where the dragged end may go: the whole scale side up to 3 pixels short of the
// opposite end of the feasible interval.
Window DragWindow(const PairRow& row, bool left) {
    if (left) return {kLeftSnapEnd, std::min(row.x4 - kFeasibleGap, kOuterNine)};
    return {std::max(row.x3 + kFeasibleGap, kInnerNine), kRightSnapEnd};
}

// The row whose bar the click at (x, y) lies on, 0 for none.
int HitRow(const ComparisonView& view, int x, int y) {
    if (!(71 < x && x < 565 && RowCentre(1) - kRowReach < y &&
          y < RowCentre(kPairRows) + kRowReach))
        return 0;
    for (int i = 1; i <= kPairRows; ++i) {
        const PairRow& row = view.rows[i - 1];
        if (row.free) continue;
        if (y < RowCentre(i) - kRowReach) return 0;
        if (y > RowCentre(i) + kRowReach) continue;
        return row.x1 - kHitSlack <= x && x <= row.x2 + kHitSlack ? i : 0;
    }
    return 0;
}

}  // namespace

engine::Real MoveBoundTo(ui::Context& ctx, ComparisonView& view, WeightPanel& panel,
                         model::AhpHierarchy& model, int i, bool left, int x) {
    if (!view.element || i < 1 || i > kPairRows || view.rows[i - 1].free) return engine::kNoBound;
    const PairRow& row = view.rows[i - 1];
    const engine::Real r = RatioAt(x, left);
    if (left)
        view.element->SetBound(row.a, row.b, r);
    else
        view.element->SetBound(row.b, row.a, r);
    ui::HiddenPointer hidden(ctx);
    // The end goes where the stated bound is drawn: one pixel outside the pointer, except
    // where the window holds the pointer inside a snap zone (a feasible interval at the
    // far end of the scale), which states no bound.
    UpdatePairRow(ctx, view, i, left, left ? LeftPosition(r) : RightPosition(r));
    DrawBoundLabel(ctx, left, i, r);
    for (int j = 1; j <= kPairRows; ++j)
        if (j != i && !view.rows[j - 1].free) UpdatePairRow(ctx, view, j, left, 0);
    if (model::AhpGoal* top = model.TopGoal()) top->FindWeight();
    RefreshWeightPanel(ctx, panel, model);
    return r;
}

bool DragBound(ui::Context& ctx, ComparisonView& view, WeightPanel& panel,
               model::AhpHierarchy& model, int x, int y) {
    if (!view.element) return false;
    const int i = HitRow(view, x, y);
    if (i == 0) return false;
    const PairRow& row = view.rows[i - 1];
    const bool left = x < (row.x1 + row.x2) / 2;
    const int yi = RowCentre(i);
    input::Mouse& mouse = ctx.mouse;

    // The pointer starts where it states the end's bound, one pixel inside the drawn end
    // (2 at 295 for an end drawn at 294; 9 at 134 and 502, no bound at 112 and 524), kept
    // inside the window it is confined to: moving away and back restates the bound, and a
    // click that does not move states nothing.
    Window window = DragWindow(row, left);
    int last = std::clamp<int>(left ? row.x1 + 1 : row.x2 - 1, window.left, window.right);
    mouse.MouseSetPos(last, yi);
    for (;;) {
        window = DragWindow(row, left);
        mouse.MouseSetWindow(window.left, yi - 8, window.right, yi + 8);
        int mx = 0, my = 0;
        if (!mouse.ButtonStillDown(1, mx, my)) break;
        if (mx == last) continue;
        bool snapped = false;
        if (mx < kInnerNine) {
            mx = mx < last ? kLeftSnapEnd : kInnerNine;
            snapped = true;
        } else if (mx > kOuterNine) {
            mx = mx > last ? kRightSnapEnd : kOuterNine;
            snapped = true;
        }
        // A 9 mark the feasible interval does not reach is not jumped to: the end stays
        // where the window lets it.
        if (snapped) {
            mx = std::clamp(mx, window.left, window.right);
            mouse.MouseSetPos(mx, my);
        }
        if (mx == last) continue;
        last = mx;
        MoveBoundTo(ctx, view, panel, model, i, left, mx);
    }

    mouse.MouseLimits();
    model.Calculation();
    // The rebuild closes every bound afresh (and takes the group size afresh); where its
    // implied bounds are drawn elsewhere than those the movements left, the rows follow.
    // Nothing is drawn when they agree.
    for (int j = 1; j <= kPairRows; ++j)
        if (!view.rows[j - 1].free) UpdatePairRow(ctx, view, j, left, 0);
    RefreshWeightPanel(ctx, panel, model);
    return true;
}

}  // namespace views
