/*
 * Asks the mouse before the keyboard on each pass until one answers, so when both are waiting the
 * key stays unread.
 */
#include "volink/group/user_input.h"

namespace group {

UserInput AwaitUserInput(ui::Context& ctx) {
    UserInput in;
    for (;;) {
        in.button = ctx.mouse.MouseClicked(in.x, in.y);
        if (in.button != 0) return in;
        if (ctx.host.KeyPressed()) {
            in.key = ctx.host.ReadKey();
            if (in.key == ui::kKeyNone && ctx.host.KeyPressed()) in.scan = ctx.host.ReadKey();
            return in;
        }
    }
}

}  // namespace group
