#pragma once
// Checks a source tree against the layer table (layer_table.h). The compiler already
// refuses a header of a library a target does not link (each library has its own include
// root); this check keeps the includes and the links themselves to the table, and keeps
// every source in a build list.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "layer_table.h"

namespace layers {

struct Finding {
    std::string where;  // "src/volink/engine/closure.cpp:3", relative to the tree
    std::string what;
};

struct CheckCounts {
    int files = 0;     // sources and headers read below src/
    int includes = 0;  // their includes of headers below src/
    int links = 0;     // libraries of the table linked in src/'s CMake lists
};

// Everything in the tree at `repo` that breaks the table, in path order:
// - a folder below src/ with a CMakeLists.txt that is no row, a row whose folder is
//   missing, a source or header below src/ that no row holds;
// - an #include in src/ that is not a path from src/ (one with "." or ".." in it, or a
//   name relative to the including file), or of a folder outside its folder's reach;
// - a library linked in a CMakeLists.txt below src/ outside the reach of its folder, and an
//   include root (volink_include_root) that is not its row's folder and library;
// - a CMakeLists.txt anywhere that makes src/ or a folder in it an include directory, or
//   lists files with file(GLOB ...);
// - a .cpp of src/, tests/, bench/, fuzz/ or soak/ named by no CMakeLists.txt of its folder
//   or above, and a folder with a CMakeLists.txt that none above adds.
// `tableName` names the table's document in findings about its rows.
std::vector<Finding> CheckTree(const std::filesystem::path& repo, const LayerTable& table,
                               std::string_view tableName, CheckCounts* counts = nullptr);

}  // namespace layers
