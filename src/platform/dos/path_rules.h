#pragma once
// The rules for directory texts that the analyser's group settings and the installer share:
// which texts name a directory, the drive prefix, and when two texts name the same one.
// Texts are DOS texts (code page 437 bytes); only ASCII letters have a case.

#include <cstddef>
#include <string>
#include <string_view>

namespace dos {

// Most characters of a stored directory name.
inline constexpr std::size_t kMaxDirectoryLength = 40;

// Valid: empty, or at most 40 characters (a trailing backslash counted) that either start
// with "\" or have ":" second. A valid text loses one trailing backslash.
bool IsValidDirName(std::string& text);
// "C:\X" -> drive "C:", path "\X"; without ":" second the drive is empty.
void SplitDrive(std::string& path, std::string& drive);
// Equal ignoring the case of ASCII letters.
bool SameTextIgnoreCase(std::string_view a, std::string_view b);
// Same path ignoring case, and same drive or at least one drive empty.
bool SameDirectory(std::string_view a, std::string_view b);

}  // namespace dos
