#pragma once
// What a click does: the command code the hit test gives the place clicked (screen_layout.h),
// and the action of each button there.

#include <array>
#include <cstdint>

#include "volink/shell/program.h"

namespace shell {

using CommandAction = void (*)(Program& program);

struct Command {
    std::uint8_t code;
    CommandAction left;   // the left button
    CommandAction right;  // any other button
};

// Every command code, with its button's two labels (left / right) beside it.
extern const std::array<Command, 10> kCommands;

// The command of Loop.CommandCode for the button pressed (1 left); nothing for a code no
// place has.
void Dispatch(Program& program, int button);

// EXIT's question in normal mode: true when the user answers y.
bool ReallyQuit(ui::Dialogs& dialogs);

}  // namespace shell
