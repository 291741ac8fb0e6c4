#pragma once
// A file that takes the place of its target only when it is complete: a hidden temporary
// file in the target's directory, renamed over the target by Commit. Used for the output
// of a "> NAME" redirection, which the program writes through the temporary file's path,
// and for the installer's copy. The temporary file is a dos::CreateTempFile one: removed when
// a signal ends doscmd; one that a killed doscmd left is swept by the next doscmd there.

#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "platform/dos/own_links.h"

namespace doscmd {

class PendingFile {
  public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();  // removes an uncommitted temporary file

    // Creates the temporary file beside target (a host path whose directory exists). A new
    // target gets createMode less the umask; an existing one keeps its permission bits. A
    // symbolic link under the target's name is replaced like a file, as a new one, and
    // what it points to is never opened. False when the target is neither an ordinary file
    // nor a link, a planted link leads to its directory (own_links.h), or the temporary
    // file cannot be created.
    bool Create(const std::filesystem::path& target, mode_t createMode = 0666);
    // Where the content goes until Commit.
    const std::filesystem::path& TempPath() const { return temp_; }
    // Appends to the temporary file; false when the write fails.
    bool Write(std::string_view data);
    // The temporary file's size (whatever wrote it); -1 when nothing was created.
    off_t Size() const;
    // Empties the temporary file; false when that fails or nothing was created.
    bool Clear();
    // Syncs the temporary file and renames it over the target. False (the temporary file
    // removed, the target untouched) when that fails or nothing was created.
    bool Commit();

  private:
    void Discard();

    std::filesystem::path target_, temp_;
    dos::HostFd dir_;  // the directory of both, as opened
    int fd_ = -1;
    bool keepMode_ = false;
    mode_t mode_ = 0;
};

}  // namespace doscmd
