#pragma once
// DOS file services on a Linux host. Every name the programs use is a DOS name
// ("C:\VOLINK\TAVGROUP.INI", "\GROUPS", "MODEL.TAV"); this layer maps it onto the host
// file system and gives the answers DOS gave.
//
// Mapping: drive "X:" is the host directory in the environment variable VOLINK_DRIVE_X;
// "C:" defaults to the host root "/". Backslash and slash both separate components. Each
// component is matched against the host directory without regard to letter case (an exact
// match wins; among several names that differ only in case the first in byte order wins),
// so "C:\HOME\ANN\VOLINK" finds "/home/ann/volink". "." stays, ".." goes up one level but
// never above the drive's root. As with DOS, trailing dots do not count ("MODEL." is the
// file MODEL) and a component of three or more dots names nothing. A relative name is taken from
// the current directory of its drive. The current drive is "C:" unless a mapped drive contains the
// host's current directory (the longest mapping wins).
//
// A name holding a NUL character names nothing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/own_links.h"

namespace dos {

// Where the drive letters point. Built from the environment by default; tests build their own.
struct DriveMap {
    std::map<char, std::filesystem::path> roots;  // upper-case letter -> host directory

    // Reads VOLINK_DRIVE_A .. VOLINK_DRIVE_Z (an empty value maps nothing); C defaults to "/".
    static DriveMap FromEnvironment();
};

class FileSystem {
  public:
    // Relative roots are taken from the host's current directory at construction. The
    // current drive and its current directory come from the host's current directory; the
    // other drives start at their roots. When no drive holds the host's current directory,
    // the current drive is C (or the first mapped letter when C is unmapped) at its root.
    explicit FileSystem(DriveMap drives = DriveMap::FromEnvironment());

    // --- Names -------------------------------------------------------------------------

    // The host path of an existing file or directory, or nothing when some component does
    // not exist. Components are matched case-insensitively. A name that is only a drive
    // ("D:") is the current directory of that drive.
    std::optional<std::filesystem::path> Resolve(std::string_view dosName) const;
    // The same for a directory: only directories (or links to them) match the last part.
    std::optional<std::filesystem::path> ResolveDirectory(std::string_view dosName) const;

    // The host path under which a file of that DOS name is created: the directory part
    // must exist (matched case-insensitively); an existing leaf of any letter case is
    // reused, otherwise the leaf is used as written. Nothing when the directory is missing
    // or the name has no leaf ("D:", "\GROUPS\", "..").
    std::optional<std::filesystem::path> ResolveForCreate(std::string_view dosName) const;

    // The DOS form of a host path ("D:\GROUPS\G1"), or nothing when no drive holds it.
    // The longest root that holds it wins; the components keep the host's letter case.
    // The path need not exist; symbolic links in it are followed when that is what puts
    // it under a drive.
    std::optional<std::string> ToDosName(const std::filesystem::path& host) const;

    // The host directory a drive letter (either case) maps to, or nothing when unmapped.
    std::optional<std::filesystem::path> DriveRoot(char letter) const;

    // --- Drives and directories ----------------------------------------------------------

    // The current drive letter (upper case) and the current directory of the current
    // drive in DOS form, with its drive: "C:\HOME\ANN", "D:\" at a drive's root. The
    // components keep the host's letter case, so the text resolves back exactly.
    char CurrentDrive() const;
    std::string CurrentDirectory() const;
    // The current directory of any drive in the same form; nothing for an unmapped letter.
    std::optional<std::string> CurrentDirectoryOf(char letter) const;

    // "cd": changes the current directory of the name's drive (the current drive when the
    // name has none); the host's current directory follows when that is the current drive.
    // False (nothing changes) when the directory does not exist.
    bool ChangeDirectory(std::string_view dosName);
    // "D:": makes the drive current and moves the host's current directory to the drive's
    // current directory (to its root when that has gone); false for an unmapped letter
    // or when the host refuses.
    bool ChangeDrive(char letter);
    // "md": creates one directory level; false when it exists (in any letter case), the
    // name holds a wildcard, or it cannot be created (a planted link on the way included,
    // own_links.h).
    bool MakeDirectory(std::string_view dosName);
    // True for a directory (a symbolic link to one counts).
    bool DirectoryExists(std::string_view dosName) const;
    // True for an ordinary file (a symbolic link to one counts), never for a directory.
    bool FileExists(std::string_view dosName) const;
    // Deletes a file (never a directory; a link itself, not what it points to); false when
    // there is none, the host refuses, or a planted link leads to its directory.
    bool RemoveFile(std::string_view dosName);

    // --- Directory search ----------------------------------------------------------------

    // Names (without directory, as they stand on disk) of the ordinary, non-hidden files
    // that match the pattern's last component ("*" and "?", letter case ignored) in the
    // pattern's directory. Sorted in ascending order compared without regard to case
    // (equal names in byte order), so that runs are reproducible. Hidden files are those
    // whose names start with "."; directories, devices, pipes and sockets never match. A
    // pattern without wildcards finds the one file Resolve finds. A missing directory
    // gives no names. A name is found only when the pattern's directory part followed by
    // the name resolves to that file, so host names that DOS cannot spell are left out.
    std::vector<std::string> FindFiles(std::string_view dosPattern) const;

    // --- Files ---------------------------------------------------------------------------

    // Which symbolic links a read goes through: any (member models, the converter's lists,
    // the installer's sources), or the user's own only (own_links.h), for a file whose
    // content is shown or written back where others may read it.
    enum class Links { kAny, kOwnOnly };
    // The whole content of a file, or nothing when it cannot be opened (missing, not an
    // ordinary file, no permission, a link that `links` does not go through). Throws
    // IoError (disk read error) when a read fails after the open.
    std::optional<std::string> ReadFile(std::string_view dosName, Links links = Links::kAny) const;

  private:
    struct Place {
        char drive;
        std::vector<std::string> parts;  // from the drive's root, "." and ".." applied
        bool namesLeaf;                  // the text ends in a name, not "\", "." or ".."
    };
    std::optional<Place> Locate(std::string_view dosName) const;
    // Host names of the parts, matched case-insensitively; the inner parts are directories.
    enum class Last { kAny, kDirectory, kMayBeMissing };
    std::optional<std::vector<std::string>> MatchOnDisk(const Place& place, Last last) const;
    std::filesystem::path HostPath(char drive, const std::vector<std::string>& hostParts) const;
    std::string DosForm(char drive, const std::vector<std::string>& hostParts) const;

    DriveMap drives_;                                     // absolute roots
    std::map<char, std::filesystem::path> canonical_;     // the roots with links resolved
    std::map<char, std::vector<std::string>> driveDirs_;  // per drive: host names from its root
    char currentDrive_ = 'C';
};

// Splits text into lines; CR LF and LF both end a line; a last line without an end counts.
// A CR not followed by LF is an ordinary character of its line. A Ctrl-Z (code 26) ends
// the text, as it did for DOS text files.
std::vector<std::string> SplitLines(std::string_view text);

// DOS wildcard match of one name component: "*" any run, "?" one character, case ignored.
// As with DOS, a pattern ending in ".*" or "." also matches a name without an extension
// ("*.*" matches every name, "README.*" matches "README", "*." only names without one).
bool WildcardMatch(std::string_view pattern, std::string_view name);

// The directory part of a DOS name with its last separator, to put in front of a name that
// FindFiles found: "D:..\G\" for "D:..\G\*.MOD", "D:" for "D:*.MOD", "" for "*.MOD".
std::string_view DirectoryPart(std::string_view dosName);

// True when the component holds "*" or "?".
bool HasWildcards(std::string_view component);

// A file that replaces another only when it is complete: the text goes to a temporary
// file in the same directory, which Commit renames over the target. A failed write or
// rename throws IoError (disk write error) and leaves the old file as it was; destroying
// an uncommitted writer removes the temporary file.
//
// The temporary file is hidden ("." + name + a unique suffix), so directory searches never
// see it. The new file takes the permission bits of the file it replaces, or 0666 less the
// umask for a new one. A symbolic link under the target's name is replaced by the new file
// like a file would be, and what it points to is never opened (the new file gets the bits
// of a new one). The directory is reached through the user's own links only (own_links.h):
// a planted link among its components makes the name one that cannot be created.
class ReplacingFile {
  public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ReplacingFile(ReplacingFile&& other) noexcept;
    ReplacingFile& operator=(ReplacingFile&& other) noexcept;  // discards what this one wrote
    ~ReplacingFile();

    // False when the file cannot be created (directory missing, no permission, the name
    // is a directory or holds a wildcard). Opening again first discards what an uncommitted open
    // wrote.
    bool Open(const FileSystem& fs, std::string_view dosName);
    // Writes may be buffered; a failure shows in a later Write or in Commit. Writing when
    // not open (never opened, failed, committed) throws IoError (file not open).
    void Write(std::string_view text);
    void WriteLine(std::string_view text);  // text + CR LF
    // Flushes, syncs to disk and renames over the target; the writer is closed afterwards.
    void Commit();
    bool IsOpen() const { return fd_ >= 0; }

  private:
    void Flush();
    void Discard();
    [[noreturn]] void Fail();

    std::filesystem::path target_, temp_;
    HostFd dir_;  // the directory of both, as opened
    int fd_ = -1;
    std::string name_;
    std::string buffer_;
};

}  // namespace dos
