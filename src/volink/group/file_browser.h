#pragma once
// The list window's file uses: picking one file name from a directory listing, and the
// page-by-page text viewer. (The group-file composition comes with the group command.)

#include <string>
#include <string_view>

#include "volink/group/directories.h"
#include "volink/group/file_list.h"
#include "volink/ui/dialogs.h"

namespace group {

// What the list window lists: the files of `directory` + `pattern`, under `title`.
struct BrowseRequest {
    std::string title;
    std::string directory;  // with its trailing "\"; empty: the current directory
    std::string pattern;
    // Only names of the 8.3 form: what is picked must fit the line it is typed into, or the
    // file opened would be another one.
    bool dosNamesOnly = false;
};

// The pick-mode request for a name ".EXT": "*.EXT" in the group directory for MOD and GRP
// (in those letter cases, when there is one), otherwise in the current directory.
BrowseRequest PickRequest(const Directories& dirs, std::string_view extension);

// The list window: lists up to 100 matching files (a message when there are more), lets
// the user choose one (either button on an entry, Backspace unmarks), pages with PREV
// (left) and Next (right) in the header, and ends with ESC (key or left button in the
// header) or Select (right button there). Returns the listing with the chosen entry
// marked; empty after ESC.
FileList BrowseFiles(ui::Dialogs& dialogs, const BrowseRequest& request);

// Right button in the command line box on a text that starts with ".": lists "*.EXT"
// (the group directory for MOD and GRP) and returns the chosen name up to its first ".",
// or the whole entry without one; empty when cancelled or nothing was chosen, and for a
// name that is not only an extension.
std::string PickFileName(ui::Dialogs& dialogs, const Directories& dirs, std::string_view name);

// Right button on any other text: shows that file with ViewTextFile, or a message for a
// text that is not one file name.
void ViewFileByName(ui::Dialogs& dialogs, const Directories& dirs, std::string_view name);

// The viewer: 32 lines of 40 characters a page in the list window; the right button
// turns the page, the left button or ESC ends.
void ViewTextFile(ui::Dialogs& dialogs, std::string_view path);

}  // namespace group
