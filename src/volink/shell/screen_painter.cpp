/*
 * Draws element boxes, their index texts and the link lines between them, placed from each
 * element's X and Y. Boxes and lines go to the page active at the call, while the index text picks
 * page 0 itself and then restores the active page. The line colour is the one setting kept between
 * calls: it applies to the links drawn after it is set.
 */
#include "volink/shell/screen_painter.h"

#include <string_view>

#include "volink/model/ahp_goal.h"

namespace shell {

namespace {

constexpr int kHalfWidth = 50;
constexpr int kHalfHeight = 8;
constexpr int kNameOffset = 18;  // left of the centre for the name, right for the index
constexpr int kLinkOffset = 51;  // just outside the box edges
constexpr int kNameColour = ui::kBlue;
constexpr int kAmbiguityColour = ui::kDarkGrey;
constexpr int kHierarchyPage = 0;
// Blanks the old index: one block per character the index can have.
constexpr std::string_view kBlankIndex = "\xDB\xDB\xDB\xDB";

int BoxColour(bool highlighted) {
    return highlighted ? ui::kLightRed : ui::kWhite;
}

void FillBox(gfx::Graphics& gr, const model::AhpAlternative& element, int colour) {
    gr.SetFillStyle(gfx::kSolidFill, colour);
    gr.Bar(element.X - kHalfWidth, element.Y - kHalfHeight, element.X + kHalfWidth,
           element.Y + kHalfHeight);
}

}  // namespace

// The fill covers the index as well, so the ambiguity text has to be drawn again after this.
void ScreenPainter::DrawBox(const model::AhpAlternative& element, bool highlighted) {
    ui::HiddenPointer hidden(ctx_);
    gfx::Graphics& gr = ctx_.gr;
    FillBox(gr, element, BoxColour(highlighted));
    gr.SetTextJustify(gfx::kCenterText, gfx::kCenterText);
    gr.SetColor(kNameColour);
    gr.OutTextXY(element.X - kNameOffset, element.Y, element.Name());
}

void ScreenPainter::EraseBox(const model::AhpAlternative& element) {
    ui::HiddenPointer hidden(ctx_);
    FillBox(ctx_.gr, element, ui::kLightBlue);
}

void ScreenPainter::DrawAmbiguityText(const model::AhpGoal& goal, std::string_view text,
                                      bool highlighted) {
    ui::HiddenPointer hidden(ctx_);
    gfx::Graphics& gr = ctx_.gr;
    gr.SetActivePage(kHierarchyPage);
    gr.SetTextJustify(gfx::kLeftText, gfx::kCenterText);
    gr.SetColor(BoxColour(highlighted));
    // Text output leaves the background as it was, so blocks in the box's colour cover the old
    // digits first; `highlighted` must match the box or a patch shows.
    gr.OutTextXY(goal.X + kNameOffset, goal.Y, kBlankIndex);
    gr.SetColor(kAmbiguityColour);
    gr.OutTextXY(goal.X + kNameOffset, goal.Y, text);
    ctx_.RestoreActivePage();
}

void ScreenPainter::SetLineColour(int colour) {
    // Keeps the low four bits, so 17 becomes 1.
    lineColour_ = colour & 15;
}

void ScreenPainter::DrawLinkLine(const model::AhpAlternative& upper,
                                 const model::AhpAlternative& lower) {
    ui::HiddenPointer hidden(ctx_);
    gfx::Graphics& gr = ctx_.gr;
    // DrawPanels leaves thick lines set, so the style is chosen anew here.
    gr.SetLineStyle(gfx::kSolidLine, 0, gfx::kNormalWidth);
    gr.SetColor(lineColour_);
    // From X 100 to X 300 the line runs from 151 to 249, clear of boxes ending at 150 and starting
    // at 250.
    gr.Line(upper.X + kLinkOffset, upper.Y, lower.X - kLinkOffset, lower.Y);
}

}  // namespace shell
