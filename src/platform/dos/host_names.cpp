/*
 * Bridges DOS names, where case does not count, and host directories, where it does. One part cuts
 * a DOS name into its drive and components; the other looks a single component up in a host
 * directory, trying the exact spelling first and listing the directory only when that fails. Case
 * folding covers ASCII letters alone, and no state is kept between calls.
 */
#include "platform/dos/host_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace dos::detail {

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameNameIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

bool NameLess(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared unsigned, so bytes above 127 sort after the ASCII letters even where char is
        // signed.
        auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
        auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Reached only by names that differ at most in case; "README" goes before "readme", which
    // keeps a sort independent of the order readdir gave.
    return a < b;
}

std::vector<std::string> ListEntries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        names.emplace_back(name);
    }
    closedir(d);
    return names;
}

std::optional<std::string> MatchEntry(const std::filesystem::path& dir, std::string_view component,
                                      bool needDirectory) {
    auto fits = [&](const std::string& name) {
        struct stat st;
        // lstat accepts a link whose target is missing; the directory test below follows links.
        if (!needDirectory) return lstat((dir / name).c_str(), &st) == 0;
        return stat((dir / name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    std::string exact(component);
    if (fits(exact)) return exact;
    std::optional<std::string> best;
    for (auto& name : ListEntries(dir))
        if (SameNameIgnoreCase(name, component) && (!best || name < *best) && fits(name))
            best = name;
    return best;
}

DosNameParts SplitDosName(std::string_view name) {
    DosNameParts parts;
    if (name.size() >= 2 && name[1] == ':') {
        char c = AsciiUpper(name[0]);
        parts.drive = (c >= 'A' && c <= 'Z') ? c : '?';
        name.remove_prefix(2);
    }
    auto isSep = [](char c) { return c == '\\' || c == '/'; };
    parts.absolute = !name.empty() && isSep(name.front());
    parts.trailingSeparator = !name.empty() && isSep(name.back());
    size_t start = 0;
    // Runs one step past the end to close the last component. Empty runs are dropped, so
    // "C:\A\\B\" yields "A" and "B".
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || isSep(name[i])) {
            if (i > start) parts.components.emplace_back(name.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace dos::detail
