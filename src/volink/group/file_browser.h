#pragma once
// The list window's file uses: picking one file name from a directory listing, composing a
// group file (group_file.h), and the page-by-page text viewer.

#include <string>
#include <string_view>

#include "volink/group/directories.h"
#include "volink/group/file_list.h"
#include "volink/ui/dialogs.h"

namespace group {

// Pick mode: one choice. Group mode: any number of marks, ranges, filters typed with Enter,
// Insert to mark all.
enum class ListMode { kPick, kGroup };

// What the list window lists: the files of `directory` + `pattern`, under `title`.
struct BrowseRequest {
    std::string title;
    std::string directory;  // with its trailing "\"; empty: the current directory
    std::string pattern;
    // Only names of the 8.3 form: what is picked must fit the line it is typed into, and
    // a group entry is read back as 12 characters, or the file opened would be another one.
    bool dosNamesOnly = false;
    ListMode mode = ListMode::kPick;
    // Group mode: the group file whose entries mark the listing (DOS name; a file that
    // cannot be opened counts as empty). Its messages name it by `title`.
    std::string groupFile;
};

// The pick-mode request for a name ".EXT": "*.EXT" in the group directory for MOD and GRP
// (in those letter cases, when there is one), otherwise in the current directory.
BrowseRequest PickRequest(const Directories& dirs, std::string_view extension);

// The list window: lists up to 100 matching files (a message when there are more), in
// group mode only those that are group entries (group_file.h), marked by the group file
// and followed by its unmatched entries. Pick mode:
// the user chooses one (either button on an entry). Group mode: the left button toggles a
// mark, two right clicks toggle the range between them, Enter adds a typed filter, Insert
// marks all. Backspace unmarks all; PREV (left) and Next (right) in the header page; ESC
// (key or left button in the header) or Select (right button there) ends. Returns the
// list with its marks; empty after ESC.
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
