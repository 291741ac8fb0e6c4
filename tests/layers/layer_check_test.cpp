/*
 * Runs the layer check over the project's own tree and over temporary copies with a rule broken in
 * them. TreeCopy holds such a copy and edits files in it; its Check parses the copy's table afresh
 * and passes it with the tree to CheckTree. The case table pairs an edit, which returns the place
 * it touched, with text that a finding at that place must contain. The last test runs the built
 * command instead and looks at its exit status and output. The real tree is only read; edits land
 * in a copy.
 */
#include "layer_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "layer_table.h"
#include "support/run_program.h"
#include "support/temp_tree.h"

namespace layers {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Root of the real source tree, set by the build. Tests read it directly or copy from it, and must
// not write below it.
const fs::path kRepo = VOLINK_SOURCE_DIR;

// A copy of what the check reads of this tree: src/, the build lists at the top and the
// document with the table.
class TreeCopy {
  public:
    // The check also looks at sources in tests/, bench/, fuzz/ and soak/, but those folders are
    // not copied, so only the test on the real tree covers them. A case that needs such a folder
    // creates its own files there.
    TreeCopy() {
        fs::copy(kRepo / "src", tree_ / "src", fs::copy_options::recursive);
        fs::copy(kRepo / "cmake", tree_ / "cmake", fs::copy_options::recursive);
        fs::copy_file(kRepo / "CMakeLists.txt", tree_ / "CMakeLists.txt");
        tree_.File("docs/architecture.md", testsupport::Slurp(kRepo / "docs/architecture.md"));
    }
    const fs::path& Root() const { return tree_.Root(); }

    // Reads the document again on each call, so an edit to the copy's table counts as much as an
    // edit to its sources. A table with parse errors fails the calling test, but the tree is still
    // checked and its findings returned.
    std::vector<Finding> Check() const {
        const ParsedTable parsed = ParseLayerTable(
            testsupport::Slurp(Root() / "docs/architecture.md"), "docs/architecture.md");
        EXPECT_TRUE(parsed.errors.empty());
        return CheckTree(Root(), parsed.table, "docs/architecture.md");
    }
    // Puts `line` first in the file.
    void Prepend(const std::string& rel, const std::string& line) const {
        tree_.File(rel, line + "\n" + testsupport::Slurp(Root() / rel));
    }
    // The text goes straight after the last character, so it starts a line of its own only if the
    // file ends in a newline. Like the other edits it is const: it changes files on disk, not the
    // object, and cases can take a const TreeCopy.
    void Append(const std::string& rel, const std::string& text) const {
        tree_.File(rel, testsupport::Slurp(Root() / rel) + text);
    }
    // Replaces the first `from` in the file; the line it was on.
    int Replace(const std::string& rel, const std::string& from, const std::string& to) const {
        std::string text = testsupport::Slurp(Root() / rel);
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from << " not in " << rel;
        // EXPECT_NE does not leave the function, so a missing text has to return here, before
        // replace is called with npos. No line has number 0, so the case cannot match a finding
        // either.
        if (at == std::string::npos) return 0;
        text.replace(at, from.size(), to);
        tree_.File(rel, text);
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
    }
    // Counts newlines, so for a file that ends in one this is the number of its last line. Called
    // after Append, it gives the line where the added text ends.
    int LineCount(const std::string& rel) const {
        const std::string text = testsupport::Slurp(Root() / rel);
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    void File(const std::string& rel, const std::string& text) const { tree_.File(rel, text); }

  private:
    testsupport::TempTree tree_;
};

std::string Describe(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& f : findings)
        text += f.where + ": " + f.what + "\n";
    return text;
}

TEST(LayerCheck, ThisTreeKeepsToItsTable) {
    const ParsedTable parsed =
        ParseLayerTable(testsupport::Slurp(kRepo / "docs/architecture.md"), "architecture.md");
    ASSERT_TRUE(parsed.errors.empty());
    CheckCounts counts;
    const auto findings = CheckTree(kRepo, parsed.table, "architecture.md", &counts);
    // On failure the message lists every finding, so the test log alone shows what to correct in
    // the tree.
    EXPECT_TRUE(findings.empty()) << Describe(findings);
    // It read the tree: every library's sources, their includes and links.
    EXPECT_GT(counts.files, 100);
    // A check that read nothing would also report no findings. These lower bounds are set loosely,
    // so ordinary changes to the tree do not disturb them.
    EXPECT_GT(counts.includes, 200);
    EXPECT_GT(counts.links, 10);
}

// Each edit breaks one rule in a copy of this tree; the untouched copy passes, so every
// finding comes from the edit.
TEST(LayerCheck, AnIncludeOrLinkAcrossTheTableIsCaught) {
    struct Case {
        const char* what;
        // Makes the edit; returns the place the finding must name.
        std::function<std::string(const TreeCopy&)> edit;
        const char* finding;
    };
    const std::string closure = "src/volink/engine/closure.cpp";
    const std::string driver = "src/platform/input/mouse_driver.cpp";
    // Builds an edit for the include cases. File and line are captured by value because the
    // returned function runs later, after the parameters are gone.
    auto prepend = [](std::string file, std::string line) {
        return [file, line](const TreeCopy& t) {
            t.Prepend(file, line);
            return file + ":1";
        };
    };
    const std::vector<Case> cases = {
        {"upward", prepend(closure, "#include \"volink/model/ahp_goal.h\""),
         "volink/engine may not include volink/model/ahp_goal.h: volink/model is not below it"},
        {"upward in <>", prepend(closure, "#include <platform/dos/io_error.h>"),
         "volink/engine may not include platform/dos/io_error.h"},
        {"sideways",
         prepend("src/volink/views/weight_panel.cpp", "#include \"volink/group/directories.h\""),
         "volink/views may not include volink/group/directories.h"},
        {"sideways in platform",
         prepend("src/platform/terminal/text_screen.cpp", "#include \"platform/host/host.h\""),
         "platform/terminal may not include platform/host/host.h"},
        {"a header including upward",
         prepend("src/platform/input/key_queue.h", "#include \"platform/host/host.h\""),
         "platform/input may not include platform/host/host.h"},
        {"out of the folder with ..", prepend(driver, "#include \"../dos/io_error.h\""),
         "\"../dos/io_error.h\" is not a path from src/"},
        {".. inside a path", prepend(driver, "#include \"platform/input/../host/host.h\""),
         "is not a path from src/"},
        {"beside the file", prepend(driver, "#include \"cp437.h\""),
         "\"cp437.h\" is no file below src/"},
        {"upward link",
         [](const TreeCopy& t) {
             const std::string list = "src/volink/model/CMakeLists.txt";
             const int line = t.Replace(list, "PUBLIC engine dos", "PUBLIC engine dos ui");
             return list + ":" + std::to_string(line);
         },
         "volink/model may not link ui: volink/ui is not below it"},
        {"an include root of another folder",
         [](const TreeCopy& t) {
             const std::string list = "src/volink/ui/CMakeLists.txt";
             const int line = t.Replace(list, "volink_include_root(ui volink/ui)",
                                        "volink_include_root(ui volink)");
             return list + ":" + std::to_string(line);
         },
         "include root ui volink: the row of src/volink/ui is ui volink/ui"},
        {"src/ as everyone's include directory",
         [](const TreeCopy& t) {
             t.Append("CMakeLists.txt", "include_directories(${CMAKE_SOURCE_DIR}/src)\n");
             return "CMakeLists.txt:" + std::to_string(t.LineCount("CMakeLists.txt"));
         },
         "makes src an include directory"},
        {"a library's folder as a plain include directory",
         [](const TreeCopy& t) {
             const std::string list = "src/volink/engine/CMakeLists.txt";
             t.Append(
                 list,
                 "target_include_directories(engine PUBLIC\n  ${CMAKE_CURRENT_SOURCE_DIR}/..)\n");
             // The added command spans two lines, and the finding is expected at the second, where
             // the directory is written, not at the line with the command's name.
             return list + ":" + std::to_string(t.LineCount(list));
         },
         "makes src/volink an include directory"},
        {"sources by a glob",
         [](const TreeCopy& t) {
             const std::string list = "src/volink/views/CMakeLists.txt";
             t.Append(list, "file(GLOB more CONFIGURE_DEPENDS *.cpp)\n");
             return list + ":" + std::to_string(t.LineCount(list));
         },
         "file(GLOB): sources are listed by name"},
        {"a library with no row",
         [](const TreeCopy& t) {
             t.File("src/volink/export/CMakeLists.txt", "add_library(export export.cpp)\n");
             t.File("src/volink/export/export.cpp", "int Export() { return 0; }\n");
             // The new folder is added to the build and its source is named in its own list, so
             // the missing row is what this case tests, not a forgotten add_subdirectory or build
             // list.
             t.Append("CMakeLists.txt", "add_subdirectory(src/volink/export)\n");
             return std::string("src/volink/export/CMakeLists.txt:1");
         },
         "src/volink/export builds a target but is no row of the layer table"},
        {"a source in no folder of the table",
         [](const TreeCopy& t) {
             // A header, since a .cpp here would also break the rule that each source is named in
             // a build list.
             t.File("src/scratch/notes.h", "#pragma once\n");
             return std::string("src/scratch/notes.h:1");
         },
         "src/scratch/notes.h lies in no folder of the layer table"},
        {"a source in no build list",
         [](const TreeCopy& t) {
             // The folder has a row in the table, so the file has an owner and lacks only its
             // place in a build list.
             t.File("src/platform/dos/spare.cpp", "int Spare() { return 0; }\n");
             return std::string("src/platform/dos/spare.cpp:1");
         },
         "src/platform/dos/spare.cpp is named by no CMakeLists.txt"},
        {"a folder no list adds",
         [](const TreeCopy& t) {
             // The list names its source, which leaves the missing add_subdirectory as the broken
             // rule.
             t.File("tests/extra/CMakeLists.txt", "add_executable(extra extra.cpp)\n");
             t.File("tests/extra/extra.cpp", "int main() {}\n");
             return std::string("tests/extra/CMakeLists.txt:1");
         },
         "tests/extra is added by no add_subdirectory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh copy, so edits do not add up from one case to the next.
        TreeCopy tree;
        ASSERT_TRUE(tree.Check().empty()) << Describe(tree.Check());
        const std::string where = c.edit(tree);
        const auto findings = tree.Check();
        bool found = false;
        // Place and text must match in the same finding. Further findings caused by the same edit
        // do not fail the case.
        for (const Finding& f : findings)
            found = found || (f.where == where && f.what.find(c.finding) != std::string::npos);
        EXPECT_TRUE(found) << "wanted " << where << ": " << c.finding << "\ngot:\n"
                           << Describe(findings);
    }
}

TEST(LayerCheck, TheCommandFailsOnABrokenTreeAndNamesThePlace) {
    TreeCopy tree;
    testsupport::TempTree out;
    // The tree is passed as the REPO argument and the command runs in another directory, so it
    // cannot depend on where it is started. The quotes keep a path with spaces in one piece.
    const std::string command = std::string(LAYER_CHECK) + " '" + tree.Root().string() + "'";
    testsupport::RunResult clean = testsupport::RunIn(out.Root(), command);
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    EXPECT_THAT(clean.out, HasSubstr("none breaks the table"));

    tree.Prepend("src/volink/model/ahp_goal.cpp", "#include \"volink/ui/dialogs.h\"");
    testsupport::RunResult broken = testsupport::RunIn(out.Root(), command);
    EXPECT_EQ(broken.status, 1);
    EXPECT_THAT(broken.out, HasSubstr("src/volink/model/ahp_goal.cpp:1: volink/model may not "
                                      "include volink/ui/dialogs.h"));
    // The newline straight after "finding" rules out the plural, so this holds only when the added
    // include is the single finding.
    EXPECT_THAT(broken.out, HasSubstr(": 1 finding\n"));

    // The bottom row using one above it.
    const std::string doc = testsupport::Slurp(tree.Root() / "docs/architecture.md");
    const std::size_t rowEnd = doc.find('\n', doc.find("| `platform/dos` | `dos` |"));
    // The edit below puts a name in the row's last cell, which works only while that cell is
    // empty. The row must therefore end in "| |"; the final bar is cut off and written again after
    // the name.
    ASSERT_EQ(doc.substr(rowEnd - 3, 3), "| |");
    tree.File("docs/architecture.md",
              doc.substr(0, rowEnd - 1) + " `volink/ui` |" + doc.substr(rowEnd));
    testsupport::RunResult badTable = testsupport::RunIn(out.Root(), command);
    // The include added above is still in the tree, but the command stops at a table error before
    // it checks any source, so the status is 2 and not 1.
    EXPECT_EQ(badTable.status, 2);
    EXPECT_THAT(badTable.err, HasSubstr("platform/dos uses volink/ui, which is no row above it"));
}

}  // namespace
}  // namespace layers
