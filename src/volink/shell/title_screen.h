#pragma once
// The title screen normal mode shows at start-up, and the help lines of the command line
// box.

#include "volink/ui/context.h"

namespace shell {

// Into the work area of the active page (page 0, already light blue), white; moves the
// pointer below the title. Leaves the default font at size 1, text centred both ways.
void TitleScreen(ui::Context& ctx);
// The seven help lines of command line box mode 0 (file) or 1 (group), white, left/bottom
// at x = 200, y = 270 ... 330; colour 0 afterwards. Nothing for any other mode.
void DrawHelpLines(ui::Context& ctx, int mode);

}  // namespace shell
