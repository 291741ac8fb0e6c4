#pragma once
// The installer: asks for the install and group directories, checks the package's list of
// necessary files against the source directory (the current directory at the start),
// copies them (and on request the other files there) with the command interpreter's copy
// command, and writes TAVGROUP.INI in the install directory.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/file_system.h"
#include "platform/dos/process.h"
#include "platform/terminal/console.h"

namespace volnkins {

inline constexpr std::size_t kMaxTableEntries = 100;
inline constexpr std::size_t kMaxFileName = 30;
inline constexpr std::size_t kMaxInputLine = 80;
inline constexpr std::size_t kMaxCommand = 80;
// The column where the copy command's output starts, after the file's name.
inline constexpr int kCopyOutputColumn = 15;

struct InstallEntry {
    std::string name;  // at most kMaxFileName characters
    bool flag = false;
};

// At most kMaxTableEntries entries.
struct InstallTable {
    std::vector<InstallEntry> entries;
    bool AllFlagged() const;
};

// One run of the installer. The console, files and runner belong to the caller.
class Installer {
  public:
    // `defaultInterpreter` is the host path of the command interpreter used when COMSPEC is
    // empty.
    Installer(terminal::Console& console, dos::FileSystem& files, dos::ProcessRunner& runner,
              std::filesystem::path defaultInterpreter);

    // The whole dialogue, from the banner to the closing key. Throws dos::IoError when the
    // keyboard ends (the terminal closed); what was written until then stays written.
    void Run();

    // Writes the question and " (y/n)?" and waits for y or n (lower case only; nothing is
    // echoed). True for y.
    bool AskYesNo(std::string_view question);
    // Empty, or at most 40 characters either from the root or with a drive; a trailing
    // backslash is removed from an accepted text.
    static bool CheckDirectory(std::string& text);
    // CheckDirectory, and no blank: the copy command and the update batch's "cd" would
    // split the name there. The install and group questions take only such answers.
    static bool AcceptsDirectory(std::string& text);
    // Removes a leading drive ("C:") from text and returns it; empty when there is none.
    static std::string SplitDrive(std::string& text);
    // Equal, with the letters a-z taken as A-Z.
    static bool SameName(std::string_view a, std::string_view b);
    // The same directory: same path, and same drive or at least one without a drive.
    static bool SameDirectory(std::string_view a, std::string_view b);
    // The title, an empty line, then the names whose flag is not set, four to a line from
    // columns 1, 20, 40 and 60, and a final line end.
    void ListUnflagged(std::string_view title, const InstallTable& table);
    // Shows VOLNKINS.HLP page by page; when it is not found, asks where it is.
    void ShowHelp();
    // Checks and copies the files into InstallDir; false when the installation cannot go
    // on. Nothing is checked or copied when InstallDir is the current directory.
    bool CopyAndPrepare();
    // Copies one file of the current directory into InstallDir with the command interpreter,
    // showing its output after the name. A copy that fails clears Result.
    void CopyOne(const std::string& name);
    // The installation after the questions; returns the result line.
    std::string Install();

    // --- The run's state --------------------------------------------------------------
    std::string InstallDir;  // as typed, without a trailing backslash; at most 40 characters
    std::string GroupDir;    // the same; may be empty
    InstallTable NecessaryFiles;
    InstallTable DirectoryFiles;
    bool CopyExtras = false;
    bool Result = true;
    // Where VOLNKINS.HLP is looked for; kept for the run once the user has named it.
    std::string HelpDirectory = ".";

  private:
    void DrawBanner();
    // `count` line ends in a row.
    void LineEnds(int count);
    void ShowHint(std::string_view text);
    void ShowInterpreterOutput(std::string_view output);
    // InstallDir as a name for the directory operations: a drive alone means its root.
    std::string InstallTarget() const;
    // The steps of CopyAndPrepare. Reads VOLNKINS.INI into NecessaryFiles (the first
    // kMaxTableEntries names that are not empty, cut to kMaxFileName); false after the
    // message when it cannot be opened.
    bool ReadNecessaryFiles();
    // The current directory's files the copy can take into DirectoryFiles (a full table
    // keeps the last one found in its last entry); a file that answers listed names is
    // flagged, and so are they.
    void ListDirectoryFiles();
    // Sets CopyExtras: asks about the files not listed, unless the table is full.
    void AskAboutExtras();
    // Makes InstallDir; when that fails, asks whether to go on.
    bool MakeInstallDirectory();
    // Copies the necessary files, then the extras when CopyExtras.
    void CopyFiles();

    terminal::Console& console_;
    dos::FileSystem& files_;
    dos::ProcessRunner& runner_;
    std::filesystem::path defaultInterpreter_;
};

}  // namespace volnkins
