#pragma once
// The program's own command line: a green box with the current directory, a prompt, the
// help lines, a default value and file lists on request. Mode 0 is file mode (LOAD, SAVE),
// mode 1 group mode (the group command).

#include <string>
#include <string_view>

#include "volink/group/directories.h"
#include "volink/ui/dialogs.h"

namespace shell {

inline constexpr int kFileMode = 0;
inline constexpr int kGroupMode = 1;

struct CommandLineResult {
    std::string text;         // what was typed; empty after ESC or the left button
    bool emptyEnter = false;  // Enter on an empty box (file mode empties the file name)
};

// current: the box's current value (cut to 80 characters), shown and giving the default.
CommandLineResult CommandLineBox(ui::Dialogs& dialogs, const group::Directories& dirs, int mode,
                                 std::string_view current);

}  // namespace shell
