#pragma once
// The group command (right button on LOAD, and on DONE in group-link mode) and the Timer
// dialog of the group menu.

#include <cstdint>

#include "volink/group/directories.h"
#include "volink/shell/group_link.h"
#include "volink/ui/dialogs.h"

namespace shell {

// Asks for a group parameter in the group-mode command line box and acts on it:
// "/d DIR" (or a text starting with "\" or with ":" second) sets the group directory,
// "/rNN" a rate, "/p" pauses or resumes, "/e" ends group-link mode; "-X" sets the
// converter option; any other text names the group. A new option or group switches
// group-link mode on when the update batch for it can be written.
void GroupCommand(ui::Dialogs& dialogs, group::Directories& dirs, GroupLink& groupLink);

// The Timer dialog: a digit 1..5 sets rate to 10..50 seconds; ESC or the left button
// keeps it; anything else keeps it with a message saying so.
void AskUpdateRate(ui::Dialogs& dialogs, std::int16_t& rate);

}  // namespace shell
