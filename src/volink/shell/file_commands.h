#pragma once
// LOAD and SAVE, and the way back to the hierarchy page.

#include <string_view>

#include "volink/group/directories.h"
#include "volink/shell/group_link.h"
#include "volink/shell/hierarchy_page.h"
#include "volink/ui/context.h"
#include "volink/ui/dialogs.h"

namespace shell {

inline constexpr std::size_t kMaxLoadName = 30;

// Loads a model file onto the hierarchy page: an empty name asks for one in the command line
// box (".TAV" added to a bare name); a name from the DOS command line is used unchanged. A
// file that cannot be opened, or whose model and layout do not fit in memory, shows a message
// and keeps the current model.
void LoadFile(HierarchyPage& page, ui::Dialogs& dialogs, const group::Directories& dirs,
              std::string_view name);

// Asks for a name and writes the current model to it. A file that cannot be written shows
// a message; the model stays as it is. In group-link mode a saved model gets its group log
// beside it.
void SaveFile(HierarchyPage& page, ui::Dialogs& dialogs, const group::Directories& dirs,
              const GroupLink& groupLink);

// Page 0 current and shown, the pointer on it.
void ShowHierarchyPage(ui::Context& ctx);

}  // namespace shell
