// The header texts of both pages and the label colours that follow the mode and the timer.

#include <string>
#include <string_view>

#include "volink/shell/group_link.h"
#include "volink/shell/hierarchy_page.h"
#include "volink/shell/screen_layout.h"
#include "volink/views/comparison_view.h"

namespace shell {
namespace {

constexpr int kNameX = 6;
constexpr int kNameY = 95;
constexpr int kPauseMarkX = 183;
constexpr int kPauseMarkY = 97;

// The erasing blocks cover the longest name there can be, so a short name never leaves the
// tail of a longer one.
void EraseName(ui::Context& ctx) {
    const std::string blocks(kMaxFileNameLength, ui::kFullBlock);
    ctx.gr.SetTextJustify(gfx::kLeftText, gfx::kTopText);
    ctx.gr.SetColor(ui::kLightBlue);
    ctx.gr.OutTextXY(kNameX, kNameY, blocks);
}

// Erases the old name, then writes the new one in `colour`.
void WriteFileName(ui::Context& ctx, std::string_view name, int colour) {
    EraseName(ctx);
    ctx.gr.SetColor(colour);
    ctx.gr.OutTextXY(kNameX, kNameY, name.substr(0, kMaxFileNameLength));
}

// Label `line` of the cell in `colour`.
void ColourLabel(ui::Context& ctx, int page, int line, int column, int row, int colour) {
    ctx.gr.SetColor(colour);
    DrawButtonLabel(ctx, page, line, column, row);
}

}  // namespace

void DrawHeader(ui::Context& ctx, bool groupMode, int rate, std::string_view fileName,
                bool nameOnPage1) {
    ui::HiddenPointer hidden(ctx);
    const int active = groupMode ? ui::kWhite : ui::kLightGrey;
    const int inactive = groupMode ? ui::kLightGrey : ui::kWhite;
    const bool paused = rate == 0;

    ctx.gr.SetActivePage(0);
    ctx.gr.SetTextJustify(gfx::kLeftText, gfx::kTopText);
    ctx.gr.SetColor(ui::kWhite);
    ctx.gr.OutTextXY(6, 5, "TAVIN");
    // Drawn in the panel's colour outside group-link mode, which hides it.
    ctx.gr.SetColor(groupMode ? ui::kWhite : ui::kLightBlue);
    ctx.gr.OutTextXY(55, 5, "       VORAN 3+ link");
    WriteFileName(ctx, fileName, ui::kWhite);

    ColourLabel(ctx, 0, 1, 2, 1, inactive);                        // EXIT
    ColourLabel(ctx, 0, 2, 2, 1, active);                          // Update
    ColourLabel(ctx, 0, 1, 2, 0, inactive);                        // NEW
    ColourLabel(ctx, 0, 2, 2, 0, active);                          // End
    ColourLabel(ctx, 1, 2, 2, 1, active);                          // Group on DONE
    ColourLabel(ctx, 0, 2, 1, 0, paused ? ui::kRed : ui::kWhite);  // Pause

    ctx.gr.SetActivePage(1);
    if (nameOnPage1) WriteFileName(ctx, fileName, ui::kBlack);
    ctx.gr.SetTextJustify(gfx::kCenterText, gfx::kCenterText);
    ctx.gr.SetColor(paused ? ui::kRed : ui::kLightBlue);
    ctx.gr.OutTextXY(kPauseMarkX, kPauseMarkY, "Pause");

    ctx.RestoreActivePage();
}

void DrawHeader(ui::Context& ctx, const GroupLink& groupLink, std::string_view fileName,
                const views::ComparisonView& comparison) {
    const bool listOnNameRow =
        comparison.element && comparison.group.Count() >= views::kFirstEntryOnNameRow;
    DrawHeader(ctx, groupLink.GroupMode, groupLink.UpdateRate, fileName, !listOnNameRow);
}

void EraseFileName(ui::Context& ctx, int page) {
    ui::HiddenPointer hidden(ctx);
    ctx.gr.SetActivePage(page);
    EraseName(ctx);
    ctx.RestoreActivePage();
}

}  // namespace shell
