/*
 * Draws modal boxes and a list frame directly on the screen, keeping the pixels they cover in
 * buffers sized once by the constructor. MessageBox and TextBox both start with DrawBox, which
 * saves the area and sets the drawing state, then block in AwaitKeyOrButton and write the pixels
 * back themselves. The two share one buffer, so they cannot be nested. The list window is split
 * over two calls: OpenListWindow fills its own buffer and CloseListWindow writes it back, so each
 * close needs an open before it.
 */
#include "volink/ui/dialogs.h"

#include <algorithm>

namespace ui {
namespace {

// The rectangle a message or input box saves, and the box drawn inside it.
constexpr int kSaveX1 = 80, kSaveY1 = 99, kSaveX2 = 560, kSaveY2 = 147;
// Two pixels inside the saved rectangle on each side, so the outline lies within what PutImage
// writes back.
constexpr int kBoxX1 = 82, kBoxY1 = 101, kBoxX2 = 558, kBoxY2 = 145;
constexpr int kTextX = 96;

// The list window's saved rectangle.
constexpr int kListX2 = 343, kListY2 = 350;
// The command line box's saved rectangle.
constexpr int kFieldX1 = 192, kFieldY1 = 149, kFieldX2 = 630, kFieldY2 = 340;

constexpr std::size_t kMaxMessage = 160;
constexpr std::size_t kMaxHint = 80;
// Cells are 8 pixels wide from x 96: 57 of them end at x 551, while a 58th would end at 559, past
// the box edge at 558.
constexpr std::size_t kMaxLine = 57;
constexpr std::size_t kMaxPrompt = 80;

std::string_view Cut(std::string_view text, std::size_t n) {
    return text.substr(0, n);
}

}  // namespace

Dialogs::Dialogs(Context& ctx)
    : ctx_(ctx),
      dialogBuffer_(ctx.gr.ImageSize(kSaveX1, kSaveY1, kSaveX2, kSaveY2)),
      listBuffer_(ctx.gr.ImageSize(0, 0, kListX2, kListY2)),
      fieldBuffer_(ctx.gr.ImageSize(kFieldX1, kFieldY1, kFieldX2, kFieldY2)) {}

void Dialogs::DrawBox() {
    gfx::Graphics& gr = ctx_.gr;
    gr.GetImage(kSaveX1, kSaveY1, kSaveX2, kSaveY2, dialogBuffer_);
    gr.SetFillStyle(gfx::kSolidFill, kWhite);
    gr.SetLineStyle(gfx::kSolidLine, 0, gfx::kNormalWidth);
    gr.SetColor(kBlack);
    gr.Bar3D(kBoxX1, kBoxY1, kBoxX2, kBoxY2, 0, false);
    gr.SetTextJustify(gfx::kLeftText, gfx::kBottomText);
}

int Dialogs::MessageBox(std::string_view text, std::string_view hint) {
    // Cut before the search, so an '@' beyond the first 160 characters does not split the message.
    text = Cut(text, kMaxMessage);
    hint = Cut(hint, kMaxHint);
    const std::size_t at = text.find('@');
    std::string_view first = text.substr(0, at);
    std::string_view second;
    const bool twoLines = at != std::string_view::npos;
    if (twoLines) {
        second = text.substr(at + 1);
        // A second '@' ends the line: "A@B@C" shows A and B. Without one, find returns npos and
        // the whole rest stays.
        second = second.substr(0, second.find('@'));
    }
    first = Cut(first, kMaxLine);
    second = Cut(second, kMaxLine);
    hint = Cut(hint, kMaxLine);

    gfx::Graphics& gr = ctx_.gr;
    // Hidden before DrawBox saves the pixels, so that the pointer's image is not saved and written
    // back with them.
    ctx_.mouse.MouseHide();
    DrawBox();
    gr.SetColor(kRed);
    if (twoLines) {
        gr.OutTextXY(kTextX, 114, first);
        gr.OutTextXY(kTextX, 124, second);
    } else {
        gr.OutTextXY(kTextX, 119, first);
    }
    gr.SetColor(kDarkGrey);
    gr.OutTextXY(kTextX, twoLines ? 142 : 137, hint);

    const int key = AwaitKeyOrButton(ctx_);  // an extended key's second byte is dropped

    gr.PutImage(kSaveX1, kSaveY1, dialogBuffer_, gfx::kCopyPut);
    ctx_.mouse.MouseShow();
    return key;
}

std::string Dialogs::TextBox(std::string_view prompt, int maxLength) {
    prompt = Cut(prompt, kMaxPrompt);
    maxLength = std::max(maxLength, 0);
    gfx::Graphics& gr = ctx_.gr;
    ctx_.mouse.MouseHide();
    DrawBox();
    gr.SetColor(kDarkGrey);
    gr.OutTextXY(kTextX, 119, prompt);
    gr.SetColor(kRed);

    constexpr int kBaseY = 137;
    auto cellX = [](int p) { return kTextX + 8 * p; };
    // Drawing in white erases the cursor. Both helpers leave the colour red, because typed
    // characters are drawn without setting one.
    auto cursor = [&](int p, int colour) {
        gr.SetColor(colour);
        gr.Line(cellX(p), kBaseY, cellX(p), kBaseY - 8);
        gr.SetColor(kRed);
    };
    auto blank = [&](int p) {
        gr.SetColor(kWhite);
        gr.OutTextXY(cellX(p), kBaseY, std::string_view(&kFullBlock, 1));
        gr.SetColor(kRed);
    };

    std::string text;
    // The 1-based cell the next character goes into; p - 1 characters count as typed, though text
    // may hold more until it is trimmed.
    int p = 1;
    int key = 0;
    do {
        cursor(p, kRed);
        key = AwaitKeyOrButton(ctx_);
        cursor(p, kWhite);
        if (key >= 32) {
            if (p <= maxLength) {
                const char c = static_cast<char>(key);
                // Backspace moves only p: after "abc" and one backspace, p is 3 and text still has
                // three characters. Typing x trims it to "ab" and gives "abx".
                text.resize(p - 1);
                text.push_back(c);
                gr.OutTextXY(cellX(p), kBaseY, std::string_view(&c, 1));
                ++p;
            }
        } else if (key == kKeyBackspace) {
            if (p > 1) {
                --p;
                blank(p);
            }
        } else if (key == kKeyEsc) {
            for (int i = 1; i <= maxLength; ++i)
                blank(i);
            // Makes the final resize return an empty string.
            p = 1;
        }
    } while (key != kKeyEsc && key != kKeyEnter);

    gr.PutImage(kSaveX1, kSaveY1, dialogBuffer_, gfx::kCopyPut);
    ctx_.mouse.MouseShow();
    text.resize(p - 1);
    return text;
}

void Dialogs::OpenListWindow() {
    gfx::Graphics& gr = ctx_.gr;
    ctx_.mouse.MouseHide();
    gr.GetImage(0, 0, kListX2, kListY2, listBuffer_);
    gr.SetLineStyle(gfx::kSolidLine, 0, gfx::kThickWidth);
    gr.SetFillStyle(gfx::kSolidFill, kLightGrey);
    gr.SetColor(kRed);
    gr.Bar3D(2, 2, 341, 348, 0, false);
    gr.Line(2, 20, 341, 20);
    gr.SetColor(kBlack);
    gr.SetTextJustify(gfx::kLeftText, gfx::kBottomText);
    ctx_.mouse.MouseShow();
}

void Dialogs::CloseListWindow() {
    ctx_.mouse.MouseHide();
    ctx_.gr.PutImage(0, 0, listBuffer_, gfx::kCopyPut);
    ctx_.mouse.MouseShow();
}

void Dialogs::DrawListRule(int kind, int colour) {
    gfx::Graphics& gr = ctx_.gr;
    gr.SetLineStyle(gfx::kSolidLine, 0, gfx::kThickWidth);
    gr.SetColor(colour);
    if (kind == 3) {
        gr.Line(4, 348, 339, 348);
    } else if (kind == 4) {
        gr.Line(114, 2, 114, 348);
        gr.Line(226, 2, 226, 348);
    }
    gr.SetColor(kBlack);
}

void Dialogs::ClearListWindow(int part) {
    gfx::Graphics& gr = ctx_.gr;
    gr.SetLineStyle(gfx::kSolidLine, 0, gfx::kNormalWidth);
    gr.SetFillStyle(gfx::kSolidFill, kLightGrey);
    gr.SetColor(kLightGrey);
    if (part == 0 || part == 1) gr.Bar(2, 2, 341, 20);
    // Stays two pixels inside the frame lines, so it wipes the column rules between y 22 and 346
    // but not the bottom rule at 348.
    if (part == 0 || part == 2) gr.Bar(4, 22, 339, 346);
    gr.SetColor(kBlack);
}

}  // namespace ui
