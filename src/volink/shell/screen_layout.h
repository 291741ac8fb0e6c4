#pragma once
// The top strip of both pages (command panel with its buttons, weights panel frame), the
// work area, the header texts and the hit test that turns a click into a command code.

#include <array>
#include <cstdint>
#include <string_view>

#include "volink/ui/context.h"

namespace shell {

struct Program;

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

// Command code of each cell, by page * 6 + row * 3 + column.
inline constexpr std::array<std::uint8_t, 12> ButtonMap = {4, 5, 6, 7, 8, 9, 1, 1, 1, 1, 1, 10};
std::uint8_t ButtonCode(int page, int row, int column);
// The two label lines of command code 4..10.
std::string_view ButtonLabel(int line, std::uint8_t code);

// Registers the linked driver; false (after writing "EGA/VGA: " and the library's text on
// standard output) when that fails.
bool RegisterDriver(ui::Context& ctx);
// Starts 640 x 350 with two pages, fills both work areas light blue. False after writing
// the library's message on standard output.
bool InitGraphics(ui::Context& ctx);
// The panels and buttons of page 1, then page 0; page 0 current afterwards.
void DrawPanels(ui::Context& ctx);
void DrawButtons(ui::Context& ctx);
void DrawButton(ui::Context& ctx, int column, int row);
// Label line 1 or 2 of the cell on that page in the current colour.
void DrawButtonLabel(ui::Context& ctx, int page, int line, int column, int row);
// The file name, the group-link text and the mode colours of the labels on both pages.
void DrawHeader(Program& program);
// Command code of a screen point on the current page.
std::uint8_t HitTest(const ui::Context& ctx, int x, int y);
// The work area of the active page filled light blue (and ADD ALT mode left).
void ClearWorkArea(Program& program);

}  // namespace shell
