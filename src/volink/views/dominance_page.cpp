/*
 * Paints a matrix of pairwise dominance marks, the decision rules' picks and a legend, and keeps
 * them up until a key, a click or a stop request. ShowDominancePage saves the pixels of the work
 * area, has DrawDominancePage paint over them, polls for input and puts the pixels back. One
 * layout, made from the number of alternatives and the longest name, gives CellAt and RuleLineTop
 * their positions. Widths assume 8-pixel characters, so the text style must be set before the
 * helpers draw.
 */
#include "volink/views/dominance_page.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "volink/model/dominance_lines.h"
#include "volink/ui/dialogs.h"

namespace views {
namespace {

constexpr int kLeft = 8;
constexpr int kRight = 632;  // nothing is drawn right of this
constexpr int kTitleTop = 116;
constexpr int kHeaderTop = 130;
constexpr int kMatrixTop = 141;
constexpr int kRowStep = 11;
constexpr int kCellHeight = 10;
constexpr int kRuleGap = 6;  // between the matrix and the rule lines
constexpr int kRuleStep = 10;
constexpr int kLegendTop = 341;
constexpr int kCell = 8;  // pixels of a character cell

constexpr int kMaxNameChars = 12;
constexpr int kMinCellWidth = 24;
constexpr int kMaxCellWidth = 80;

// Inclusive edges. Clearing, saving and restoring share them, so anything drawn outside would stay
// on the screen after the page closes.
constexpr int kWorkTop = 110;
constexpr int kWorkBottom = 349;
constexpr int kWorkRight = 639;

struct MarkStyle {
    int fill;
    int glyphColour;
    char glyph;
};

MarkStyle StyleOf(CellMark mark) {
    switch (mark) {
        case CellMark::kDominates:
            return {ui::kGreen, ui::kWhite, '>'};
        case CellMark::kDominated:
            return {ui::kRed, ui::kWhite, '<'};
        case CellMark::kNeither:
            break;
    }
    return {ui::kWhite, ui::kBlue, '\xF7'};  // two waves: about the same
}

int TextWidth(std::string_view text) {
    return static_cast<int>(text.size()) * kCell;
}

void Text(gfx::Graphics& gr, int x, int y, int colour, std::string_view text) {
    gr.SetColor(colour);
    gr.OutTextXY(x, y, text);
}

// A cell in its mark's colours, the glyph centred.
void DrawCell(gfx::Graphics& gr, const CellBox& box, CellMark mark) {
    const MarkStyle style = StyleOf(mark);
    gr.SetFillStyle(gfx::kSolidFill, style.fill);
    gr.Bar(box.x1, box.y1, box.x2, box.y2);
    const int width = box.x2 - box.x1 + 1;
    Text(gr, box.x1 + (width - kCell) / 2, box.y1 + 1, style.glyphColour,
         std::string_view(&style.glyph, 1));
}

// A negative count is raised to 0 first; cast to size_t it would become huge and keep the whole
// name.
std::string Cut(std::string_view name, int chars) {
    return std::string(name.substr(0, static_cast<std::size_t>(std::max(chars, 0))));
}

void DrawLegend(gfx::Graphics& gr) {
    int x = kLeft;
    for (auto [mark, text] : {std::pair{CellMark::kDominates, "row dominates column"},
                              std::pair{CellMark::kDominated, "row is dominated"},
                              std::pair{CellMark::kNeither, "neither"}}) {
        DrawCell(gr, {x, kLegendTop - 1, x + 13, kLegendTop + 8}, mark);
        Text(gr, x + 20, kLegendTop, ui::kWhite, text);
        x += 20 + TextWidth(text) + 24;
    }
}

// The positions in d index the model's alternatives, so d must come from this model as it is now.
// The longest name is measured first because the layout depends on it.
void DrawMatrix(gfx::Graphics& gr, const model::AhpHierarchy& model, const model::Dominance& d) {
    const model::ElementList& alternatives = model.Alternatives();
    int longest = 0;
    for (int a = 0; a < d.alternatives; ++a)
        longest = std::max(longest, static_cast<int>(alternatives[a]->Name().size()));
    const DominanceLayout layout = LayoutDominance(d.alternatives, longest);
    for (int a = 0; a < d.alternatives; ++a) {
        const std::string name = model::LineName(alternatives[a]->Name());
        const CellBox column = CellAt(layout, 0, a);
        const std::string head = Cut(name, layout.columnChars);
        const int width = column.x2 - column.x1 + 1;
        // The cut name always fits: with a cellWidth of 64, its 7 characters take 56 of the cell's
        // 61 pixels and start 2 in.
        Text(gr, column.x1 + (width - TextWidth(head)) / 2, kHeaderTop, ui::kWhite, head);
        Text(gr, kLeft, CellAt(layout, a, 0).y1 + 1, ui::kWhite, Cut(name, layout.nameChars));
    }
    for (int i = 0; i < d.alternatives; ++i) {
        for (int j = 0; j < d.alternatives; ++j) {
            const CellBox box = CellAt(layout, i, j);
            if (i == j) {
                gr.SetFillStyle(gfx::kSolidFill, ui::kDarkGrey);
                gr.Bar(box.x1, box.y1, box.x2, box.y2);
            } else {
                DrawCell(gr, box, MarkOf(d.ranges[i][j]));
            }
        }
    }
    for (int rule = 0; rule < engine::kDecisionRuleCount; ++rule) {
        const int y = RuleLineTop(layout, rule);
        Text(gr, kLeft, y, ui::kWhite,
             model::DecisionRuleName(static_cast<engine::DecisionRule>(rule)));
        std::vector<std::string> names;
        for (int a : d.rules[rule])
            names.push_back(model::LineName(alternatives[a]->Name()));
        Text(gr, kRuleNamesX, y, ui::kBlack, RuleNames(names));
    }
    DrawLegend(gr);
}

}  // namespace

// Both comparisons are strict, so a bound exactly at the tolerance decides nothing. A range from
// -0.1 to 0.3 fails both tests and gives kNeither.
CellMark MarkOf(const engine::DifferenceRange& range) {
    if (range.low > engine::kDominanceTolerance) return CellMark::kDominates;
    if (range.high < -engine::kDominanceTolerance) return CellMark::kDominated;
    return CellMark::kNeither;
}

// Row names get the space they need plus one blank, and the columns share the rest. With 8
// alternatives and a longest name of 12, cellsLeft is 8 + 13 * 8 = 112, room is 520 / 8 = 65,
// cellWidth rounds down to 64 and columnChars is 7.
DominanceLayout LayoutDominance(int alternatives, int nameLength) {
    DominanceLayout l;
    l.alternatives = std::clamp(alternatives, 0, engine::kMaxGroup);
    l.nameChars = std::clamp(nameLength, 4, kMaxNameChars);
    l.cellsLeft = kLeft + (l.nameChars + 1) * kCell;
    const int room = (kRight - l.cellsLeft) / std::max(l.alternatives, 1);
    l.cellWidth = std::clamp(room / kCell * kCell, kMinCellWidth, kMaxCellWidth);
    l.columnChars = l.cellWidth / kCell - 1;
    return l;
}

CellBox CellAt(const DominanceLayout& layout, int i, int j) {
    const int x = layout.cellsLeft + j * layout.cellWidth;
    const int y = kMatrixTop + i * kRowStep;
    // Leaves 3 pixels free before the next column and one row before the next line. With cellsLeft
    // 112 and cellWidth 64, row 2, column 1 covers x 176 to 236, y 163 to 172.
    return {x, y, x + layout.cellWidth - 4, y + kCellHeight - 1};
}

int RuleLineTop(const DominanceLayout& layout, int rule) {
    return kMatrixTop + layout.alternatives * kRowStep + kRuleGap + rule * kRuleStep;
}

// The room is (632 - 136) / 8 = 62 characters. Six names of 12 need 82 with two blanks between
// them; with one blank they fit when cut to 9, as 6 * 9 + 5 = 59.
std::string RuleNames(const std::vector<std::string>& names) {
    const std::size_t room = static_cast<std::size_t>((kRight - kRuleNamesX) / kCell);
    auto join = [&](std::size_t cut, std::string_view gap) {
        std::string text;
        for (const std::string& name : names) {
            if (!text.empty()) text += gap;
            text += name.substr(0, cut);
        }
        return text;
    };
    std::string full = join(std::string::npos, "  ");
    if (full.size() <= room) return full;
    std::size_t cut = 0;
    for (const std::string& name : names)
        cut = std::max(cut, name.size());
    // Going down from the longest length keeps shorter names whole as long as possible. If even
    // one character each is too long, the last substr drops the names at the end.
    while (cut > 1 && join(cut, " ").size() > room)
        --cut;
    return join(cut, " ").substr(0, room);
}

void DrawDominancePage(ui::Context& ctx, const model::AhpHierarchy& model) {
    gfx::Graphics& gr = ctx.gr;
    ui::HiddenPointer hidden(ctx);
    gr.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
    gr.Bar(0, kWorkTop, kWorkRight, kWorkBottom);
    // The positions below are for left and top justified text; the weights panel, for one, leaves
    // another justification set.
    gr.SetTextStyle(gfx::kDefaultFont, gfx::kHorizDir, 1);
    gr.SetTextJustify(gfx::kLeftText, gfx::kTopText);
    Text(gr, kRight - TextWidth(ui::kPressAnyKey), kTitleTop, ui::kWhite, ui::kPressAnyKey);
    const model::AhpGoal* top = model.TopGoal();
    const auto d = model::TopGoalDominance(model);
    if (!d) {
        Text(gr, kLeft, kTitleTop, ui::kWhite, "Dominance");
        Text(gr, kLeft, kMatrixTop, ui::kBlack,
             top ? "Fewer than two alternatives: nothing to compare."
                 : "No top goal: nothing to compare.");
        return;
    }
    Text(gr, kLeft, kTitleTop, ui::kWhite, "Dominance under " + model::LineName(top->Name()));
    DrawMatrix(gr, model, *d);
}

std::optional<ui::UserInput> ShowDominancePage(ui::Context& ctx, const model::AhpHierarchy& model,
                                               const std::function<bool()>& stop) {
    gfx::Graphics& gr = ctx.gr;
    std::vector<std::uint8_t> saved(gr.ImageSize(0, kWorkTop, kWorkRight, kWorkBottom));
    {
        // Hidden while the pixels are read, or the pointer's picture would be saved and come back
        // with the restore.
        ui::HiddenPointer hidden(ctx);
        gr.GetImage(0, kWorkTop, kWorkRight, kWorkBottom, saved);
    }
    DrawDominancePage(ctx, model);
    std::optional<ui::UserInput> closing;
    // A click is looked for before a key, and stop is asked only when neither came. Each way out
    // is a break, so control reaches the restore below.
    for (;;) {
        ui::UserInput in;
        in.button = ctx.mouse.MouseClicked(in.x, in.y);
        if (in.button == 0 && ctx.host.KeyPressed()) {
            in.key = ctx.host.ReadKey();
            // A key without a character gives kKeyNone and then its scan code; the second read is
            // made only when something is waiting.
            if (in.key == ui::kKeyNone && ctx.host.Keys().Waiting()) in.scan = ctx.host.ReadKey();
            closing = in;
            break;
        }
        if (in.button != 0) {
            closing = in;
            break;
        }
        if (stop && stop()) break;
    }
    ui::HiddenPointer hidden(ctx);
    gr.PutImage(0, kWorkTop, saved, gfx::kCopyPut);
    return closing;
}

}  // namespace views
