#pragma once
// Real faults for the programs' writes: a disk that fills up (the file-size limit makes a
// write fail with EFBIG, as ENOSPC would), a disk with no room at all, and a directory the
// program may not write (the tree handed to an unprivileged user, since permissions do
// not bind the superuser). Each fault lives in a forked child; the child describes what
// it saw as text, and the test compares the text and the files left on disk. (The child
// helpers live in fault.cpp: <grp.h> declares a struct group, which clashes with volink's
// namespace group.)

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include "support/temp_tree.h"
#include "support/tree_snapshot.h"

namespace failure {

namespace fs = std::filesystem;

// kNone is the control: the same run with nothing in its way.
enum class Fault { kDiskFillsUp, kDiskFull, kReadOnly, kNone };

inline const Fault kFaults[] = {Fault::kDiskFillsUp, Fault::kDiskFull, Fault::kReadOnly};

inline const char* FaultName(Fault fault) {
    switch (fault) {
        case Fault::kDiskFillsUp:
            return "disk fills up";
        case Fault::kDiskFull:
            return "disk full";
        case Fault::kReadOnly:
            return "read-only directory";
        case Fault::kNone:
            return "no fault";
    }
    return "?";
}

// In the child: from now on the fault holds. A disk that fills up takes `room` bytes of a
// file and no more; a full one takes none. False when the fault cannot be made.
bool Inject(Fault fault, rlim_t room);

// Hands the tree to the unprivileged user that a read-only fault becomes (when the test
// runs as root), and takes the right to write `dir` away until destroyed. A control
// directory beside root, handed over too, shows that user can write where it is meant to.
// The trees of these tests lie below a directory made for them under /tmp (see fault.cpp),
// so that user can reach them whatever TMPDIR says.
class ReadOnlyDirectory {
  public:
    ReadOnlyDirectory(const fs::path& root, fs::path dir);
    ~ReadOnlyDirectory();
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

    // Empty when the fault holds (probed in a child after the drop of rights); otherwise
    // why not, for the test to skip with.
    const std::string& WhyNot() const { return whyNot_; }

  private:
    fs::path dir_, control_;
    std::string whyNot_;
};

// Runs body in a forked child, on its own copy of the test's objects, and returns the text
// it gave back; a child that does not end by itself says so.
std::string InChild(const std::function<std::string()>& body);

using testsupport::Changes;
using testsupport::Snapshot;

// The hidden names below root: a temporary file left behind.
inline std::vector<std::string> HiddenFiles(const fs::path& root) {
    std::vector<std::string> hidden;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path().filename().string().starts_with(".")) hidden.push_back(e.path().string());
    return hidden;
}

}  // namespace failure
