// The command line box of the file and group modes.

#include "volink/shell/command_line_box.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "volink/group/file_browser.h"
#include "volink/group/group_file.h"
#include "volink/group/path_text.h"
#include "volink/shell/title_screen.h"
#include "volink/ui/context.h"

namespace shell {

namespace {

constexpr int kLeft = 192, kTop = 149, kRight = 630, kBottom = 340;
constexpr int kTextX = 200;
constexpr int kLineChars = 53;
constexpr std::size_t kMaxCurrent = 80;

// What a mode lets the user type and what stands above the line. In prompt, '@' starts a new row,
// '|' draws the help lines and '$' is replaced by the current value; DrawPrompt prints other
// characters as they are. allowed is indexed by the byte value of a key.
struct PromptRecord {
    int maxLength;
    std::array<bool, 256> allowed;
    std::string_view prompt;
};

PromptRecord FilePrompt() {
    PromptRecord r{8, {}, "|Current File:@ $@@@New File name:"};
    for (int c = '0'; c <= '9'; ++c)
        r.allowed[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c)
        r.allowed[c] = true;
    for (int c = 'a'; c <= 'z'; ++c)
        r.allowed[c] = true;
    r.allowed['_'] = true;
    return r;
}

PromptRecord GroupPrompt() {
    PromptRecord r{
        70, {}, "|Current parameters and group name:@ $@@@Give parameter or group name:"};
    // Codes below 32 stay disallowed, so the loop in CommandLineBox can still treat them as
    // control keys.
    for (int c = 32; c <= 255; ++c)
        r.allowed[c] = true;
    return r;
}

// The typed line: positions 1..max length, drawn two lines of 53 under the prompt.
class TypedLine {
  public:
    TypedLine(gfx::Graphics& gr, int maxLength) : gr_(gr), maxLength_(maxLength) {}

    // p_ is the next position to write, from 1 to maxLength_ + 1, and only the p_ - 1 characters
    // before it count. Back and Clear move p_ but leave text_ longer, so the text is cut here.
    std::string Text() const { return text_.substr(0, static_cast<std::size_t>(p_ - 1)); }

    void Cursor(bool on) {
        // Thin, whatever a list window opened from the box left behind: a thick cursor
        // would wipe the last column of the character before it.
        gr_.SetLineStyle(gfx::kSolidLine, 0, gfx::kNormalWidth);
        gr_.SetColor(on ? ui::kBlack : ui::kGreen);
        const int x = X(p_), y = Y(p_);
        gr_.Line(x, y, x, y - 8);
        gr_.SetColor(ui::kBlack);
    }
    // Stores and writes one character when there is room.
    void Put(char c) {
        // A full line ignores further characters, so Type also cuts a longer text. Neither looks
        // at the allowed set, which is checked for pressed keys alone.
        if (p_ > maxLength_) return;
        // Drops what Back left behind: after "AB" and one Back, typing C cuts the text to "A" and
        // gives "AC".
        text_.resize(static_cast<std::size_t>(p_ - 1));
        text_ += c;
        gr_.SetColor(ui::kBlack);
        gr_.OutTextXY(X(p_), Y(p_), std::string_view(&c, 1));
        ++p_;
    }
    void Type(std::string_view text) {
        for (char c : text)
            Put(c);
    }
    void Back() {
        if (p_ <= 1) return;
        --p_;
        Blank(p_);
    }
    void Clear() {
        for (int i = 1; i <= maxLength_; ++i)
            Blank(i);
        p_ = 1;
    }

  private:
    // Position 1 is at x 208, y 233, position 52 at x 616, and position 53 starts the second line
    // at x 200, y 243.
    static int X(int p) { return kTextX + 8 * (p % kLineChars); }
    static int Y(int p) { return 233 + 10 * (p / kLineChars); }
    void Blank(int p) {
        gr_.SetColor(ui::kGreen);
        gr_.OutTextXY(X(p), Y(p), std::string_view(&ui::kFullBlock, 1));
        gr_.SetColor(ui::kBlack);
    }

    gfx::Graphics& gr_;
    int maxLength_;
    int p_ = 1;
    std::string text_;
};

void DrawPrompt(ui::Context& ctx, const PromptRecord& record, int mode, std::string_view current) {
    gfx::Graphics& gr = ctx.gr;
    int column = 0, row = 0;
    gr.SetColor(ui::kBlack);
    for (char c : record.prompt) {
        if (c == '@') {
            column = 0;
            ++row;
        } else if (c == '|') {
            DrawHelpLines(ctx, mode);
            gr.SetColor(ui::kBlack);
            gr.SetTextJustify(gfx::kLeftText, gfx::kBottomText);
        } else if (c == '$') {
            // Characters count from 1, as the typed line's positions do: the value starts
            // level with the typed text, and its 53rd character starts the second line.
            for (std::size_t i = 1; i <= current.size(); ++i) {
                // Up to 80 characters take the rows at y 193 and 203; the three '@' after '$' put
                // the next prompt text at y 223, clear of both.
                gr.OutTextXY(kTextX + 8 * static_cast<int>(i % kLineChars),
                             193 + 10 * static_cast<int>(i / kLineChars), current.substr(i - 1, 1));
            }
            column += static_cast<int>(current.size());
        } else {
            gr.OutTextXY(kTextX + 8 * column, 183 + 10 * row, std::string_view(&c, 1));
            ++column;
        }
    }
}

// The default value: the file part of the current value without its extension.
std::string DefaultValue(std::string_view current) {
    const std::string file = group::SplitFileArgument(current).file;
    return file.substr(0, file.find('.'));
}

}  // namespace

CommandLineResult CommandLineBox(ui::Dialogs& dialogs, const group::Directories& dirs, int mode,
                                 std::string_view current) {
    ui::Context& ctx = dialogs.Ctx();
    gfx::Graphics& gr = ctx.gr;
    const PromptRecord record = mode == kGroupMode ? GroupPrompt() : FilePrompt();
    current = current.substr(0, kMaxCurrent);

    ui::HiddenPointer hidden(ctx);
    std::vector<std::uint8_t>& saved = dialogs.FieldBuffer();
    // The buffer belongs to the dialogs and is enlarged when too small, not shrunk. The saved area
    // reaches two pixels past the drawn box on each side, so PutImage at the end removes the
    // outline as well.
    saved.resize(std::max(saved.size(), gr.ImageSize(kLeft, kTop, kRight, kBottom)));
    gr.GetImage(kLeft, kTop, kRight, kBottom, saved);
    gr.SetFillStyle(gfx::kSolidFill, ui::kGreen);
    gr.SetLineStyle(gfx::kSolidLine, 0, gfx::kNormalWidth);
    gr.SetColor(ui::kBlack);
    gr.Bar3D(194, 151, 628, 338, 0, false);
    gr.SetTextStyle(gfx::kDefaultFont, gfx::kHorizDir, 1);
    gr.SetTextJustify(gfx::kLeftText, gfx::kBottomText);
    gr.SetColor(ui::kBlue);
    gr.OutTextXY(kTextX, 163, mode == kGroupMode ? dirs.GroupDirectory : dirs.VolinkDirectory);
    DrawPrompt(ctx, record, mode, current);

    const std::string defaultValue = DefaultValue(current);
    TypedLine line(gr, record.maxLength);
    int key = ui::kKeyNone;
    do {
        // The cursor shows only during the wait, because the handling below moves p_ and a cursor
        // left on would stay at the old place.
        line.Cursor(true);
        const ui::UserInput in = ui::AwaitUserInput(ctx);
        line.Cursor(false);
        // The left button is ESC; the right one is the 0 that no scan code follows.
        key = in.button == 1 ? ui::kKeyEsc : in.button == 2 ? ui::kKeyNone : in.key;
        if (record.allowed[static_cast<unsigned char>(key)]) {
            line.Put(static_cast<char>(key));
        } else if (key == ui::kKeyNone && in.scan >= 0) {
            // In group mode Shift-Tab types the group directory; other keys that come with a scan
            // code are ignored.
            if (in.scan == ui::kScanShiftTab && mode == kGroupMode) line.Type(dirs.GroupDirectory);
        } else if (key == ui::kKeyNone) {
            // With no file and no extension the mode's extension is added: in file mode a prefix
            // CAR gives CAR.TAV, which is viewed, and an empty prefix gives .TAV, whose leading
            // dot opens the list.
            group::FileArgument arg = group::SplitFileArgument(line.Text());
            if (arg.file.empty() && arg.extension.empty())
                arg.file = arg.prefix + (mode == kGroupMode ? ".GRP" : ".TAV");
            if (!arg.file.empty() && arg.file.front() == '.') {
                // Takes back one character more than the extension has, for its dot, so the picked
                // name replaces the typed pattern.
                if (!arg.extension.empty())
                    for (std::size_t i = 0; i <= arg.extension.size(); ++i)
                        line.Back();
                line.Type(group::PickFileName(dialogs, dirs, arg.file));
            } else {
                group::ViewFileByName(dialogs, dirs, arg.file);
            }
        } else if (key == ui::kKeyTab) {
            // A bare group name in group mode composes its group file instead.
            if (mode != kGroupMode || !group::EditGroupFile(dialogs, dirs, line.Text()))
                line.Type(defaultValue);
        } else if (key == ui::kKeyBackspace) {
            line.Back();
        } else if (key == ui::kKeyEsc) {
            line.Clear();
        }
    } while (key != ui::kKeyEsc && key != ui::kKeyEnter);

    CommandLineResult result;
    result.text = line.Text();
    // ESC leaves the text empty too; this flag lets the caller tell the two apart.
    result.emptyEnter = key == ui::kKeyEnter && result.text.empty();
    gr.PutImage(kLeft, kTop, saved, gfx::kCopyPut);
    return result;
}

}  // namespace shell
