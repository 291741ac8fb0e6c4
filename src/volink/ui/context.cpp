#include "volink/ui/context.h"

namespace ui {

int AwaitKeyOrButton(Context& ctx) {
    for (;;) {
        int x = 0;
        int y = 0;
        switch (ctx.mouse.MouseClicked(x, y)) {
            case 1:
                return kKeyEsc;
            case 2:
                return kKeyNone;
            default:
                break;
        }
        if (ctx.host.KeyPressed()) return ctx.host.ReadKey();
    }
}

}  // namespace ui
