/*
 * Reads the layer table out of a markdown document and answers which folders a folder may use.
 * ParseLayerTable goes through the document line by line, splits rows into cells and names, and
 * gathers errors rather than stopping at the first. LayerTable then works out the full reach of
 * each row in a single pass. That pass relies on a row using only rows above it, which the parser
 * reports when broken, so check the errors before using the table.
 */
#include "layer_table.h"

#include <utility>

namespace layers {

namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    // A blank cell becomes an empty view. Stripping "\r" as well lets documents with Windows line
    // ends parse the same way.
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The names written in backquotes, in order.
std::vector<std::string> Quoted(std::string_view cell) {
    std::vector<std::string> names;
    for (std::size_t open = cell.find('`'); open != std::string_view::npos;) {
        const std::size_t close = cell.find('`', open + 1);
        // A backquote without a partner ends the search, and the text after it is dropped.
        if (close == std::string_view::npos) break;
        names.emplace_back(cell.substr(open + 1, close - open - 1));
        open = cell.find('`', close + 1);
    }
    return names;
}

// Splits a row at its bars, keeping empty cells: "| `a` | `b` | |" gives "`a`", "`b`" and "". The
// result has at least one cell, so front() and back() are valid on it.
std::vector<std::string_view> Cells(std::string_view row) {
    std::vector<std::string_view> cells;
    row = Trim(row);
    if (row.starts_with('|')) row.remove_prefix(1);
    if (row.ends_with('|')) row.remove_suffix(1);
    for (std::size_t start = 0;;) {
        const std::size_t bar = row.find('|', start);
        cells.push_back(Trim(row.substr(start, bar - start)));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return cells;
}

// The character after the folder must be a slash, so "volink/ui" holds "volink/ui/dialogs.h" but
// not "volink/uikit/a.h".
bool Holds(std::string_view folder, std::string_view path) {
    return path == folder ||
           (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/');
}

}  // namespace

// The sets below a row are already complete when it is reached, so one pass gives indirect reach
// too: if b uses a and c uses b, c reaches a, b and c. A used folder with no row above adds
// nothing.
LayerTable::LayerTable(std::vector<Layer> layers) : layers_(std::move(layers)) {
    for (const Layer& layer : layers_) {
        std::set<std::string> reach{layer.folder};
        for (const std::string& used : layer.uses) {
            auto below = reach_.find(used);
            if (below != reach_.end()) reach.insert(below->second.begin(), below->second.end());
        }
        reach_.emplace(layer.folder, std::move(reach));
    }
}

const Layer* LayerTable::Find(std::string_view folder) const {
    for (const Layer& layer : layers_)
        if (layer.folder == folder) return &layer;
    return nullptr;
}

const Layer* LayerTable::FindLibrary(std::string_view library) const {
    for (const Layer& layer : layers_)
        if (layer.library == library) return &layer;
    return nullptr;
}

// The longest matching folder wins, so with rows for "volink" and "volink/ui" a file in volink/ui
// belongs to the latter. Null when no row holds the path.
const Layer* LayerTable::Owner(std::string_view path) const {
    const Layer* owner = nullptr;
    for (const Layer& layer : layers_)
        if (Holds(layer.folder, path) && (!owner || layer.folder.size() > owner->folder.size()))
            owner = &layer;
    return owner;
}

const std::set<std::string>& LayerTable::Reach(std::string_view folder) const {
    // Static, so the reference returned for an unknown folder stays valid after the call.
    static const std::set<std::string> kNone;
    auto it = reach_.find(folder);
    return it == reach_.end() ? kNone : it->second;
}

ParsedTable ParseLayerTable(std::string_view markdown, std::string_view name) {
    ParsedTable parsed;
    auto error = [&](int line, const std::string& what) {
        parsed.errors.push_back(std::string(name) + ":" + std::to_string(line) + ": " + what);
    };
    std::vector<Layer> rows;
    bool inSection = false;
    bool sawRow = false;
    int lineNumber = 0;
    for (std::size_t start = 0; start <= markdown.size();) {
        std::size_t end = markdown.find('\n', start);
        if (end == std::string_view::npos) end = markdown.size();
        const std::string_view line = markdown.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.starts_with("## ")) {
            // Only the next "## " heading ends the section; a "### " heading inside it does not
            // match and is passed over.
            if (inSection) break;
            inSection = Trim(line.substr(3)) == "Layers";
            continue;
        }
        // A row names its folder in backquotes; the header and the rule line do not.
        if (!inSection || !Trim(line).starts_with("| `")) continue;
        // Set before the row is validated, so a malformed row is not also reported as a missing
        // table.
        sawRow = true;
        const std::vector<std::string_view> cells = Cells(line);
        const std::vector<std::string> folder = Quoted(cells.front());
        const std::vector<std::string> library =
            cells.size() > 1 ? Quoted(cells[1]) : std::vector<std::string>{};
        // The uses are taken from the last cell, so with only two cells the library would be read
        // as a use.
        if (cells.size() < 3 || folder.size() != 1 || library.size() != 1) {
            error(lineNumber, "a row is | `folder` | `library` | ... | `uses` ... |");
            continue;
        }
        Layer layer{.folder = folder.front(),
                    .library = library.front(),
                    .uses = Quoted(cells.back()),
                    .line = lineNumber};
        for (const Layer& earlier : rows)
            if (earlier.folder == layer.folder) error(lineNumber, layer.folder + " listed twice");
        // The row itself is not in rows yet, so a folder that uses itself is an error too.
        for (const std::string& used : layer.uses) {
            bool before = false;
            for (const Layer& earlier : rows)
                before = before || earlier.folder == used;
            if (!before)
                error(lineNumber, layer.folder + " uses " + used +
                                      ", which is no row above it: arrows point down only");
        }
        // Kept even after an error, so later rows that use this folder are not reported as well.
        rows.push_back(std::move(layer));
    }
    if (!sawRow)
        parsed.errors.push_back(std::string(name) + ": no layer table under \"## Layers\"");
    parsed.table = LayerTable(std::move(rows));
    return parsed;
}

}  // namespace layers
