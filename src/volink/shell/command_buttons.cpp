// The button grid of the command panel: its codes, labels, drawing and hit test.

#include <array>
#include <string_view>

#include "volink/shell/screen_layout.h"

namespace shell {
namespace {

constexpr int kColumns = 3;
constexpr int kRows = 2;
constexpr int kCellsPerPage = kColumns * kRows;

// Drawn cell of column c, row r: x 6 + 72c .. 72 + 72c, y 21 + 43r .. 43 + 43r.
constexpr int kGridLeft = 6;
constexpr int kGridTop = 21;
constexpr int kColumnPitch = 72;
constexpr int kRowPitch = 43;
constexpr int kCellWidth = 66;
constexpr int kCellHeight = 22;
// Right and bottom edges of the last cell: 6 + 2 * 72 + 66 = 216 and 21 + 43 + 22 = 86. They must
// follow a change of pitch, size or count, or HitTest cuts cells off or steps past the last one.
constexpr int kGridRight = 216;
constexpr int kGridBottom = 86;

// Label centres relative to the cell's pitch origin.
constexpr int kLabelX = 39;
constexpr int kLabelY[] = {26, 36};

// ButtonLabel uses a code's distance from kCodeLoad as the index into both label arrays, so the
// arrays follow the order of the codes and kCodeDone may lie at most 6 above kCodeLoad.
constexpr std::uint8_t kFirstButtonCode = kCodeLoad;
constexpr std::array<std::string_view, 7> kFirstLines = {"LOAD",   "SAVE", "NEW", "ADD ALT",
                                                         "REMOVE", "EXIT", "DONE"};
constexpr std::array<std::string_view, 7> kSecondLines = {"Group", "Pause",  "End",  "LogInfo",
                                                          "Timer", "Update", "Group"};

}  // namespace

std::uint8_t ButtonCode(int page, int row, int column) {
    if (page < 0 || page > 1 || row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return kCodePanel;
    // Page 1, row 1, column 2 gives 6 + 3 + 2 = 11, so the map needs twelve entries.
    return ButtonMap[page * kCellsPerPage + row * kColumns + column];
}

std::string_view ButtonLabel(int line, std::uint8_t code) {
    if (code < kFirstButtonCode || code > kCodeDone) return {};
    const std::size_t index = code - kFirstButtonCode;
    if (line == 1) return kFirstLines[index];
    if (line == 2) return kSecondLines[index];
    return {};
}

void DrawButtons(ui::Context& ctx) {
    // DrawButton fills its bar with the current fill style and sets none itself, so black must be
    // chosen before the loop.
    ctx.gr.SetFillStyle(gfx::kSolidFill, ui::kBlack);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (ButtonCode(ctx.ScreenPage, row, column) >= kFirstButtonCode)
                DrawButton(ctx, column, row);
}

void DrawButton(ui::Context& ctx, int column, int row) {
    ui::HiddenPointer hidden(ctx);
    ctx.gr.SetColor(ui::kWhite);
    const int left = kGridLeft + kColumnPitch * column;
    const int top = kGridTop + kRowPitch * row;
    ctx.gr.Bar(left, top, left + kCellWidth, top + kCellHeight);
    DrawButtonLabel(ctx, ctx.ScreenPage, 1, column, row);
    DrawButtonLabel(ctx, ctx.ScreenPage, 2, column, row);
}

// Writes in the colour the caller has set: white from DrawButton, red for ADD ALT mode. The active
// page is switched for the text and restored after it.
void DrawButtonLabel(ui::Context& ctx, int page, int line, int column, int row) {
    const std::string_view label = ButtonLabel(line, ButtonCode(page, row, column));
    if (label.empty()) return;
    ctx.gr.SetActivePage(page);
    ctx.gr.SetTextJustify(gfx::kCenterText, gfx::kCenterText);
    ctx.gr.OutTextXY(kLabelX + kColumnPitch * column, kLabelY[line - 1] + kRowPitch * row, label);
    ctx.RestoreActivePage();
}

std::uint8_t HitTest(const ui::Context& ctx, int x, int y) {
    if (y > 108) return kCodeWork;
    if (x > 222) return kCodeWeights;
    if (x < kGridLeft || y < kGridTop || x > kGridRight || y > kGridBottom) return kCodePanel;
    // The cells are counted from one pixel left of and above their drawn edges, so columns
    // 1 and 2 and row 1 react one pixel narrower than they look.
    int top = kGridTop;
    int row = 0;
    while (top + kRowPitch < y) {
        top += kRowPitch;
        ++row;
    }
    if (top + kCellHeight < y) return kCodePanel;
    int left = kGridLeft;
    int column = 0;
    // At x = 78, the drawn left edge of column 1, 6 + 72 < 78 fails, column stays 0 and the check
    // 6 + 66 < 78 gives kCodePanel; x = 79 is the first hit.
    while (left + kColumnPitch < x) {
        left += kColumnPitch;
        ++column;
    }
    if (left + kCellWidth < x) return kCodePanel;
    return ButtonCode(ctx.ScreenPage, row, column);
}

}  // namespace shell
