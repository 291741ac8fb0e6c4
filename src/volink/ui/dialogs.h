#pragma once
// The message box, the input box and the list window frame. Each saves the screen area it
// covers on the active page, draws over it, waits, and puts the area back exactly, so it
// leaves no trace. Mouse buttons count as keys: left = ESC, right = kKeyNone.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "volink/ui/context.h"

namespace ui {

inline constexpr std::string_view kPressAnyKey = "Press any key to continue...";

class Dialogs {
  public:
    // Allocates the save buffers (message box, list window, command line box).
    explicit Dialogs(Context& ctx);

    Context& Ctx() { return ctx_; }

    // A one- or two-line message ("@" breaks the line; more than two lines are dropped)
    // with a hint line below, on the box (82, 101)-(558, 145). Returns the key that closed
    // it: its code, ESC for the left button, kKeyNone for the right one and for an extended
    // key (whose second byte is read and dropped).
    int MessageBox(std::string_view text, std::string_view hint);

    // One line of at most maxLength characters (codes 32..255) after a prompt. Enter
    // returns what was typed, ESC (or the left button) returns empty.
    std::string TextBox(std::string_view prompt, int maxLength);

    // The list window: saves (0, 0)-(343, 350), draws the grey frame with its title bar;
    // leaves colour 0, text justified left/bottom, solid thin lines... as drawn.
    void OpenListWindow();
    // Puts back what the list window covered.
    void CloseListWindow();
    // kind 3: the bottom rule (the page indicator); kind 4: the two column rules.
    void DrawListRule(int kind, int colour);
    // part 1 the title bar, 2 the body, 0 both; filled light grey.
    void ClearListWindow(int part);

    // The command line box's save buffer, sized for (192, 149)-(630, 340).
    std::vector<std::uint8_t>& FieldBuffer() { return fieldBuffer_; }

  private:
    void DrawBox();

    Context& ctx_;
    std::vector<std::uint8_t> dialogBuffer_;
    std::vector<std::uint8_t> listBuffer_;
    std::vector<std::uint8_t> fieldBuffer_;
};

}  // namespace ui
