#pragma once
// A small file of the user's state, kept between runs in $XDG_STATE_HOME/volink (with
// ~/.local/state for XDG_STATE_HOME when that is unset, empty or not an absolute path).
// Only the user's own directory and regular files are used: the directory must belong to
// the user and be writable by nobody else, and no symbolic link is followed at either
// step, so nobody else can make the program read or overwrite another file. A file is
// replaced whole (a new file renamed over the old one), never rewritten in place.

#include <optional>
#include <string>
#include <string_view>

namespace backends {

class StateFile {
  public:
    // `name` is a plain file name (letters, digits, '.', '-', '_', not starting with '.');
    // any other leaves the state file unusable.
    explicit StateFile(const std::string& name);

    // The file's text (at most 4 KiB of it); nothing when there is none or it is not a
    // regular file of the user's in the user's own state directory.
    std::optional<std::string> Read() const;
    // Replaces the file with `text`, making the directories (mode 0700) when needed; false
    // when that cannot be done. The old file stays as it was on failure.
    bool Write(std::string_view text) const;

    // The state directory ($XDG_STATE_HOME/volink); empty when there is none to use.
    const std::string& Directory() const { return dir_; }

  private:
    int OpenDirectory(bool create) const;

    std::string dir_;
    std::string name_;
};

}  // namespace backends
