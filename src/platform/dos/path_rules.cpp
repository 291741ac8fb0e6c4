// The directory text rules.

#include "platform/dos/path_rules.h"

namespace dos {

namespace {

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool IsValidDirName(std::string& text) {
    if (text.empty()) return true;
    if (text.size() > kMaxDirectoryLength) return false;
    const bool rooted = text[0] == '\\';
    const bool drive = text.size() >= 2 && text[1] == ':';
    // "X" fails because neither form applies, and "\:" because both do.
    if (rooted == drive) return false;  // one form or the other, never both
    // Cut only after the length check, so the backslash counts towards the 40. A lone "\" becomes
    // empty and "C:\" becomes "C:".
    if (text.back() == '\\') text.pop_back();
    return true;
}

void SplitDrive(std::string& path, std::string& drive) {
    if (path.size() >= 2 && path[1] == ':') {
        drive = path.substr(0, 2);
        path.erase(0, 2);
    } else {
        drive.clear();
    }
}

bool SameTextIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

bool SameDirectory(std::string_view a, std::string_view b) {
    std::string pathA(a), pathB(b), driveA, driveB;
    SplitDrive(pathA, driveA);
    SplitDrive(pathB, driveB);
    if (!SameTextIgnoreCase(pathA, pathB)) return false;
    // An empty drive matches any drive, so this is no true equivalence: "C:\X" and "D:\X" both
    // equal "\X" but not each other. Do not use it to group or key directories.
    return driveA.empty() || driveB.empty() || SameTextIgnoreCase(driveA, driveB);
}

}  // namespace dos
