#pragma once
// Where the model names come from: the command line, list files (nested), and the
// matches of each name in the directory search.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/file_system.h"

namespace vo2tav {

inline constexpr std::size_t kListLineLength = 76;
inline constexpr std::size_t kListArea = 20000;
// The names the area holds come from the first 20,000 bytes of a list file at most (each
// takes at least the bytes it was read from), so no more is read.
inline constexpr std::size_t kListTextRead = 32768;

// How far one run may expand its names. A group file holds at most 101 names, so a real
// group stays far below every limit; lists that name one another over and over (five of
// under 1 KB can ask for 10^10 merges) are refused in well under a second.
struct ExpansionLimits {
    std::size_t modelFiles = 10000;  // member files read, across every list
    std::size_t lookups = 10000;     // names looked up: list files read and directory searches
    std::size_t depth = 32;          // list files read inside one another
};

// The names a list file's text holds (up to a Ctrl-Z, as in every text file): one per line, a line
// longer than 76 characters giving its first 76 and the rest read as the next line; an empty line
// gives an empty name. Names are taken while they fit the 20,000-byte area (length + 2 each, plus
// 12 per name already held); the first that does not fit ends the list.
std::vector<std::string> ParseListFile(std::string_view text);

// A failure that ends the run: its message (with line end where it has one) and exit code.
struct Failure {
    std::string message;
    int exitCode = 1;
};

// The next member file: its name as opened and its text (as read in text mode).
struct ModelFile {
    std::string name;
    std::string text;
};

class NameSource {
  public:
    NameSource(const dos::FileSystem& fs, std::vector<std::string> commandLineNames,
               const ExpansionLimits& limits = {});

    // The next model file whose name matches, reading list files as they come. Nothing
    // when the names are used up; a Failure (exit code 1) when a list file or a match
    // cannot be opened, a list file names itself through the list files it is read from,
    // or the run would pass one of its limits: a further model file to read ("more than N
    // model files to read"), name to look up ("more than N names to look up") or list
    // file inside the open ones ("list files nested more than N deep").
    // Throws dos::IoError when a file cannot be read after it was opened.
    struct Next {
        std::optional<ModelFile> file;
        std::optional<Failure> failure;
    };
    Next NextModelFile();

  private:
    struct Level {
        std::vector<std::string> names;
        std::size_t next = 0;
        std::string identity;  // of the list file; empty for the command line
    };

    std::optional<Failure> EnterListFile(const std::string& listName);

    const dos::FileSystem& fs_;
    ExpansionLimits limits_;
    std::size_t modelFilesRead_ = 0;
    std::size_t lookups_ = 0;
    std::vector<Level> levels_;
    std::vector<std::string> matches_;
    std::size_t nextMatch_ = 0;
    std::string matchDirectory_;
};

}  // namespace vo2tav
