/*
 * Checks a source tree against a layer table by reading its text: which folder of src/ may include
 * or link which, and whether lists and sources are named where the build would find them.
 * CheckTree turns the repository path into a canonical root and hands it to a Checker, which loads
 * the CMake lists into one map. Run then makes its passes over that map and the files on disk, and
 * they append to one shared list of findings and raise the caller's counts. The findings are
 * sorted by place at the end, and nothing is configured or compiled on the way.
 */
#include "layer_check.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string_view>
#include <utility>

namespace layers {

namespace fs = std::filesystem;

namespace {

// The folders that hold code and build lists; build trees and everything else are left out.
constexpr std::string_view kCodeFolders[] = {"src", "tests", "bench", "fuzz", "soak"};
// The folders searched for lists must include those of kCodeFolders, since a source there is
// looked up in the lists collected from here.
constexpr std::string_view kListFolders[] = {"src",  "tests",   "bench", "fuzz",
                                             "soak", "package", "cmake"};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Works on the text of the paths, without the disk. With base /r/src, /r/src/a/b.h gives "a/b.h",
// the base itself gives "." and /r/tests gives "../tests"; the callers test for these forms.
std::string Rel(const fs::path& path, const fs::path& base) {
    return path.lexically_relative(base).generic_string();
}

// Regular files below `dir` (symbolic links not followed), sorted.
std::vector<fs::path> FilesBelow(const fs::path& dir) {
    // A missing folder gives an empty result, and an error during the walk ends it with the files
    // found so far.
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // is_regular_file follows a link to its target, so links need the test of their own.
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the findings come out the same on each
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

// Extensions are given with their dot and compared exactly, so ".H" does not match ".h".
bool HasExtension(const fs::path& path, std::initializer_list<std::string_view> extensions) {
    const std::string ext = path.extension().string();
    return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

// The list at the root is taken by name, because the root itself is not among the folders searched
// below.
std::vector<fs::path> ListFiles(const fs::path& repo) {
    std::vector<fs::path> lists;
    if (fs::exists(repo / "CMakeLists.txt")) lists.push_back(repo / "CMakeLists.txt");
    for (std::string_view top : kListFolders)
        for (const fs::path& file : FilesBelow(repo / top))
            if (file.filename() == "CMakeLists.txt" || file.extension() == ".cmake")
                lists.push_back(file);
    return lists;
}

// Compares whole components: "a/../b.h" is caught, "a..b/c.h" is not. An absolute path counts too,
// since appending it to src/ with the path operator would discard src/.
bool HasDotComponent(std::string_view path) {
    if (path.starts_with('/')) return true;
    for (const fs::path& part : fs::path(path))
        if (part == "." || part == "..") return true;
    return false;
}

// One command of a CMake list with its arguments and their lines.
struct Arg {
    std::string text;
    int line;
};
// The line here is that of the command's name; an argument has its own, so that a finding in a
// long call points at the argument.
struct Call {
    std::string command;
    std::vector<Arg> args;
    int line;
};

// The commands of a CMake list; comments are skipped, quoted arguments keep their quotes
// off. Good enough for the lists of this tree: no bracket arguments.
std::vector<Call> ParseCalls(std::string_view text) {
    // A scan by character in which `i` moves forward and `line` follows the newlines passed,
    // including those inside quotes and argument lists.
    std::vector<Call> calls;
    int line = 1;
    std::size_t i = 0;
    // Stops in front of the newline, which the calling loop then counts.
    auto skipComment = [&] {
        while (i < text.size() && text[i] != '\n')
            ++i;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '#') {
            skipComment();
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const std::size_t start = i;
            while (i < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                ++i;
            Call call{
                .command = std::string(text.substr(start, i - start)), .args = {}, .line = line};
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            // A word without "(" after it is no call; the scan goes on behind it.
            if (i >= text.size() || text[i] != '(') continue;
            ++i;
            int depth = 1;
            std::string arg;
            int argLine = line;
            // Adds the argument collected so far. Empty ones are dropped, so blanks in a row, or a
            // bare "", yield no argument.
            auto endArg = [&] {
                if (!arg.empty()) call.args.push_back({.text = arg, .line = argLine});
                arg.clear();
            };
            while (i < text.size() && depth > 0) {
                const char d = text[i];
                // Quoted text joins the current argument without ending it, so blanks inside do
                // not split: a"b c"d becomes the one argument "ab cd".
                if (d == '"') {
                    if (arg.empty()) argLine = line;
                    for (++i; i < text.size() && text[i] != '"'; ++i) {
                        if (text[i] == '\n') ++line;
                        arg += text[i];
                    }
                    ++i;
                    continue;
                }
                if (d == '#') {
                    endArg();
                    skipComment();
                    continue;
                }
                if (d == '(') ++depth;
                // The depth falls just on ")". An inner pair stays in the argument's text, as in
                // if((A) AND B), whose first argument is "(A)"; the outer ")" ends the call and is
                // stepped over after the loop.
                if (d == ')' && --depth == 0) break;
                if (d == ' ' || d == '\t' || d == '\n' || d == '\r') {
                    endArg();
                    if (d == '\n') ++line;
                } else {
                    if (arg.empty()) argLine = line;
                    arg += d;
                }
                ++i;
            }
            // The last argument usually has no blank after it and is still pending here.
            endArg();
            ++i;
            calls.push_back(std::move(call));
        } else {
            ++i;
        }
    }
    return calls;
}

// Words CheckLists must not take for directories: PUBLIC would otherwise be resolved as a folder
// beside the list.
bool IsKeyword(std::string_view arg) {
    static const std::set<std::string_view> kKeywords = {
        "PUBLIC",      "PRIVATE",      "INTERFACE",
        "SYSTEM",      "BEFORE",       "AFTER",
        "LINK_PUBLIC", "LINK_PRIVATE", "LINK_INTERFACE_LIBRARIES"};
    return kKeywords.count(arg) != 0;
}

// `word` stands in `text` as a whole path: between blanks, parentheses, quotes, or after a
// variable's "}/" or a "/" of a longer path.
bool NamesPath(std::string_view text, std::string_view word) {
    // Tries further occurrences after a failed one, since the first may be part of a longer name:
    // "at.cpp" is found inside "cat.cpp", refused for the "c" before it, and searched for again.
    // The ends of the text count as blanks.
    for (std::size_t at = text.find(word); at != std::string_view::npos;
         at = text.find(word, at + 1)) {
        const char before = at == 0 ? ' ' : text[at - 1];
        const std::size_t after = at + word.size();
        const char next = after >= text.size() ? ' ' : text[after];
        const bool openOk = std::string_view(" \t\r\n(\"/").find(before) != std::string_view::npos;
        const bool closeOk = std::string_view(" \t\r\n)\"").find(next) != std::string_view::npos;
        if (openOk && closeOk) return true;
    }
    return false;
}

// Made for one run over one tree. It keeps references to the table and the counts, which must
// outlive it.
class Checker {
  public:
    // `repo` must be absolute, normalized and without a trailing slash, as CheckTree makes it: the
    // passes compare paths with it and look up lists by paths built from it.
    Checker(const fs::path& repo, const LayerTable& table, CheckCounts& counts)
        : repo_(repo), src_(repo / "src"), table_(table), counts_(counts) {
        for (const fs::path& list : ListFiles(repo))
            lists_.emplace(list, ReadText(list));
    }

    std::vector<Finding> Run(std::string_view tableName) {
        CheckFolders(tableName);
        CheckIncludes();
        CheckLinksAndRoots();
        CheckLists();
        CheckSourcesListed();
        CheckFoldersAdded();
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const Finding& a, const Finding& b) { return a.where < b.where; });
        // A member is not moved implicitly on return. The move gives the list away, so Run is
        // meant for one call per Checker.
        return std::move(findings_);
    }

  private:
    // The repository itself or a folder in it.
    bool Inside(const fs::path& dir) const {
        // Ends the upward walks of CheckSourcesListed and CheckFoldersAdded. The parent of "/" is
        // "/" again, so without this bound a walk that finds nothing would not stop.
        const std::string rel = Rel(dir, repo_);
        return !rel.empty() && !rel.starts_with("..");
    }

    void Add(const fs::path& file, int line, std::string what) {
        findings_.push_back(
            {.where = Rel(file, repo_) + ":" + std::to_string(line), .what = std::move(what)});
    }

    // Compares table and tree both ways: a folder below src/ with a CMakeLists.txt needs a row,
    // and a row needs its folder.
    void CheckFolders(std::string_view tableName) {
        for (const auto& [list, text] : lists_) {
            if (list.filename() != "CMakeLists.txt") continue;
            const std::string dir = Rel(list.parent_path(), src_);
            // Lists outside src/, and the one of src/ itself, need no row.
            if (dir.starts_with("..") || dir == ".") continue;
            if (!table_.Find(dir))
                Add(list, 1, "src/" + dir + " builds a target but is no row of the layer table");
        }
        // These findings bypass Add because their place is a row of the table, under the name the
        // caller gave, and not a path below the repository.
        for (const Layer& layer : table_.Layers())
            if (!fs::is_directory(src_ / layer.folder))
                findings_.push_back(
                    {.where = std::string(tableName) + ":" + std::to_string(layer.line),
                     .what = "no folder src/" + layer.folder});
    }

    void CheckIncludes() {
        // The first group is the opening mark, which tells "..." from <...>; the second is the
        // header's path. An include through a macro has neither mark and does not match.
        static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^">]*)[">])");
        for (const fs::path& file : FilesBelow(src_)) {
            if (!HasExtension(file, {".h", ".hpp", ".cpp", ".cc", ".c", ".inc"})) continue;
            ++counts_.files;
            const std::string rel = Rel(file, src_);
            // Without an owner there is no layer to judge the includes by, so the file gets one
            // finding and its lines are skipped.
            const Layer* owner = table_.Owner(rel);
            if (!owner) {
                Add(file, 1, "src/" + rel + " lies in no folder of the layer table");
                continue;
            }
            const std::string text = ReadText(file);
            int lineNumber = 0;
            // A last line without a newline is read up to the end of the text; `start` then lies
            // past the end and stops the loop.
            for (std::size_t start = 0; start < text.size();) {
                std::size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                const std::string line = text.substr(start, end - start);
                start = end + 1;
                ++lineNumber;
                std::smatch m;
                if (!std::regex_search(line, m, kInclude)) continue;
                CheckInclude(file, lineNumber, *owner, m[1] == "\"", m[2].str());
            }
        }
    }

    void CheckInclude(const fs::path& file, int line, const Layer& owner, bool quoted,
                      const std::string& header) {
        std::error_code ec;
        const bool belowSrc = fs::exists(src_ / header, ec);
        // Comes before the look-up in the table, which needs a plain path from src/ to tell the
        // folder. A <...> path with dots that leads to nothing from src/ is let through.
        if (HasDotComponent(header)) {
            if (quoted || belowSrc)
                Add(file, line, "\"" + header + "\" is not a path from src/ (\".\" or \"..\")");
            return;
        }
        if (!belowSrc) {
            // <...> of a system library; "..." names only headers below src/.
            if (quoted)
                Add(file, line,
                    "\"" + header + "\" is no file below src/: includes are paths from src/");
            return;
        }
        ++counts_.includes;
        // A header of the file's own folder takes this test too, so Reach has to contain the
        // folder itself for such an include to pass.
        const Layer* to = table_.Owner(header);
        if (!to) {
            Add(file, line, header + " lies in no folder of the layer table");
        } else if (!table_.Reach(owner.folder).count(to->folder)) {
            Add(file, line,
                owner.folder + " may not include " + header + ": " + to->folder +
                    " is not below it in the layer table");
        }
    }

    void CheckLinksAndRoots() {
        for (const auto& [list, text] : lists_) {
            const std::string dir = Rel(list.parent_path(), src_);
            if (dir.starts_with("..") || dir == "." || list.filename() != "CMakeLists.txt")
                continue;
            const Layer* owner = table_.Find(dir);
            if (!owner) continue;  // reported by CheckFolders
            for (const Call& call : ParseCalls(text)) {
                if (call.command == "target_link_libraries") {
                    // Starts at 1 because argument 0 is the target. PUBLIC and the like need no
                    // filter: a name that is no library of the table is skipped.
                    for (std::size_t a = 1; a < call.args.size(); ++a) {
                        const Layer* lib = table_.FindLibrary(call.args[a].text);
                        if (!lib) continue;  // a library from outside
                        ++counts_.links;
                        if (!table_.Reach(owner->folder).count(lib->folder))
                            Add(list, call.args[a].line,
                                owner->folder + " may not link " + lib->library + ": " +
                                    lib->folder + " is not below it in the layer table");
                    }
                } else if (call.command == "volink_include_root" && call.args.size() >= 2) {
                    const std::string& target = call.args[0].text;
                    const std::string& folder = call.args[1].text;
                    // The call must repeat the list's own folder and the library of its row. In
                    // src/a/b, whose row has library ab, just "ab a/b" passes.
                    if (folder != dir || owner->library != target)
                        Add(list, call.line,
                            "include root " + target + " " + folder + ": the row of src/" + dir +
                                " is " + owner->library + " " + owner->folder);
                }
            }
        }
    }

    // Looks at the .cmake files and the lists outside src/ as well, since a glob or an include
    // path there would get round the layers just the same.
    void CheckLists() {
        for (const auto& [list, text] : lists_) {
            const fs::path here = list.parent_path();
            for (const Call& call : ParseCalls(text)) {
                // Index of the first argument that can be a directory: target_include_directories
                // has its target in front.
                std::size_t first;
                // The prefix covers GLOB_RECURSE too.
                if (call.command == "file" && !call.args.empty() &&
                    call.args[0].text.starts_with("GLOB")) {
                    Add(list, call.line,
                        "file(" + call.args[0].text +
                            "): sources are listed by name, so none is built silently or not");
                    continue;
                }
                if (call.command == "include_directories") {
                    first = 0;
                } else if (call.command == "target_include_directories") {
                    first = 1;
                } else {
                    continue;
                }
                for (std::size_t a = first; a < call.args.size(); ++a) {
                    std::string dir = call.args[a].text;
                    if (IsKeyword(dir)) continue;
                    for (const auto& [var, value] :
                         {std::pair<std::string, std::string>{"${CMAKE_SOURCE_DIR}",
                                                              repo_.string()},
                          {"${PROJECT_SOURCE_DIR}", repo_.string()},
                          {"${CMAKE_CURRENT_SOURCE_DIR}", here.string()},
                          {"${CMAKE_CURRENT_LIST_DIR}", here.string()}}) {
                        // Repeats because a variable may occur more than once in an argument.
                        for (std::size_t at = dir.find(var); at != std::string::npos;
                             at = dir.find(var))
                            dir.replace(at, var.size(), value);
                    }
                    // Other variables and generator expressions have no value in the text, so such
                    // an argument is left unjudged.
                    if (dir.find("${") != std::string::npos || dir.find("$<") != std::string::npos)
                        continue;
                    fs::path path(dir);
                    if (path.is_relative()) path = here / path;
                    // Normalizing resolves the dots: "../../src" in tests/layers becomes "src".
                    std::string rel = Rel(path.lexically_normal(), repo_);
                    // "src/" keeps its slash through normalizing and would otherwise match only by
                    // the prefix below, with the slash in the message.
                    if (rel.ends_with('/')) rel.pop_back();
                    // The slash in the prefix keeps a sibling such as "srcgen" from matching.
                    if (rel == "src" || rel.starts_with("src/"))
                        Add(list, call.args[a].line,
                            "makes " + rel +
                                " an include directory: headers below src/ are reached only "
                                "through their libraries' include roots");
                }
            }
        }
    }

    // Walks from the source's folder up to the root until a CMakeLists.txt names the file relative
    // to its own folder: tests/a/b.cpp may stand as "b.cpp" in tests/a, as "a/b.cpp" in tests or
    // as "tests/a/b.cpp" at the root. Headers are left out, as they need no entry to be used.
    void CheckSourcesListed() {
        for (std::string_view top : kCodeFolders) {
            for (const fs::path& file : FilesBelow(repo_ / top)) {
                if (!HasExtension(file, {".cpp", ".cc", ".c"})) continue;
                bool named = false;
                for (fs::path dir = file.parent_path(); !named && Inside(dir);
                     dir = dir.parent_path()) {
                    auto list = lists_.find(dir / "CMakeLists.txt");
                    if (list != lists_.end()) named = NamesPath(list->second, Rel(file, dir));
                }
                if (!named)
                    Add(file, 1, Rel(file, repo_) + " is named by no CMakeLists.txt: not built");
            }
        }
    }

    // An ancestor at any height may add the folder, by its path from there. Whether that ancestor
    // is itself added is settled when its own list comes up in the loop.
    void CheckFoldersAdded() {
        for (const auto& [list, text] : lists_) {
            const fs::path dir = list.parent_path();
            if (list.filename() != "CMakeLists.txt" || dir == repo_) continue;
            bool added = false;
            for (fs::path above = dir.parent_path(); !added && Inside(above);
                 above = above.parent_path()) {
                auto it = lists_.find(above / "CMakeLists.txt");
                if (it != lists_.end()) {
                    // The loop runs on after a match, so `added` is or-ed to keep an earlier
                    // success.
                    for (const Call& call : ParseCalls(it->second))
                        added =
                            added || (call.command == "add_subdirectory" && !call.args.empty() &&
                                      fs::path(call.args[0].text).lexically_normal() ==
                                          dir.lexically_relative(above));
                }
            }
            if (!added)
                Add(list, 1, Rel(dir, repo_) + " is added by no add_subdirectory: not built");
        }
    }

    fs::path repo_, src_;
    const LayerTable& table_;
    CheckCounts& counts_;
    // Text of the lists by absolute path, filled in the constructor and then just read.
    std::map<fs::path, std::string> lists_;
    std::vector<Finding> findings_;
};

}  // namespace

// The counts are added to and not reset, so a caller can sum several trees; null means they are
// not wanted.
std::vector<Finding> CheckTree(const fs::path& repo, const LayerTable& table,
                               std::string_view tableName, CheckCounts* counts) {
    CheckCounts ignored;
    fs::path root = fs::absolute(repo).lexically_normal();
    // Normalizing "/r/." gives "/r/", which has no file name; its parent is "/r". With the slash
    // left on, the root's own list would not compare equal to the repository in CheckFoldersAdded.
    if (!root.has_filename()) root = root.parent_path();
    Checker checker(root, table, counts ? *counts : ignored);
    return checker.Run(tableName);
}

}  // namespace layers
