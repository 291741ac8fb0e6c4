// Drives, current directories and the directory commands.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/file_system.h"
#include "platform/dos/host_names.h"
#include "platform/dos/own_links.h"

namespace dos {

char FileSystem::CurrentDrive() const {
    return currentDrive_;
}

std::string FileSystem::CurrentDirectory() const {
    auto dir = driveDirs_.find(currentDrive_);
    // A drive without an entry is shown at its root.
    return DosForm(currentDrive_,
                   dir == driveDirs_.end() ? std::vector<std::string>{} : dir->second);
}

std::optional<std::string> FileSystem::CurrentDirectoryOf(char letter) const {
    auto dir = driveDirs_.find(detail::AsciiUpper(letter));
    if (dir == driveDirs_.end()) return std::nullopt;
    return DosForm(dir->first, dir->second);
}

bool FileSystem::ChangeDirectory(std::string_view dosName) {
    auto place = Locate(dosName);
    if (!place) return false;
    // Gives the names as they stand on disk, so the stored directory keeps the host's letter case
    // whatever the caller typed.
    auto host = MatchOnDisk(*place, Last::kDirectory);
    if (!host) return false;
    std::filesystem::path path = HostPath(place->drive, *host);
    // The host moves first, and driveDirs_ changes only if that worked, so a refusal leaves both
    // as they were. For another drive the directory is just remembered until ChangeDrive goes
    // there.
    if (place->drive == currentDrive_ && chdir(path.c_str()) != 0) return false;
    driveDirs_[place->drive] = std::move(*host);
    return true;
}

bool FileSystem::ChangeDrive(char letter) {
    letter = detail::AsciiUpper(letter);
    auto dir = driveDirs_.find(letter);
    if (dir == driveDirs_.end()) return false;
    if (chdir(HostPath(letter, dir->second).c_str()) != 0) {
        // The remembered directory has gone; DOS would find the drive at its root.
        if (chdir(HostPath(letter, {}).c_str()) != 0) return false;
        // Without this, CurrentDirectory would go on naming the lost directory while the host
        // stands at the root.
        dir->second.clear();
    }
    // Set only after a chdir has succeeded, so the current drive and the host's current directory
    // agree.
    currentDrive_ = letter;
    return true;
}

bool FileSystem::MakeDirectory(std::string_view dosName) {
    // DOS refuses a wildcard in a new name; on the host it would make a directory no
    // search can name.
    if (HasWildcards(dosName)) return false;
    // An existing name in another letter case comes back as it is on disk, so mkdirat fails on it
    // instead of making a second directory that differs only in case.
    auto path = ResolveForCreate(dosName);
    if (!path) return false;
    std::optional<HostPlace> place = PlaceOf(*path, false);
    if (!place) return false;
    return mkdirat(place->dir.Get(), place->leaf.c_str(), 0777) == 0;
}

bool FileSystem::DirectoryExists(std::string_view dosName) const {
    return ResolveDirectory(dosName).has_value();
}

bool FileSystem::FileExists(std::string_view dosName) const {
    auto path = Resolve(dosName);
    struct stat st;
    return path && stat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileSystem::RemoveFile(std::string_view dosName) {
    auto path = Resolve(dosName);
    if (!path) return false;
    std::optional<HostPlace> place = PlaceOf(*path, false);
    struct stat st;
    // Looks at the link itself, as unlinkat does: a link to a directory is not taken for a
    // directory and can be removed.
    if (!place || fstatat(place->dir.Get(), place->leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISDIR(st.st_mode))
        return false;
    return unlinkat(place->dir.Get(), place->leaf.c_str(), 0) == 0;
}

}  // namespace dos
