#pragma once
// One run of volink: start-up, the main loop with its dispatch, and the orderly end.

#include <ostream>
#include <string>
#include <vector>

#include "volink/shell/program.h"

namespace shell {

// Runs the program on its DOS parameters (VOLINK [file [rate pausedrate param ...]]).
// Messages before graphics start go to `out`. Returns the exit code; fatal input/output
// errors leave as dos::IoError, a headless script that ran out as input::EndOfInput.
int RunVolink(Program& program, const std::vector<std::string>& dosArgs, std::ostream& out);

// The main loop, until the command code is 9 (EXIT, Update, the timer, ESC in group-link
// mode, or a close of the window answered as EXIT).
void MainLoop(Program& program);

// The header of both pages as the run's state has it.
void DrawHeader(Program& program);

}  // namespace shell
