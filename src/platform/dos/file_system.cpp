// Mapping DOS names onto host paths and back.

#include "platform/dos/file_system.h"

#include <sys/stat.h>

#include <system_error>

#include "platform/dos/host_names.h"

namespace dos {
namespace fs = std::filesystem;
using detail::AsciiUpper;

namespace {

// "/a/b/" becomes "/a/b", so that both compare equal component by component; "/" has no relative
// part and stays whole.
fs::path WithoutTrailingSlash(fs::path p) {
    p = p.lexically_normal();
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    return p;
}

fs::path AbsoluteNormal(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    return WithoutTrailingSlash(ec ? p : a);
}

// weakly_canonical resolves links in the part that exists and keeps the rest as text, so paths not
// yet created work too. On an error the path comes back unchanged.
fs::path Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p : WithoutTrailingSlash(c);
}

// The components of p below root, or nothing when root does not hold p. Components that
// DOS cannot spell (a backslash inside a host name) make p unreachable.
std::optional<std::vector<std::string>> Within(const fs::path& root, const fs::path& p) {
    // Comparing whole components, not text, keeps "/home/ann" from holding "/home/anna".
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q) {
        if (r->empty()) continue;  // trailing separator of the root
        if (q == p.end() || *r != *q) return std::nullopt;
    }
    std::vector<std::string> parts;
    for (; q != p.end(); ++q) {
        std::string part = q->string();
        if (part.empty() || part == ".") continue;
        if (part.find('\\') != std::string::npos) return std::nullopt;
        parts.push_back(std::move(part));
    }
    return parts;
}

bool IsDirectory(const fs::path& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

FileSystem::FileSystem(DriveMap drives) {
    for (auto& [letter, root] : drives.roots) {
        char l = AsciiUpper(letter);
        if (l < 'A' || l > 'Z' || root.empty()) continue;
        drives_.roots[l] = AbsoluteNormal(root);
        canonical_[l] = Canonical(drives_.roots[l]);
        driveDirs_[l] = {};
    }
    std::error_code ec;
    fs::path cwd = Canonical(fs::current_path(ec));
    bool found = false;
    size_t bestLength = 0;
    if (!ec) {
        for (auto& [letter, root] : canonical_) {
            auto parts = Within(root, cwd);
            size_t length = std::distance(root.begin(), root.end());
            // The root with the most components wins: with C at "/" and D at "/home/ann", the host
            // directory "/home/ann/volink" makes D current with "volink" as its directory. On a
            // tie the earlier letter stays.
            if (parts && (!found || length > bestLength)) {
                found = true;
                bestLength = length;
                currentDrive_ = letter;
                driveDirs_[letter] = *parts;
            }
        }
    }
    // The empty test comes before begin(), which must not be read in an empty map. Without drives
    // the letter is C but has no entry in driveDirs_, so Locate finds nothing.
    if (!found)
        currentDrive_ =
            drives_.roots.count('C') || drives_.roots.empty() ? 'C' : drives_.roots.begin()->first;
}

// Works on text alone; MatchOnDisk does the looking up. With "home", "ann" as the current
// directory, "..\GROUPS" gives "home", "GROUPS".
std::optional<FileSystem::Place> FileSystem::Locate(std::string_view dosName) const {
    if (dosName.empty() || dosName.find('\0') != std::string_view::npos) return std::nullopt;
    detail::DosNameParts split = detail::SplitDosName(dosName);
    // A drive of '?' fails, while zero means none was given and takes the current drive.
    if (split.drive == '?') return std::nullopt;
    Place place{split.drive ? split.drive : currentDrive_, {}, false};
    auto dir = driveDirs_.find(place.drive);
    if (dir == driveDirs_.end()) return std::nullopt;
    if (!split.absolute) place.parts = dir->second;
    for (auto& c : split.components) {
        if (c == ".") continue;
        if (c == "..") {
            // At the root there is nothing to remove, so ".." has no effect there.
            if (!place.parts.empty()) place.parts.pop_back();
            continue;
        }
        // As with DOS, "NAME." is NAME without an extension; "..." names nothing.
        size_t end = c.find_last_not_of('.');
        // "MODEL.." is cut to "MODEL". "." and ".." must be dealt with before this point, since
        // they too consist of dots only.
        if (end == std::string::npos) return std::nullopt;
        place.parts.push_back(c.substr(0, end + 1));
    }
    // Looks at the components as typed: "G1\.." may leave parts behind and yet names no leaf to
    // create.
    place.namesLeaf = !split.trailingSeparator && !split.components.empty() &&
                      split.components.back() != "." && split.components.back() != "..";
    return place;
}

// Walks down from the drive's root, replacing each part by its spelling on disk, so each match is
// looked up in the directory found before it. No parts at all gives an empty list, meaning the
// root, not a failure.
std::optional<std::vector<std::string>> FileSystem::MatchOnDisk(const Place& place,
                                                                Last lastKind) const {
    fs::path dir = drives_.roots.at(place.drive);
    if (!IsDirectory(dir)) return std::nullopt;
    std::vector<std::string> host;
    for (size_t i = 0; i < place.parts.size(); ++i) {
        bool last = i + 1 == place.parts.size();
        // Each part but the last must be a directory, or the walk could not go on; the last need
        // be one only for kDirectory.
        auto match = detail::MatchEntry(dir, place.parts[i], !last || lastKind == Last::kDirectory);
        if (!match) {
            // Only the leaf may be missing, and it then keeps the letter case it was given in. A
            // missing inner part still fails.
            if (last && lastKind == Last::kMayBeMissing) {
                host.push_back(place.parts[i]);
                break;
            }
            return std::nullopt;
        }
        dir /= *match;
        host.push_back(std::move(*match));
    }
    if (lastKind == Last::kDirectory && !IsDirectory(dir)) return std::nullopt;
    return host;
}

// The drive must be mapped, as at() throws otherwise; callers take the letter from Locate or check
// it in driveDirs_.
fs::path FileSystem::HostPath(char drive, const std::vector<std::string>& hostParts) const {
    fs::path p = drives_.roots.at(drive);
    for (auto& part : hostParts)
        p /= part;
    return p;
}

std::string FileSystem::DosForm(char drive, const std::vector<std::string>& hostParts) const {
    std::string text{drive, ':'};
    for (auto& part : hostParts)
        text += "\\" + part;
    // Only the root ends in a backslash: "C:\", but "C:\home\ann".
    if (hostParts.empty()) text += "\\";
    return text;
}

std::optional<fs::path> FileSystem::Resolve(std::string_view dosName) const {
    auto place = Locate(dosName);
    if (!place) return std::nullopt;
    auto host = MatchOnDisk(*place, Last::kAny);
    if (!host) return std::nullopt;
    return HostPath(place->drive, *host);
}

std::optional<fs::path> FileSystem::ResolveDirectory(std::string_view dosName) const {
    auto place = Locate(dosName);
    if (!place) return std::nullopt;
    auto host = MatchOnDisk(*place, Last::kDirectory);
    if (!host) return std::nullopt;
    return HostPath(place->drive, *host);
}

std::optional<fs::path> FileSystem::ResolveForCreate(std::string_view dosName) const {
    auto place = Locate(dosName);
    if (!place || !place->namesLeaf) return std::nullopt;
    // The leaf found may be a directory, so callers that need a new name or a file must check for
    // themselves.
    auto host = MatchOnDisk(*place, Last::kMayBeMissing);
    if (!host) return std::nullopt;
    return HostPath(place->drive, *host);
}

std::optional<std::string> FileSystem::ToDosName(const fs::path& host) const {
    fs::path lexical = AbsoluteNormal(host);
    fs::path resolved = Canonical(lexical);
    std::optional<std::pair<char, std::vector<std::string>>> best;
    auto consider = [&](char letter, const fs::path& root, const fs::path& p) {
        auto parts = Within(root, p);
        // Fewest parts left means the longest root: with C at "/" and D at "/groups", "/groups/g1"
        // leaves two parts on C and one on D, giving "D:\g1". On a tie the first one considered
        // stays.
        if (parts && (!best || parts->size() < best->second.size())) best.emplace(letter, *parts);
    };
    for (auto& [letter, root] : drives_.roots) {
        // The path as written is tried before its resolved form, so the caller's spelling is kept
        // when both leave equally many parts.
        consider(letter, root, lexical);
        consider(letter, canonical_.at(letter), lexical);
        consider(letter, canonical_.at(letter), resolved);
    }
    if (!best) return std::nullopt;
    return DosForm(best->first, best->second);
}

std::optional<fs::path> FileSystem::DriveRoot(char letter) const {
    auto root = drives_.roots.find(AsciiUpper(letter));
    if (root == drives_.roots.end()) return std::nullopt;
    return root->second;
}

}  // namespace dos
