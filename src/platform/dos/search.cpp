// Directory search with DOS wildcards.

#include <sys/stat.h>

#include <algorithm>

#include "platform/dos/file_system.h"
#include "platform/dos/host_names.h"

namespace dos {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// stat follows links, so a link to an ordinary file counts, while directories and broken links do
// not.
bool IsOrdinaryFile(const std::filesystem::path& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Also keeps the temporary files of ReplacingFile out of searches, as their names start with a
// dot.
bool IsHidden(std::string_view name) {
    return !name.empty() && name.front() == '.';
}

// "*" any run, "?" one character; linear backtracking to the last "*".
bool GlobMatch(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star first takes an empty run; its place and the name position are remembered
            // for a retry.
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || detail::AsciiUpper(pattern[p]) ==
                                                                   detail::AsciiUpper(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching resumes behind it.
            // With "*.TXT" and "A.B.TXT" the first dot matches but "T" against "B" fails, so the
            // star grows until it covers "A.B".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace

std::string_view DirectoryPart(std::string_view dosName) {
    size_t cut = dosName.size();
    while (cut > 0 && !IsSeparator(dosName[cut - 1]))
        --cut;
    // A drive without a separator is still a directory part: "C:F.TXT" gives "C:", while
    // "C:\A\F.TXT" gives "C:\A\". The leaf can therefore be appended directly.
    if (cut == 0 && dosName.size() >= 2 && dosName[1] == ':') cut = 2;
    return dosName.substr(0, cut);
}

bool HasWildcards(std::string_view component) {
    return component.find_first_of("*?") != std::string_view::npos;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (GlobMatch(pattern, name)) return true;
    if (name.find('.') != std::string_view::npos) return false;
    // A name without an extension has an empty one for DOS: "*.*" and "*." match it.
    if (pattern.ends_with(".*")) return GlobMatch(pattern.substr(0, pattern.size() - 2), name);
    if (pattern.ends_with('.')) return GlobMatch(pattern.substr(0, pattern.size() - 1), name);
    return false;
}

// Returns bare names in their host spelling, without the directory part. The result is empty both
// when nothing matches and when the directory does not resolve.
std::vector<std::string> FileSystem::FindFiles(std::string_view dosPattern) const {
    std::vector<std::string> found;
    if (dosPattern.empty() || IsSeparator(dosPattern.back())) return found;
    size_t cut = DirectoryPart(dosPattern).size();
    std::string_view leaf = dosPattern.substr(cut);
    if (leaf.empty() || leaf == "." || leaf == "..") return found;

    if (!HasWildcards(leaf)) {
        auto path = Resolve(dosPattern);
        if (path && !IsHidden(path->filename().string()) && IsOrdinaryFile(*path))
            found.push_back(path->filename().string());
        return found;
    }
    // Without a directory part the search covers the current directory, written as ".".
    auto dir = ResolveDirectory(cut == 0 ? std::string_view(".") : dosPattern.substr(0, cut));
    if (!dir) return found;
    // A host name that DOS cannot spell ("a\\b", "x.", "q:x" beside no directory part) would
    // resolve to another file, or none, when the caller opens it by its DOS name.
    const std::string directory(dosPattern.substr(0, cut));
    auto resolvesBack = [&](const std::string& name) {
        return Resolve(directory + name) == *dir / name;
    };
    // The text tests come first, so the stat and the full name resolution are spent only on names
    // that match.
    for (auto& name : detail::ListEntries(*dir))
        if (!IsHidden(name) && WildcardMatch(leaf, name) && IsOrdinaryFile(*dir / name) &&
            resolvesBack(name))
            found.push_back(std::move(name));
    std::sort(found.begin(), found.end(),
              [](const std::string& a, const std::string& b) { return detail::NameLess(a, b); });
    return found;
}

}  // namespace dos
