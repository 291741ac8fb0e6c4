#pragma once
// LOAD and SAVE, and the way back to the hierarchy page.

#include <string_view>

#include "volink/shell/program.h"

namespace shell {

inline constexpr std::size_t kMaxLoadName = 30;

// Loads a model file: an empty name asks for one in the command line box (".TAV" added
// to a bare name); a name from the DOS command line is used unchanged. A file that
// cannot be opened, or whose model and layout do not fit in memory, shows a message and
// keeps the current model.
void LoadFile(Program& program, std::string_view name);

// Asks for a name and writes the current model to it. A file that cannot be written shows
// a message; the model stays as it is. In group-link mode a saved model gets its group log
// beside it.
void SaveFile(Program& program);

// Page 0 current and shown, the pointer on it.
void ShowHierarchyPage(Program& program);

}  // namespace shell
