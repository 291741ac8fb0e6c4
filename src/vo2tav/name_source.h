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
    NameSource(const dos::FileSystem& fs, std::vector<std::string> commandLineNames);

    // The next model file whose name matches, reading list files as they come. Nothing
    // when the names are used up; a Failure when a list file or a match cannot be opened,
    // or a list file names itself through the list files it is read from.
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
    std::vector<Level> levels_;
    std::vector<std::string> matches_;
    std::size_t nextMatch_ = 0;
    std::string matchDirectory_;
};

}  // namespace vo2tav
