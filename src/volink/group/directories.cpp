// TAVGROUP.INI and the checks of the two directories.

#include "volink/group/directories.h"

#include "platform/dos/file_system.h"
#include "platform/dos/io_error.h"
#include "platform/dos/text_reader.h"
#include "volink/group/path_text.h"
#include "volink/group/update_batch.h"

namespace group {

namespace {

constexpr std::string_view kAnyKey = ui::kPressAnyKey;
constexpr std::string_view kYesNo = "Answer y(es) or n(o).";
constexpr std::size_t kSettingsLineLength = 80;

void Message(ui::Dialogs& dialogs, std::string_view text) {
    dialogs.MessageBox(text, kAnyKey);
}

// Asks until the answer is y or n (either case); true for yes. A closed window answers no,
// since it will never answer again.
bool AskYesNo(ui::Dialogs& dialogs, std::string_view question) {
    for (;;) {
        const int key = dialogs.MessageBox(question, kYesNo);
        if (key == 'y' || key == 'Y') return true;
        if (key == 'n' || key == 'N' || dialogs.Ctx().host.CloseRequested()) return false;
    }
}

bool HasDrive(std::string_view dir) {
    return dir.size() >= 2 && dir[1] == ':';
}

std::string Cut(std::string text, std::size_t length) {
    if (text.size() > length) text.resize(length);
    return text;
}

// The current directory as a stored directory name: cut to the field, and a drive's root
// without its backslash ("D:\" is kept as "D:"), as every stored name is.
std::string CurrentAsStored(const dos::FileSystem& files) {
    std::string dir = files.CurrentDirectory();
    if (dir.size() == 3 && dir[1] == ':' && dir[2] == '\\') dir.pop_back();
    dir = Cut(dir, kMaxDirectoryLength);
    // A cut can end on a separator; stored names never do.
    if (dir.size() > 2 && dir.back() == '\\') dir.pop_back();
    return dir;
}

}  // namespace

void ReadGroupSettings(ui::Dialogs& dialogs, Directories& dirs) {
    dirs = Directories{};
    dos::TextReader reader;
    if (!reader.Open(dialogs.Ctx().files, kSettingsFile)) return;
    std::string volink, grp;
    bool cut = false;
    if (!reader.ReadLine(kSettingsLineLength, volink, cut) || volink.empty()) return;
    if (!reader.ReadLine(kSettingsLineLength, grp, cut) || grp.empty()) return;
    reader.Close();
    if (!IsValidDirName(volink) || !IsValidDirName(grp)) {
        Message(dialogs, "Directory name incorrect.");
        return;
    }
    dirs.VolinkDirectory = Cut(volink, kMaxDirectoryLength);
    dirs.GroupDirectory = Cut(grp, kMaxDirectoryLength);
}

bool WriteGroupSettings(dos::FileSystem& files, const Directories& dirs) {
    dos::ReplacingFile out;
    if (!out.Open(files, kSettingsFile)) return false;
    // A write that fails (a full disk) is a refusal like a create that fails: the old file
    // stays, the directories in memory hold, and the model on the screen is not lost.
    try {
        out.WriteLine(dirs.VolinkDirectory);
        out.WriteLine(dirs.GroupDirectory);
        out.Commit();
    } catch (const dos::IoError&) {
        return false;
    }
    return true;
}

bool CheckDirectories(ui::Dialogs& dialogs, Directories& dirs) {
    dos::FileSystem& files = dialogs.Ctx().files;
    bool result = true;
    if (dirs.VolinkDirectory.empty()) {
        dirs.GroupDirectory.clear();
        Message(dialogs,
                "VOLINK is not installed properly; cannot define group@directory. (Run "
                "VOLNKINS).");
    } else if (dirs.GroupDirectory.empty()) {
        dirs.GroupDirectory = dirs.VolinkDirectory;
    } else if (HasDrive(dirs.GroupDirectory) && !HasDrive(dirs.VolinkDirectory)) {
        dirs.GroupDirectory = dirs.VolinkDirectory;
        Message(dialogs,
                "No drive for the VOLINK directory; group directory can't have@a drive "
                "specification.");
    } else {
        std::string volink = dirs.VolinkDirectory;
        if (volink.back() == ':') volink += '\\';
        if (SameDirectory(volink, files.CurrentDirectory())) {
            if (!files.DirectoryExists(dirs.GroupDirectory)) {
                if (!AskYesNo(dialogs,
                              "Directory '" + dirs.GroupDirectory + "'@does not exist. Create?")) {
                    dirs.GroupDirectory = dirs.VolinkDirectory;
                    Message(dialogs, "Group directory is set to default.");
                } else if (!files.MakeDirectory(dirs.GroupDirectory)) {
                    Message(dialogs, "Cannot create directory " + dirs.GroupDirectory + ".");
                    dirs.GroupDirectory = dirs.VolinkDirectory;
                }
            }
        } else if (AskYesNo(dialogs,
                            "Warning: VOLINK is not installed properly.@Set directories to "
                            "default?")) {
            dirs.VolinkDirectory = CurrentAsStored(files);
            dirs.GroupDirectory = dirs.VolinkDirectory;
        } else {
            Message(dialogs, "Run VOLNKINS to reinstall VOLINK.");
            result = false;
        }
    }
    WriteGroupSettings(files, dirs);
    return result;
}

std::string UnmappedDriveNote(const dos::FileSystem& files, const Directories& dirs) {
    std::string note;
    std::string seen;
    for (const std::string* dir : {&dirs.VolinkDirectory, &dirs.GroupDirectory}) {
        if (!HasDrive(*dir)) continue;
        const char c = (*dir)[0];
        const char letter = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        // Only a letter has a variable to name.
        if (letter < 'A' || letter > 'Z' || seen.find(letter) != std::string::npos) continue;
        seen += letter;
        if (files.DriveRoot(letter)) continue;
        note += std::string("volink: ") + std::string(kSettingsFile) + " names drive " + letter +
                ":, which is not mapped; set VOLINK_DRIVE_" + letter + " to its host directory\n";
    }
    return note;
}

void SetGroupDirectory(ui::Dialogs& dialogs, Directories& dirs, std::string_view command) {
    std::string dir;
    for (char c : command.substr(command.size() < 2 ? command.size() : 2))
        if (c != ' ') dir += c;
    if (dir.empty()) {
        dirs.GroupDirectory = dirs.VolinkDirectory;
    } else if (!IsValidDirName(dir) || !BatchCarries(dir)) {
        // One the batch could not carry would stop every refresh later, far from here.
        Message(dialogs, "Directory name incorrect.");
        return;
    } else if (HasDrive(dir) && !HasDrive(dirs.VolinkDirectory)) {
        Message(dialogs, "Can't specify drive. (No drive for the VOLINK directory.)");
        return;
    } else {
        dirs.GroupDirectory = dir;
    }
    WriteGroupSettings(dialogs.Ctx().files, dirs);
}

}  // namespace group
