#pragma once
// The VOLINK directory (where the package and its settings live) and the group directory
// (the members' model files and the group files), kept in TAVGROUP.INI.

#include <string>
#include <string_view>

#include "volink/group/path_text.h"
#include "volink/ui/dialogs.h"

namespace group {

inline constexpr std::string_view kSettingsFile = "TAVGROUP.INI";

struct Directories {
    std::string VolinkDirectory;  // no trailing backslash; empty: not installed properly
    std::string GroupDirectory;   // no trailing backslash; empty: the current directory
};

// Reads TAVGROUP.INI from the current directory (a message only for an invalid name).
void ReadGroupSettings(ui::Dialogs& dialogs, Directories& dirs);
// Writes the two lines; false when the file cannot be written (no message).
bool WriteGroupSettings(dos::FileSystem& files, const Directories& dirs);
// Verifies the directories against the current directory, asking and creating as needed,
// then writes the settings. False: the user refused to repair the installation.
bool CheckDirectories(ui::Dialogs& dialogs, Directories& dirs);
// The group command "/d": the text after its first two characters, blanks removed.
void SetGroupDirectory(ui::Dialogs& dialogs, Directories& dirs, std::string_view command);

// For the terminal, since the screen's questions cannot say it: one line for every drive
// letter the directories name that maps to no host directory, naming the variable to set
// (VOLINK_DRIVE_V for V:). Empty when every drive named is mapped.
std::string UnmappedDriveNote(const dos::FileSystem& files, const Directories& dirs);

}  // namespace group
