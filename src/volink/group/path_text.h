#pragma once
// The small path and text functions the command line box, the group settings, the file
// browser and the update cycle share. Texts are DOS texts (code page 437 bytes).

#include <string>
#include <string_view>

#include "platform/dos/path_rules.h"

namespace group {

// The directory text rules live with the DOS services, which the installer shares.
using dos::IsValidDirName;
using dos::kMaxDirectoryLength;
using dos::SameDirectory;
using dos::SameTextIgnoreCase;
using dos::SplitDrive;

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
