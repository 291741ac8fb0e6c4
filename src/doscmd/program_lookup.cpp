/*
 * Resolves a name in two stages and keeps nothing between calls. FindProgram builds an ordered
 * list of DOS names and takes the first that exists and resolves to a host path. Only when none
 * does is InstalledProgram asked, which checks the last component against a fixed list before it
 * touches the host's disk. Every failure ends as kNotFound with empty paths.
 */
#include "doscmd/program_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <optional>

namespace doscmd {
namespace {

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Cuts after the last separator, so "C:VOLINK" gives "VOLINK" and a name ending in a backslash
// gives an empty view. The result points into the caller's characters.
std::string_view Leaf(std::string_view name) {
    std::size_t cut = name.find_last_of("\\/:");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

bool EndsWithBat(std::string_view name) {
    // Without this check the unsigned size() - 4 below would wrap round and substr would throw.
    if (name.size() < 4) return false;
    std::string tail;
    for (char c : name.substr(name.size() - 4))
        tail += Lower(c);
    return tail == ".bat";
}

// The programs of the cycle a batch may start by name alone. Not doscmd or volgroup (a batch
// that runs them rewrites itself or nests the cycle), nor whatever else the build puts
// beside them.
constexpr std::string_view kInstalledPrograms[] = {"volink", "vo2tav", "volnkins"};

std::optional<std::filesystem::path> InstalledProgram(std::string_view name,
                                                      const std::filesystem::path& installDir) {
    // Joined to an empty directory, the leaf would become a path relative to the current
    // directory.
    if (installDir.empty()) return std::nullopt;
    std::string leaf;
    for (char c : Leaf(name)) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        // A dot is refused too, so "VOLINK.EXE" never reaches the fallback.
        if (!ok) return std::nullopt;
        leaf += Lower(c);
    }
    if (std::find(std::begin(kInstalledPrograms), std::end(kInstalledPrograms), leaf) ==
        std::end(kInstalledPrograms))
        return std::nullopt;
    std::filesystem::path path = installDir / leaf;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0)
        return std::nullopt;
    return path;
}

}  // namespace

ProgramLookup FindProgram(const dos::FileSystem& files, std::string_view name,
                          const std::filesystem::path& installDir) {
    ProgramLookup found;
    if (name.empty() || dos::HasWildcards(name)) return found;
    std::vector<std::string> candidates = {std::string(name)};
    // A name that ends in an extension is taken as written only.
    if (Leaf(name).find('.') == std::string_view::npos) {
        // The first match wins: with FOO.COM and FOO.BAT both present, FOO runs FOO.COM.
        for (const char* ext : {".EXE", ".COM", ".BAT"})
            candidates.push_back(std::string(name) + ext);
    }
    for (const std::string& candidate : candidates) {
        if (!files.FileExists(candidate)) continue;
        std::optional<std::filesystem::path> host = files.Resolve(candidate);
        if (!host) continue;
        // The host file's name decides, not the name typed; anything without a .bat ending counts
        // as a program.
        found.kind = EndsWithBat(host->filename().string()) ? ProgramLookup::Kind::kBatch
                                                            : ProgramLookup::Kind::kProgram;
        found.host = *host;
        found.dosName = candidate;
        return found;
    }
    if (std::optional<std::filesystem::path> installed = InstalledProgram(name, installDir)) {
        found.kind = ProgramLookup::Kind::kInstalled;
        found.host = *installed;
    }
    return found;
}

}  // namespace doscmd
