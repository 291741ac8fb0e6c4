#pragma once
// The top strip of both pages (command panel with its buttons, weights panel frame), the
// work area, the header texts and the hit test that turns a click into a command code.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "volink/ui/context.h"

namespace views {
struct ComparisonView;
}

namespace shell {

struct GroupLink;
struct HierarchyPage;

// Command codes of the hit test.
inline constexpr std::uint8_t kCodePanel = 1;    // top-left panel outside a button
inline constexpr std::uint8_t kCodeWeights = 2;  // weights panel
inline constexpr std::uint8_t kCodeWork = 3;     // work area
inline constexpr std::uint8_t kCodeLoad = 4;
inline constexpr std::uint8_t kCodeSave = 5;
inline constexpr std::uint8_t kCodeNew = 6;
inline constexpr std::uint8_t kCodeAddAlt = 7;
inline constexpr std::uint8_t kCodeRemove = 8;
inline constexpr std::uint8_t kCodeExit = 9;
inline constexpr std::uint8_t kCodeDone = 10;

// The work area below the strip, the same on both pages.
inline constexpr int kWorkAreaLeft = 0;
inline constexpr int kWorkAreaTop = 110;
inline constexpr int kWorkAreaRight = 640;
inline constexpr int kWorkAreaBottom = 350;

// Command code of each cell, by page * 6 + row * 3 + column.
inline constexpr std::array<std::uint8_t, 12> ButtonMap = {4, 5, 6, 7, 8, 9, 1, 1, 1, 1, 1, 10};
// ButtonMap of page 0..1, row 0..1, column 0..2; kCodePanel for any other cell.
std::uint8_t ButtonCode(int page, int row, int column);
// Label line 1 (left button) or 2 (right button) of command code 4..10; empty otherwise.
std::string_view ButtonLabel(int line, std::uint8_t code);

// Registers the linked driver. When that fails, writes "EGA/VGA: " and the library's text
// with a line end on `out` and answers false (the caller ends the run with exit code 1).
bool RegisterDriver(ui::Context& ctx, std::ostream& out);
bool RegisterDriver(ui::Context& ctx);  // messages on standard output
// Starts 640 x 350 with two pages, fills the work area of page 0 then page 1 light blue
// and leaves page 0 the current page. False after writing the reason with a line end on
// `out` ("EGA or VGA expected", or "Graphics error: " and the library's text).
bool InitGraphics(ui::Context& ctx, std::ostream& out);
bool InitGraphics(ui::Context& ctx);  // messages on standard output
// The panels and buttons of page 1, then page 0; page 0 current afterwards, solid thick
// lines and colour 15 left set.
void DrawPanels(ui::Context& ctx);
// Every button of the current page in solid black with its labels in white.
void DrawButtons(ui::Context& ctx);
// One button of the current page in the current fill, both labels in white; pointer
// hidden meanwhile.
void DrawButton(ui::Context& ctx, int column, int row);
// Label line 1 or 2 of the cell on that page in the current colour, centred on its place;
// the current page is active again afterwards. Nothing for a cell that is no button.
void DrawButtonLabel(ui::Context& ctx, int page, int line, int column, int row);
// The header of both pages: "TAVIN", the group-link text (visible only in group-link
// mode), the file name (erased first), the labels coloured by mode and by the paused
// timer (rate 0), and the "Pause" mark of page 1. The current page is active again
// afterwards; pointer hidden meanwhile. The name is cut to kMaxFileNameLength characters.
// Without nameOnPage1 page 1's file name row is left alone.
void DrawHeader(ui::Context& ctx, bool groupMode, int rate, std::string_view fileName,
                bool nameOnPage1 = true);
// The same from group-link mode and the file name; page 1's file name only while no open
// comparison page lists members on its row.
void DrawHeader(ui::Context& ctx, const GroupLink& groupLink, std::string_view fileName,
                const views::ComparisonView& comparison);
// The file name erased from the page (before a member list that needs its row is drawn).
void EraseFileName(ui::Context& ctx, int page);
// Command code of a screen point on the current page (ctx.ScreenPage).
std::uint8_t HitTest(const ui::Context& ctx, int x, int y);
// The work area of the active page filled solid light blue; the fill stays set so.
void FillWorkArea(ui::Context& ctx);
// FillWorkArea with the pointer hidden, and ADD ALT mode left.
void ClearWorkArea(HierarchyPage& page);

}  // namespace shell
