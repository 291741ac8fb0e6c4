#pragma once
// The event script of the headless back-end. One command per line; a line whose first
// non-blank character is "#" is a comment, blank lines are ignored, and after the
// arguments of a command a word starting with "#" begins a comment (except in `type`,
// whose text is the whole rest of the line).
//
//   move X Y                             pointer to (X, Y) in screen pixels (limits apply)
//   down left|right                      press a button at the pointer
//   up left|right                        release it
//   click left|right X Y                 move, press, release
//   drag left|right X1 Y1 X2 Y2 [STEPS]  move, press, STEPS moves (default 10), release
//   key NAME                             a named key or one character
//   type TEXT                            the characters of the rest of the line
//   wait MS                              advance the program's clock by MS milliseconds
//   shot FILE.png                        write the visual page, without the pointer
//   close                                the user closes the window (see Host::CloseRequested)
//
// Key names (letter case ignored): ESC ENTER TAB BACKSPACE SHIFT-TAB INSERT, and also
// SPACE DELETE HOME END PGUP PGDN UP DOWN LEFT RIGHT F1..F12. Any other single character
// (UTF-8, of code page 437) is that character, letter case kept. Command words and button
// names ignore letter case.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace backends {

enum class ScriptOp { kMove, kDown, kUp, kClick, kDrag, kKey, kType, kWait, kShot, kClose };

struct ScriptCommand {
    ScriptOp op = ScriptOp::kMove;
    int line = 0;          // 1-based line in the script
    int button = 0;        // 0 left, 1 right
    int x1 = 0, y1 = 0;    // move, click, drag start
    int x2 = 0, y2 = 0;    // drag end
    int steps = 10;        // drag
    std::string bytes;     // key, type: the bytes the keyboard delivers
    std::uint64_t ms = 0;  // wait
    std::string file;      // shot
};

struct Script {
    std::vector<ScriptCommand> commands;
    int errorLine = 0;  // line of the first error, 0 when none
    std::string error;  // what is wrong there

    bool Ok() const { return error.empty(); }
};

// Parses a whole script; stops at the first error. Lines may end in LF or CR LF.
Script ParseScript(std::string_view text);

// Reads and parses a file. A file that cannot be read is an error at line 0. The error
// text names the file and line: "demo.txt:3: unknown command 'jump'".
Script LoadScript(const std::string& path, std::string* errorText);

}  // namespace backends
