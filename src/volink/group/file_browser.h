#pragma once
// The list window's file uses: picking one file name from a directory listing, and the
// page-by-page text viewer. (The group-file composition comes with the group command.)

#include <string>
#include <string_view>

#include "volink/group/directories.h"
#include "volink/ui/dialogs.h"

namespace group {

// Right button in the command line box on a text that starts with ".": lists "*.EXT"
// (the group directory for MOD and GRP) and returns the chosen name up to its first ".",
// or the whole entry without one; empty when cancelled or nothing was chosen.
std::string PickFileName(ui::Dialogs& dialogs, const Directories& dirs, std::string_view name);

// Right button on any other text: shows that file with ViewTextFile, or a message for a
// text that is not one file name.
void ViewFileByName(ui::Dialogs& dialogs, const Directories& dirs, std::string_view name);

// The viewer: 32 lines of 40 characters a page in the list window; the right button
// turns the page, the left button or ESC ends.
void ViewTextFile(ui::Dialogs& dialogs, std::string_view path);

}  // namespace group
