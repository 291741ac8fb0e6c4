// The title screen of normal mode and the help lines of the command line box.

#include "volink/shell/title_screen.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace shell {
namespace {

constexpr int kCentreX = 320;

constexpr std::size_t kCreditWidth = 43;
// A block of left-aligned lines, each padded to the same width so that the block as a
// whole is centred.
constexpr std::array<std::string_view, 6> kCredits = {
    "volink - the interval analysis program",     "Interval AHP analysis on Linux",
    "Ratio bounds, weight intervals, group link", "Free software under the MIT licence",
    "Home, sources and documentation:",           "see README.md in the source tree",
};
// TitleScreen resizes each line to kCreditWidth, which would silently cut a longer one, so such a
// line stops the build instead.
static_assert([] {
    for (std::string_view line : kCredits)
        if (line.size() > kCreditWidth) return false;
    return true;
}());

// Both help tables have seven entries, which puts their ENTER/ESC line on the same row: 270 + 6 *
// 10 = 330.
constexpr std::array<std::string_view, 7> kFileHelp = {
    "Current file    : TAB",
    "List TAVIN files: Empty command line + Right Button",
    "View TAVIN file : File name on command line + RB",
    "",
    "",
    "",
    "Press ENTER to accept choice or ESC to exit.",
};
constexpr std::array<std::string_view, 7> kGroupHelp = {
    "Normal mode     : -",
    "Extented mode   : -E",
    "Group directory : SHIFT+TAB,   Current group : TAB",
    "Define group    : Group name on command line + TAB ",
    "List group files: Empty command line + Right Button",
    "",
    "Press ENTER to accept choice or ESC to exit.",
};

}  // namespace

void TitleScreen(ui::Context& ctx) {
    // When the pointer shows again it stands between the version at 225 and the first credit at
    // 275, clear of the text.
    ctx.mouse.MouseSetPos(kCentreX, 245);
    ui::HiddenPointer hidden(ctx);
    gfx::Graphics& gr = ctx.gr;
    gr.SetColor(ui::kWhite);
    gr.SetTextJustify(gfx::kCenterText, gfx::kCenterText);
    gr.SetTextStyle(gfx::kTitleFont, gfx::kHorizDir, 3);
    gr.OutTextXY(kCentreX, 145, "VORAN 3+ Group Link");
    gr.OutTextXY(kCentreX, 165, "for");
    gr.OutTextXY(kCentreX, 185, "TAVIN - Interval AHP Analysis");
    // Back to the default font before the credits, whose padding only lines up when every
    // character has the same width.
    gr.SetTextStyle(gfx::kDefaultFont, gfx::kHorizDir, 1);
    gr.OutTextXY(kCentreX, 225, "v 2.0");
    // Six lines, 10 pixels apart, end at 325, inside the work area.
    int y = 275;
    for (std::string_view line : kCredits) {
        std::string padded(line);
        // At 8 pixels a character, 43 characters are 344 wide, so centring on 320 starts each line
        // at 148. A line of 30 characters gets 13 blanks.
        padded.resize(kCreditWidth, ' ');
        gr.OutTextXY(kCentreX, y, padded);
        y += 10;
    }
}

void DrawHelpLines(ui::Context& ctx, int mode) {
    const std::array<std::string_view, 7>* lines = nullptr;
    if (mode == 0) lines = &kFileHelp;
    if (mode == 1) lines = &kGroupHelp;
    // Leaves before the pointer is hidden or any library setting is changed.
    if (lines == nullptr) return;
    ui::HiddenPointer hidden(ctx);
    // With bottom justification y marks the foot of a line, so the first one stands above 270.
    ctx.gr.SetTextJustify(gfx::kLeftText, gfx::kBottomText);
    ctx.gr.SetColor(ui::kWhite);
    int y = 270;
    for (std::string_view line : *lines) {
        ctx.gr.OutTextXY(200, y, line);
        y += 10;
    }
    ctx.gr.SetColor(ui::kBlack);
}

}  // namespace shell
