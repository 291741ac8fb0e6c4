#pragma once
// What a tree holds, to tell afterwards what a run changed in it.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace testsupport {

// Every file and directory below root (hidden ones included) by its path relative to root,
// with its content; a directory's content is "<dir>".
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::string> all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const std::string rel = std::filesystem::relative(e.path(), root).generic_string();
        all[rel] = e.is_directory() ? "<dir>" : Slurp(e.path());
    }
    return all;
}

// What differs between two snapshots: the names new or changed in `after`, then "-name"
// for each that went.
inline std::vector<std::string> Changes(const std::map<std::string, std::string>& before,
                                        const std::map<std::string, std::string>& after) {
    std::vector<std::string> changed;
    for (const auto& [name, content] : after) {
        auto old = before.find(name);
        if (old == before.end() || old->second != content) changed.push_back(name);
    }
    for (const auto& [name, content] : before)
        if (!after.count(name)) changed.push_back("-" + name);
    return changed;
}

}  // namespace testsupport
