#pragma once
// What every drawing and dialog piece of volink reaches the machine through: the graphics
// library, the mouse layer, the host (keyboard, clock, window) and the DOS file services,
// plus the program's record of the current page.

#include "platform/dos/file_system.h"
#include "platform/graphics/graphics.h"
#include "platform/host/host.h"
#include "platform/host/mouse.h"
#include "platform/input/dos_keys.h"

namespace ui {

// The colours volink draws in (platform/graphics/colours.h). Light blue is the work area
// and the panels: drawing in it erases.
using gfx::kBlack;
using gfx::kBlue;
using gfx::kDarkGrey;
using gfx::kGreen;
using gfx::kLightBlue;
using gfx::kLightGrey;
using gfx::kLightRed;
using gfx::kRed;
using gfx::kWhite;

// The DOS key codes the dialogs look at (platform/input/dos_keys.h). ESC is also the left
// mouse button in a dialog; kKeyNone, the first byte of an extended key, also the right one.
inline constexpr int kKeyNone = input::kExtendedPrefix;
using input::kKeyBackspace;
using input::kKeyEnter;
using input::kKeyEsc;
using input::kKeyTab;
using input::kScanInsert;
using input::kScanShiftTab;

// Code page 437 characters used to draw and to blank text.
inline constexpr char kFullBlock = '\xDB';
inline constexpr char kVerticalBar = '\xB3';

struct Context {
    gfx::Graphics& gr;
    input::Mouse& mouse;
    input::Host& host;
    dos::FileSystem& files;
    // The current page (0 hierarchy, 1 comparison); drawing that switches the active page
    // returns to it.
    int ScreenPage = 0;

    // ScreenPage := page, and it becomes the active page.
    void SetScreenPage(int page) {
        ScreenPage = page;
        gr.SetActivePage(page);
    }
    // Back to the current page after drawing on another one.
    void RestoreActivePage() { gr.SetActivePage(ScreenPage); }
};

// Hides the pointer for its lifetime (nested hides work: the driver counts them).
class HiddenPointer {
  public:
    explicit HiddenPointer(Context& ctx) : mouse_(ctx.mouse) { mouse_.MouseHide(); }
    ~HiddenPointer() { mouse_.MouseShow(); }
    HiddenPointer(const HiddenPointer&) = delete;
    HiddenPointer& operator=(const HiddenPointer&) = delete;

  private:
    input::Mouse& mouse_;
};

// One answer of the user: a press of a button with its position, or a key.
struct UserInput {
    int button = 0;  // 1 left, 2 right, 0 a key
    int x = 0, y = 0;
    int key = kKeyNone;  // a key: its code; kKeyNone for an extended key
    int scan = -1;       // an extended key: its scan code; -1 when none followed the 0
};

// The one wait for user input: asks the mouse for a press (left first), then whether a
// key is waiting, until one answers. The scan code of an extended key arrives with its 0,
// so it is taken from the queue without asking the keyboard again: a key typed just after
// a right click is never mistaken for one.
UserInput AwaitUserInput(Context& ctx);

// The same as a dialog sees it: ESC for the left button, kKeyNone for the right button and
// for an extended key (its scan code already read), else the key's code.
int AwaitKeyOrButton(Context& ctx);

}  // namespace ui
