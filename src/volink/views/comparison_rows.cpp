// The pair rows: drawing a row afresh, repainting what changed, the bound labels.

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "volink/views/comparison_view.h"

namespace views {
namespace {

constexpr int kRowLeft = 10;
constexpr int kRowRight = 629;
constexpr int kHalfHeight = 8;
constexpr int kSecondNameX = 565;
constexpr int kLeftLabelX = 84;
constexpr int kRightLabelX = 531;
// Every end of a bar lies in 111..525 (LeftPosition, RightPosition).
constexpr int kBarLeft = 111;
constexpr int kBarRight = 525;

bool ValidRow(int i) {
    return i >= 1 && i <= kPairRows;
}

// What a row shows at one x of its bar area.
enum class Paint { kBlue, kRed, kDots };

struct Ends {
    int x1, x2, x3, x4;
};

// The feasible part dotted over the stated part in red, light blue elsewhere; the feasible
// part is dotted even where a stated bound that could not be applied leaves it outside.
Paint PaintAt(const Ends& e, int x) {
    if (e.x3 <= x && x <= e.x4) return Paint::kDots;
    if (e.x1 <= x && x <= e.x2) return Paint::kRed;
    return Paint::kBlue;
}

void Fill(gfx::Graphics& gr, Paint paint, int from, int to, int y) {
    switch (paint) {
        case Paint::kBlue:
            gr.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
            break;
        case Paint::kRed:
            gr.SetFillStyle(gfx::kSolidFill, ui::kLightRed);
            break;
        case Paint::kDots:
            gr.SetFillStyle(gfx::kCloseDotFill, ui::kLightRed);
            break;
    }
    gr.Bar(from, y - kHalfHeight, to, y + kHalfHeight);
}

// Repaints exactly the columns of the bar area whose paint differs between the two
// pictures, each run of one new paint as one rectangle. The dot pattern is anchored at the
// screen origin, so a dotted run drawn alone matches a dotted span drawn whole.
void RepaintChanges(gfx::Graphics& gr, int y, const Ends& was, const Ends& now) {
    std::array<int, 10> cuts = {kBarLeft,   kBarRight + 1, was.x1,     was.x2 + 1, was.x3,
                                was.x4 + 1, now.x1,        now.x2 + 1, now.x3,     now.x4 + 1};
    for (int& c : cuts)
        c = std::clamp(c, kBarLeft, kBarRight + 1);
    std::sort(cuts.begin(), cuts.end());
    const auto end = std::unique(cuts.begin(), cuts.end());
    int runFrom = 0, runTo = -1;
    Paint runPaint = Paint::kBlue;
    for (auto it = cuts.begin(); it + 1 < end; ++it) {
        const int from = *it, to = *(it + 1) - 1;
        const Paint paint = PaintAt(now, from);
        if (paint == PaintAt(was, from)) continue;
        if (runTo == from - 1 && paint == runPaint) {
            runTo = to;
            continue;
        }
        if (runTo >= runFrom) Fill(gr, runPaint, runFrom, runTo, y);
        runFrom = from, runTo = to, runPaint = paint;
    }
    if (runTo >= runFrom) Fill(gr, runPaint, runFrom, runTo, y);
}

std::string_view Cut(std::string_view name, int room) {
    return name.substr(0, static_cast<std::size_t>(room));
}

Ends StoredEnds(const PairRow& row) {
    return {row.x1, row.x2, row.x3, row.x4};
}

void Store(PairRow& row, const Ends& e) {
    row.x1 = static_cast<std::int16_t>(e.x1);
    row.x2 = static_cast<std::int16_t>(e.x2);
    row.x3 = static_cast<std::int16_t>(e.x3);
    row.x4 = static_cast<std::int16_t>(e.x4);
}

// The drawn feasible ends from the goal's implied bounds.
void FeasibleEnds(const model::AhpAlternative& goal, const PairRow& row, Ends& e) {
    e.x3 = LeftPosition(goal.GetUpperBound(row.a, row.b));
    e.x4 = RightPosition(goal.GetUpperBound(row.b, row.a));
}

std::string_view MemberName(const ComparisonView& view, int member) {
    if (member < 1 || member > view.group.Count() || !view.group[member - 1]) return {};
    return view.group[member - 1]->Name();
}

}  // namespace

void DrawEmptyPairRow(ui::Context& ctx, int i) {
    if (!ValidRow(i)) return;
    ui::HiddenPointer hidden(ctx);
    OnComparisonPage page(ctx);
    Fill(ctx.gr, Paint::kBlue, kRowLeft, kRowRight, RowCentre(i));
}

bool AddPairRow(ui::Context& ctx, ComparisonView& view, int a, int b) {
    if (a > b) std::swap(a, b);
    if (!view.element || a < 1 || a == b || b > view.group.Count()) return false;
    if (view.pairMap[a][b] != 0) return true;  // shown already: one row per pair
    const auto freeRow =
        std::find_if(view.rows.begin(), view.rows.end(), [](const PairRow& r) { return r.free; });
    if (freeRow == view.rows.end()) return false;
    const int i = static_cast<int>(freeRow - view.rows.begin()) + 1;
    PairRow& row = *freeRow;
    row.free = false;
    row.a = static_cast<std::int8_t>(a);
    row.b = static_cast<std::int8_t>(b);
    view.pairMap[a][b] = static_cast<std::uint8_t>(i);

    const model::AhpAlternative& goal = *view.element;
    const engine::Real statedAB = goal.GetStatedBound(a, b);
    const engine::Real statedBA = goal.GetStatedBound(b, a);
    Ends e{LeftPosition(statedAB), RightPosition(statedBA), 0, 0};
    FeasibleEnds(goal, row, e);
    Store(row, e);

    ui::HiddenPointer hidden(ctx);
    OnComparisonPage page(ctx);
    gfx::Graphics& gr = ctx.gr;
    const int y = RowCentre(i);
    // Over the whole row, so nothing of an earlier drawing can show through.
    Fill(gr, Paint::kBlue, kRowLeft, kRowRight, y);
    // Bar takes its corners in either order: a stated interval that conflicting bounds
    // leave empty (x1 > x2) must not come out red from x2 to x1.
    if (e.x1 <= e.x2) Fill(gr, Paint::kRed, e.x1, e.x2, y);
    if (e.x3 <= e.x4) Fill(gr, Paint::kDots, e.x3, e.x4, y);
    gr.SetColor(ui::kWhite);
    gr.SetTextJustify(gfx::kLeftText, gfx::kCenterText);
    gr.OutTextXY(kRowLeft, y, Cut(MemberName(view, a), kFirstNameRoom));
    gr.OutTextXY(kSecondNameX, y, Cut(MemberName(view, b), kSecondNameRoom));
    DrawBoundLabel(ctx, true, i, statedAB);
    DrawBoundLabel(ctx, false, i, statedBA);
    return true;
}

void RemovePairRow(ui::Context& ctx, ComparisonView& view, int a, int b) {
    if (a > b) std::swap(a, b);
    if (a < 1 || b > engine::kMaxGroup) return;
    const int i = view.pairMap[a][b];
    if (!ValidRow(i)) return;
    view.rows[i - 1].free = true;
    view.pairMap[a][b] = 0;
    DrawEmptyPairRow(ctx, i);
}

void UpdatePairRow(ui::Context& ctx, ComparisonView& view, int i, bool left, int c) {
    if (!ValidRow(i) || !view.element) return;
    PairRow& row = view.rows[i - 1];
    if (row.free) return;
    const Ends was = StoredEnds(row);
    Ends now = was;
    FeasibleEnds(*view.element, row, now);
    if (c != 0) (left ? now.x1 : now.x2) = std::clamp(c, kBarLeft, kBarRight);
    Store(row, now);
    ui::HiddenPointer hidden(ctx);
    OnComparisonPage page(ctx);
    RepaintChanges(ctx.gr, RowCentre(i), was, now);
}

void DrawBoundLabel(ui::Context& ctx, bool left, int i, engine::Real r) {
    if (!ValidRow(i)) return;
    static constexpr char kBlank[] = {ui::kFullBlock, ui::kFullBlock, ui::kFullBlock};
    ui::HiddenPointer hidden(ctx);
    OnComparisonPage page(ctx);
    gfx::Graphics& gr = ctx.gr;
    const int x = left ? kLeftLabelX : kRightLabelX;
    const int y = RowCentre(i);
    gr.SetTextJustify(gfx::kLeftText, gfx::kCenterText);
    gr.SetColor(ui::kLightBlue);
    gr.OutTextXY(x, y, std::string_view(kBlank, sizeof kBlank));
    if (r < 1) r = 1 / r;
    // Only 1..9 fits the three blanked cells; no bound, and a value that is not a ratio
    // (0, negative, NaN), leave the label empty. The file keeps ten decimals, so 1/9 comes
    // back a hair below 1/9: its reciprocal may pass 9 by the engine's tolerance.
    if (!(r >= 1 && r <= 9 * (1 + engine::kRelTolerance))) return;
    char text[16];
    std::snprintf(text, sizeof text, "%3.1f", r);
    gr.SetColor(ui::kBlack);
    gr.OutTextXY(x, y, text);
}

}  // namespace views
