#pragma once
// Reading an ordinary file a piece at a time, so that a reader holds one buffer rather than
// the whole file, whatever size the file claims.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/file_system.h"

namespace dos {

class FileReader {
  public:
    FileReader() = default;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();

    // Opens an ordinary file by its DOS name; false when it cannot be opened (missing, a
    // directory, pipe or device, no permission, or behind a planted link with kOwnOnly), as
    // for FileSystem::ReadFile. Opening again closes the file open before.
    bool Open(const FileSystem& files, std::string_view dosName,
              FileSystem::Links links = FileSystem::Links::kAny);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Up to `size` bytes from the current position; 0 at the end of the file (or when not
    // open). Throws IoError (disk read error, naming the file) when a read fails.
    std::size_t Read(char* buffer, std::size_t size);

    // Moves past the zeros of a hole that starts at the current position (a range the host
    // stores as zeros without holding it, as in a sparse file) and tells how many bytes that
    // was; 0 when no hole starts here or the host cannot tell. At the end of the file's
    // data the position moves to the end of the file.
    std::uint64_t SkipHole();

  private:
    int fd_ = -1;
    std::string name_;
};

}  // namespace dos
