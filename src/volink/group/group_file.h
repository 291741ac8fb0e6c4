#pragma once
// Group files (NAME.GRP in the group directory): the members' model file names or filter
// texts, one per line, at most 100. Composed in the list window from the model files of the
// group directory; read by the converter through its "@" argument.

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/file_system.h"
#include "volink/group/directories.h"
#include "volink/group/file_browser.h"
#include "volink/group/file_list.h"
#include "volink/ui/dialogs.h"

namespace group {

inline constexpr std::size_t kMaxGroupEntryLength = 12;

// A name the converter reads as the one file or pattern it is: not a list file ("@" first),
// and not an option ("-" first) should it ever stand on the converter's command line.
// Member files named so are never listed for a group, read from a group file, taken as a
// typed filter or written into a group file.
bool IsGroupEntry(std::string_view name);

// What a group file holds: its first 100 lines, each cut to 12 characters (the rest of a
// longer line dropped, not read as a line of its own); empty lines give no entry, nor do
// lines that are no group entry (`dropped` tells). The 101st line is dropped without a
// word; `tooMany` tells that more follow it.
struct GroupFileEntries {
    std::vector<std::string> entries;
    bool tooMany = false;
    bool dropped = false;
};
// A file that cannot be opened counts as empty.
GroupFileEntries ReadGroupFile(const dos::FileSystem& files, std::string_view dosName);

// Marks each listed name that an entry names, letter case ignored: the entries not matched
// yet that equal it become matched (an entry marks one name; repeated entries go with the
// first name they equal). Then appends the entries that matched nothing, marked, while
// there is room. False when some had no room.
bool MergeGroupEntries(FileList& list, const std::vector<std::string>& entries);

// The group-mode request for the group file `name`: the "*.MOD" files of the group
// directory (the current directory without one), titled `name`, marked by that file there.
BrowseRequest GroupRequest(const Directories& dirs, std::string_view name);

// BrowseFiles with GroupRequest: the list window in group mode for the group file `name`
// (e.g. "G1.GRP"): the
// title is `name`; the entries are the "*.MOD" files of the group directory (up to 100),
// marked when the group file names them (letter case ignored), followed by the group
// file's entries that matched no file, marked. The user toggles marks with the left
// button, marks a range with two right clicks, adds a filter with Enter, marks all with
// Insert, unmarks all with Backspace, pages with PREV/Next, and ends with ESC (cancel:
// the list comes back empty) or Select. Messages for a group file of more than 101 lines,
// more than 100 files, and entries that did not fit.
FileList BrowseGroupFiles(ui::Dialogs& dialogs, const Directories& dirs, std::string_view name);

// Tab in the group-mode command line box. For a bare group name (one word without ".",
// not starting with "-"; blanks around it do not count): composes NAME.GRP (the name cut
// to 8 characters) in the list window and replaces that file in the group directory with
// the marked entries that are group entries, one a line, or says why it did not ("Access to
// NAME.GRP denied.", "File NAME.GRP was not changed." after a cancel or for a list with nothing in
// it). True when the text was such a name (the box then types nothing); false otherwise, with
// nothing shown. A write that fails is denied access too; the old file stays.
bool EditGroupFile(ui::Dialogs& dialogs, const Directories& dirs, std::string_view command);

// The group menu's LogInfo: views the current model's log, the file name with "LOG" for its
// last three characters (TAVGROUP.TAV gives TAVGROUP.LOG); "No file specified." without a
// current file.
void ShowLogInfo(ui::Dialogs& dialogs, std::string_view currentFileName);

}  // namespace group
