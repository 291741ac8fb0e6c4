// Opening the comparison page, its member list and title, and the static scale.

#include "volink/views/comparison_view.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace views {
namespace {

constexpr int kListLeft = 20;
constexpr int kListTop = 2;
constexpr int kListBottom = 106;
// The list's hit area is x 20..83 (eight cells); its names may run on to x 123.
constexpr int kListHitRight = 83;
constexpr int kListClearRight = kListLeft + 8 * kListNameRoom - 1;
constexpr int kEntryHeight = 8;
constexpr int kTitleX = 130;
constexpr int kTitleY = 10;

std::string Blocks(int count) {
    return std::string(static_cast<std::size_t>(count), ui::kFullBlock);
}

int EntryTop(int k) {
    // Entry 1 starts at y 2 and entry 2 at y 10. SelectListEntry inverts this to get from y to k,
    // so the two must change together.
    return kEntryHeight * k - 6;
}

// Entry k (1-based): eight blocks, light red when selected, then the name over them.
void DrawListEntry(ui::Context& ctx, const ComparisonView& view, int k, bool selected) {
    // Declared before the page guard and so destroyed after it: the active page is restored first.
    ui::HiddenPointer hidden(ctx);
    OnComparisonPage page(ctx);
    gfx::Graphics& gr = ctx.gr;
    gr.SetTextJustify(gfx::kLeftText, gfx::kTopText);
    gr.SetColor(selected ? ui::kLightRed : ui::kLightBlue);
    gr.OutTextXY(kListLeft, EntryTop(k), Blocks(8));
    gr.SetColor(ui::kWhite);
    std::string_view name;
    // A null member leaves the name empty, and the entry shows only its blocks.
    if (const model::AhpAlternative* member = view.group[k - 1]) name = member->Name();
    gr.OutTextXY(kListLeft, EntryTop(k), name.substr(0, kListNameRoom));
}

// The list area is cleared as far as its names reach, and the title over all its cells,
// so that longer names of the goal shown before leave nothing behind.
void DrawListAndTitle(ui::Context& ctx, const ComparisonView& view) {
    {
        ui::HiddenPointer hidden(ctx);
        OnComparisonPage page(ctx);
        gfx::Graphics& gr = ctx.gr;
        gr.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
        gr.Bar(kListLeft, kListTop, kListClearRight, kListBottom);
        gr.SetTextJustify(gfx::kLeftText, gfx::kCenterText);
        gr.SetColor(ui::kLightBlue);
        gr.OutTextXY(kTitleX, kTitleY, Blocks(kTitleRoom));
        gr.SetColor(ui::kWhite);
        gr.OutTextXY(kTitleX, kTitleY,
                     std::string_view(view.element->Name()).substr(0, kTitleRoom));
    }
    const int entries = std::min(view.group.Count(), 14);
    for (int k = 1; k <= entries; ++k)
        DrawListEntry(ctx, view, k, false);
}

// The pairs (1,2), (1,3), ..., (1,n), (2,3), ... while rows are free.
void FillRows(ui::Context& ctx, ComparisonView& view) {
    // Five members have ten pairs: the eight rows take (1,2) to (3,4), and the refused (3,5) ends
    // the filling.
    const int n = view.group.Count();
    for (int a = 1; a < n; ++a)
        for (int b = a + 1; b <= n; ++b)
            if (!AddPairRow(ctx, view, a, b)) return;
}

}  // namespace

void OpenComparisonView(ui::Context& ctx, ComparisonView& view, model::AhpAlternative& goal) {
    // Also returns when a different goal is passed, so the page must be left before another goal
    // can be opened.
    if (ctx.ScreenPage == kComparisonPage) return;
    const model::ElementList* group = goal.GetChildren();
    if (!group || group->Count() < 2) return;
    // Element and group are set before FillRows, because AddPairRow checks members against them
    // and reads bounds and names from them.
    view.element = &goal;
    view.group = *group;

    ctx.mouse.MouseHide();
    ctx.SetScreenPage(kComparisonPage);
    ctx.mouse.MouseSetPage(kComparisonPage);

    // Rows and pairMap are reset together: a leftover map entry would make AddPairRow report the
    // pair as shown without drawing it.
    for (PairRow& row : view.rows)
        row = PairRow{};
    for (auto& line : view.pairMap)
        line.fill(0);
    view.selected = 0;
    // Draws all eight rows empty, since a small group fills only some: three members use three
    // rows, and the other five could still show the previous goal's pairs.
    for (int i = 1; i <= kPairRows; ++i)
        DrawEmptyPairRow(ctx, i);

    FillRows(ctx, view);
    DrawListAndTitle(ctx, view);
    ctx.mouse.MouseShow();
    ctx.gr.SetVisualPage(kComparisonPage);
}

void SelectListEntry(ui::Context& ctx, ComparisonView& view, int x, int y) {
    if (!view.element || x < kListLeft || x > kListHitRight || y < kListTop) return;
    // y 2..9 gives entry 1 and y 10..17 entry 2. The check against kListTop above is needed
    // because division truncates towards zero, which would turn y 1 into entry 1 as well.
    const int k = (y - kListTop) / kEntryHeight + 1;
    if (k > view.group.Count()) return;
    const int s = view.selected;
    if (s == 0) {
        view.selected = k;
        DrawListEntry(ctx, view, k, true);
        return;
    }
    if (s != k) {
        // pairMap is filled only for a < b, so the two entries are put in order before the lookup.
        const int a = std::min(k, s), b = std::max(k, s);
        if (view.pairMap[a][b] != 0)
            RemovePairRow(ctx, view, a, b);
        else
            AddPairRow(ctx, view, a, b);
    }
    // The selection ends whether a row was added, removed or refused. Only s needs repainting, as
    // k was never drawn selected.
    view.selected = 0;
    DrawListEntry(ctx, view, s, false);
}

void DrawComparisonScale(ui::Context& ctx) {
    ui::HiddenPointer hidden(ctx);
    OnComparisonPage page(ctx);
    gfx::Graphics& gr = ctx.gr;
    gr.SetColor(ui::kBlack);
    gr.SetLineStyle(gfx::kSolidLine, 0, gfx::kNormalWidth);
    gr.Line(111, 126, 525, 126);
    gr.Line(319, 137, 319, 325);
    gr.SetTextJustify(gfx::kCenterText, gfx::kCenterText);
    for (int k = 0; k <= 16; ++k) {
        const int x = 134 + 23 * k;
        // k 0 gives 9 at x 134, k 8 gives 1 at x 318 and k 16 gives 9 at x 502, matching the
        // positions RatioAt converts.
        const char mark[2] = {static_cast<char>('1' + std::abs(k - 8)), '\0'};
        gr.OutTextXY(x, 118, mark);
        gr.OutTextXY(x, 122, ".");
    }
}

}  // namespace views
