#pragma once
// Reading TAV interval model files.
//
// Lines end in CR LF or in LF alone; a Ctrl-Z ends the text. Keywords count only when the
// whole line equals them; names keep their first 30 characters. Numbers are read as the
// model editor's runtime read them: blanks, tabs and line ends before a number are
// skipped, a number ends at a blank, tab or line end, and the rest of the line after the
// last number is skipped. A number that does not parse throws IoError 106 naming the file;
// a number sought at the end of the text reads as 0.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "volink/model/ahp_hierarchy.h"

namespace model {

// The last hierarchy of the text, its weights computed (Calculation), or nothing when the
// text has no "HIERARCHY" line. The hierarchy is its own owner.
std::unique_ptr<AhpHierarchy> ReadTav(std::string_view text, const std::string& fileName);

// Text handed to the reader a piece at a time, so that reading holds one piece of it and the
// hierarchy, whatever the size of the file.
class TavSource {
  public:
    virtual ~TavSource() = default;
    // Up to `size` bytes into buffer; 0 at the end of the text.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    // Passes over the zeros that start at the current position when they can be known
    // without reading them (a hole of a sparse file) and tells how many; 0 otherwise.
    virtual std::uint64_t SkipZeros() { return 0; }
};

inline constexpr std::size_t kTavPieceSize = 64 * 1024;

// The same as reading the whole text at once.
std::unique_ptr<AhpHierarchy> ReadTav(TavSource& source, const std::string& fileName,
                                      std::size_t pieceSize = kTavPieceSize);

// The same over a stream; a stream that fails while being read throws IoError 100.
std::unique_ptr<AhpHierarchy> ReadTav(std::istream& in, const std::string& fileName);

}  // namespace model
