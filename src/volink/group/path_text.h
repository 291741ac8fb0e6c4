#pragma once
// The small path and text functions the command line box, the group settings, the file
// browser and the update cycle share. Texts are DOS texts (code page 437 bytes).

#include <string>
#include <string_view>

namespace group {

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
// The characters after the first "."; empty without one.
std::string ExtensionOf(std::string_view name);

struct FileArgument {
    std::string prefix;     // every word followed by a blank, with its blank
    std::string file;       // the last word when it holds a "."
    std::string extension;  // of the last word
};
// Splits at blanks; a last word without "." joins the prefix.
FileArgument SplitFileArgument(std::string_view text);

// A name of the 8.3 form: 1 to 8 characters, optionally "." and up to 3 more, no second ".",
// and none of the characters DOS refused in names (controls, blanks, wildcards, "/\[]:;|=,+<>).
bool IsDosName(std::string_view name);

// Appends ".TAV" to a name without extension that does not end in "." and has at most 8
// characters.
void DefaultModelExtension(std::string& name);

}  // namespace group
