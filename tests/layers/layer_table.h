#pragma once
// The layer table of docs/architecture.md as data: for each folder below src/, the library
// built from it and the folders it builds on. A folder may include from, and its targets
// link, only what its row reaches.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

struct Layer {
    std::string folder;             // below src/, e.g. "platform/dos"
    std::string library;            // the CMake target built from it
    std::vector<std::string> uses;  // folders it builds on directly
    int line = 0;                   // its line in the document
};

class LayerTable {
  public:
    LayerTable() = default;
    // Rows lowest first; a use of a row that is not before it reaches nothing.
    explicit LayerTable(std::vector<Layer> layers);

    const std::vector<Layer>& Layers() const { return layers_; }
    const Layer* Find(std::string_view folder) const;
    const Layer* FindLibrary(std::string_view library) const;
    // The row owning a path below src/: the deepest row folder that holds it, or null.
    const Layer* Owner(std::string_view path) const;
    // The folders `folder` may include from: itself and all that its uses reach, through
    // their rows. Empty for a folder that is no row.
    const std::set<std::string>& Reach(std::string_view folder) const;

  private:
    std::vector<Layer> layers_;
    std::map<std::string, std::set<std::string>, std::less<>> reach_;
};

struct ParsedTable {
    LayerTable table;
    std::vector<std::string> errors;  // "NAME:LINE: what is wrong"
};

// Reads the table of the "## Layers" section: its rows are "| `folder` | `library` | ... |
// `used` `used` |" (the first and second columns and the backquoted names of the last).
// Errors: no section or no rows, a folder listed twice, a use that is no earlier row.
ParsedTable ParseLayerTable(std::string_view markdown, std::string_view name);

}  // namespace layers
