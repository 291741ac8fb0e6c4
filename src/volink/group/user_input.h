#pragma once
// One answer of the user to a window that looks at where the mouse was pressed: a press of
// a button with its position, or a key. Unlike ui::AwaitKeyOrButton, the right button is
// never confused with an extended key, even when a key follows it at once.

#include "volink/ui/context.h"

namespace group {

struct UserInput {
    int button = 0;  // 1 left, 2 right, 0 a key
    int x = 0, y = 0;
    int key = ui::kKeyNone;  // a key: its code; kKeyNone for an extended key
    int scan = -1;           // an extended key: its scan code; -1 when none followed the 0
};

// Waits for a press (the left button first) or a key.
UserInput AwaitUserInput(ui::Context& ctx);

}  // namespace group
