#pragma once
// Helpers of the DOS layer for matching DOS name components against host directories.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos::detail {

char AsciiUpper(char c);
bool SameNameIgnoreCase(std::string_view a, std::string_view b);
// Ascending without regard to case; names equal so are ordered by their bytes.
bool NameLess(std::string_view a, std::string_view b);

// The entry of directory dir named like component: the exact name when it exists, else
// the first in byte order of the names equal to it without regard to case. With
// needDirectory only directories (or links to them) count, for the inner parts of a name.
std::optional<std::string> MatchEntry(const std::filesystem::path& dir, std::string_view component,
                                      bool needDirectory);

// The names of a directory's entries ("." and ".." excluded); empty when it cannot be read.
std::vector<std::string> ListEntries(const std::filesystem::path& dir);

// Splits a DOS name into its drive letter (0 when it has none; '?' when the text before
// the colon is not a letter), whether it starts at the root, and its components.
struct DosNameParts {
    char drive = 0;
    bool absolute = false;
    std::vector<std::string> components;
    bool trailingSeparator = false;
};
DosNameParts SplitDosName(std::string_view name);

}  // namespace dos::detail
