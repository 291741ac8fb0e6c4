/*
 * Polls the mouse and then the keyboard until one answers, and can reduce that answer to a single
 * key code for dialogs.
 */
#include "volink/ui/context.h"

namespace ui {

UserInput AwaitUserInput(Context& ctx) {
    UserInput in;
    for (;;) {
        in.button = ctx.mouse.MouseClicked(in.x, in.y);
        // A click wins over a key waiting in the same pass; the key stays queued for a later call.
        if (in.button != 0) return in;
        if (ctx.host.KeyPressed()) {
            in.key = ctx.host.ReadKey();
            if (in.key == kKeyNone && ctx.host.Keys().Waiting()) in.scan = ctx.host.ReadKey();
            return in;
        }
    }
}

int AwaitKeyOrButton(Context& ctx) {
    const UserInput in = AwaitUserInput(ctx);
    if (in.button == 1) return kKeyEsc;
    if (in.button == 2) return kKeyNone;
    return in.key;
}

}  // namespace ui
