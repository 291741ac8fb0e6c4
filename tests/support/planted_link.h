#pragma once
// Symbolic links as another member of a shared directory plants them, and the file they
// aim at, whose bytes and mode a test checks afterwards.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_tree.h"

namespace testsupport {

inline constexpr uid_t kOtherUser = 65534;

// Makes `link` pointing at `target` and hands it to another user, as a member would have
// made it. False when the link is the test's own: only the superuser can hand it over.
inline bool PlantLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::filesystem::create_symlink(target, link);
    return lchown(link.c_str(), kOtherUser, kOtherUser) == 0;
}

inline mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

inline bool IsRegularFile(const std::filesystem::path& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A file outside the directories a program means to write in: what a planted link aims at.
struct OutsideFile {
    OutsideFile(const TempTree& tree, const std::string& rel,
                const std::string& text = "export SECRET=1\r\nline two\r\n")
        : path(tree.File(rel, text)), content(text) {
        chmod(path.c_str(), 0640);
    }
    // Byte for byte and mode as they were, and no second name.
    bool Untouched() const {
        struct stat st {};
        return Slurp(path) == content && lstat(path.c_str(), &st) == 0 &&
               (st.st_mode & 07777) == 0640 && st.st_nlink == 1;
    }
    std::filesystem::path path;
    std::string content;
};

}  // namespace testsupport
