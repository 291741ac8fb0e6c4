#pragma once
// The title screen normal mode shows at start-up, and the help lines of the command line
// box.

#include "volink/ui/context.h"

namespace shell {

// Into the work area of page 0 (already light blue); moves the pointer below it.
void TitleScreen(ui::Context& ctx);
// The seven help lines of command line box mode 0 (file) or 1 (group); nothing otherwise.
void DrawHelpLines(ui::Context& ctx, int mode);

}  // namespace shell
