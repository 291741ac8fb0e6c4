#pragma once
// DOS file services on a Linux host. Every name the programs use is a DOS name
// ("C:\VOLINK\TAVGROUP.INI", "\GROUPS", "MODEL.TAV"); this layer maps it onto the host
// file system and gives the answers DOS gave.
//
// Mapping: drive "X:" is the host directory in the environment variable VOLINK_DRIVE_X;
// "C:" defaults to the host root "/". Backslash and slash both separate components. Each
// component is matched against the host directory without regard to letter case (an exact
// match wins), so "C:\HOME\ANN\VOLINK" finds "/home/ann/volink". A relative name is taken
// from the current directory of its drive. The current drive is "C:" unless a mapped drive
// contains the host's current directory (the longest mapping wins).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// Where the drive letters point. Built from the environment by default; tests build their own.
struct DriveMap {
    std::map<char, std::filesystem::path> roots;  // upper-case letter -> host directory

    // Reads VOLINK_DRIVE_A .. VOLINK_DRIVE_Z; C defaults to "/".
    static DriveMap FromEnvironment();
};

class FileSystem {
public:
    explicit FileSystem(DriveMap drives = DriveMap::FromEnvironment());

    // --- Names -------------------------------------------------------------------------

    // The host path of an existing file or directory, or nothing when some component does
    // not exist. Components are matched case-insensitively.
    std::optional<std::filesystem::path> Resolve(std::string_view dosName) const;

    // The host path under which a file of that DOS name is created: the directory part
    // must exist (matched case-insensitively); an existing leaf of any letter case is
    // reused, otherwise the leaf is used as written. Nothing when the directory is missing.
    std::optional<std::filesystem::path> ResolveForCreate(std::string_view dosName) const;

    // The DOS form of a host path ("D:\GROUPS\G1"), or nothing when no drive holds it.
    std::optional<std::string> ToDosName(const std::filesystem::path& host) const;

    // --- Drives and directories ----------------------------------------------------------

    // The current drive letter (upper case) and the current directory of the current
    // drive in DOS form, with its drive: "C:\HOME\ANN", "D:\" at a drive's root.
    char CurrentDrive() const;
    std::string CurrentDirectory() const;

    // "cd": changes the current directory of the name's drive (the current drive when the
    // name has none); the host's current directory follows when that is the current drive.
    bool ChangeDirectory(std::string_view dosName);
    // "D:": makes the drive current; false for an unmapped letter.
    bool ChangeDrive(char letter);
    // "md": creates one directory level; false when it exists or cannot be created.
    bool MakeDirectory(std::string_view dosName);
    bool DirectoryExists(std::string_view dosName) const;
    bool FileExists(std::string_view dosName) const;
    bool RemoveFile(std::string_view dosName);

    // --- Directory search ----------------------------------------------------------------

    // Names (without directory, as they stand on disk) of the ordinary, non-hidden files
    // that match the pattern's last component ("*" and "?", letter case ignored) in the
    // pattern's directory. Sorted in ascending order compared without regard to case, so
    // that runs are reproducible.
    std::vector<std::string> FindFiles(std::string_view dosPattern) const;

    // --- Files ---------------------------------------------------------------------------

    // The whole content of a file, or nothing when it cannot be opened. Throws IoError
    // (disk read error) when a read fails after the open.
    std::optional<std::string> ReadFile(std::string_view dosName) const;

private:
    DriveMap drives_;
    std::map<char, std::string> driveDirs_;  // per drive: current directory, DOS form, no drive
    char currentDrive_ = 'C';
};

// Splits text into lines; CR LF and LF both end a line; a last line without an end counts.
std::vector<std::string> SplitLines(std::string_view text);

// DOS wildcard match of one name component: "*" any run, "?" one character, case ignored.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// A file that replaces another only when it is complete: the text goes to a temporary
// file in the same directory, which Commit renames over the target. A failed write or
// rename throws IoError (disk write error) and leaves the old file as it was; destroying
// an uncommitted writer removes the temporary file.
class ReplacingFile {
public:
    // False when the file cannot be created (directory missing, no permission).
    bool Open(const FileSystem& fs, std::string_view dosName);
    void Write(std::string_view text);
    void WriteLine(std::string_view text);  // text + CR LF
    void Commit();
    ~ReplacingFile();

private:
    std::filesystem::path target_, temp_;
    int fd_ = -1;
    std::string name_;
};

}  // namespace dos
