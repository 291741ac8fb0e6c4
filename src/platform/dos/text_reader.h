#pragma once
// Line-by-line reading of a DOS text file with a bounded line length, so a huge or binary
// file costs no more memory than one buffer and one cut line.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dos/file_system.h"

namespace dos {

class TextReader {
  public:
    TextReader() = default;
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    ~TextReader();

    // Opens an ordinary file by its DOS name; false when it cannot be opened (missing, a
    // directory or device, no permission, a symbolic link somebody else planted on the way:
    // own_links.h). Opening again closes the file open before.
    bool Open(const FileSystem& files, std::string_view dosName);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // The next line without its end (CR LF or LF; a lone CR is an ordinary character), cut
    // to maxLength characters, the rest of it skipped; `cut` tells whether it was longer.
    // False at the end of the text: the end of the file or a Ctrl-Z. Throws IoError
    // (disk read error) when a read fails.
    bool ReadLine(std::size_t maxLength, std::string& line, bool& cut);
    // True when no further line follows.
    bool AtEnd();

  private:
    // The next byte, or -1 at the end of the text.
    int Peek();
    void Fill();

    int fd_ = -1;
    std::string name_;
    char buffer_[4096];
    std::size_t pos_ = 0;
    std::size_t size_ = 0;
    bool ended_ = false;
};

}  // namespace dos
