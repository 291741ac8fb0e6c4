#pragma once
// The hidden temporary files a program writes beside the files it replaces, made so that
// nothing is left of them for good: each is listed where a signal handler can remove it,
// and each is locked (flock) for as long as its program keeps it, so that a later run of
// the same program can tell the files of a run that died from those of one that lives.
//
// Name: "." LEAF "." PROGRAM "." PID "." HOST "." ATTEMPT, where LEAF is the target's name
// (cut to 180 bytes), PROGRAM the executable's name (letters, digits, '_', '-', '+'; at most
// 32) or the tag given, PID the creator's process id and HOST eight hex digits of a hash of
// the host name and machine id.
//
// A sweep removes a file only when all of these hold: its name has exactly that form with
// this program and this host, it is a regular file with one link owned by the effective
// user, this process does not hold it, and its lock can be taken. A file of another host is
// never touched, since its lock might not be seen over a network file system.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace dos {

// Creates a new hidden temporary file beside target (O_EXCL; mode less the umask), takes its
// lock and lists it. Before the first one in a directory (the last 64 remembered), the
// stale temporary files of the same program there are swept. tag names the program in the
// name; empty: ProgramTag(). Returns the descriptor, open for writing, and sets temp; -1
// with errno when it cannot be created.
int CreateTempFile(const std::filesystem::path& target, mode_t mode, std::filesystem::path& temp,
                   std::string_view tag = {});
// The same, made in the directory open as dirFd (target's parent, reached safely by the
// caller), never through a link at the new name; AT_FDCWD: by target's path.
int CreateTempFileAt(int dirFd, const std::filesystem::path& target, mode_t mode,
                     std::filesystem::path& temp, std::string_view tag = {});

// For a temporary file that has been renamed or removed: unlists it and releases its lock.
void ForgetTempFile(const std::filesystem::path& temp) noexcept;

// Removes every temporary file this process lists (not those a forked parent listed).
// Async-signal-safe: for a handler of a signal that ends the program.
void RemoveListedTempFiles() noexcept;

// Removes the stale temporary files of program tag (empty: this program) in dir, as the
// rules above say; the number removed.
int SweepStaleTempFiles(const std::filesystem::path& dir, std::string_view tag = {});

// The executable's name as it appears in temporary names.
const std::string& ProgramTag();

}  // namespace dos
