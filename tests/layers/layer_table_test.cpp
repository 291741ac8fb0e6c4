/*
 * Feeds Markdown text to ParseLayerTable and checks both parts of its result, the table that
 * answers lookups and the list of errors. Two tests share one small document: the first asks what
 * each folder reaches, the second which row owns a path. Another hands in tables that break a rule
 * and expects one error each. The last reads the project's real architecture document, so an edit
 * of that document can fail here with no change of code.
 */
#include "layer_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace layers {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Folders = std::set<std::string>;

constexpr const char* kSmall =
    "# Doc\n"
    "## Layers\n"
    "\n"
    "| folder | library | holds | uses |\n"
    "| --- | --- | --- | --- |\n"
    "| `a` | `liba` | the base | |\n"
    "| `b` | `libb` | on a | `a` |\n"
    "| `c` | `libc` | on a too | `a` |\n"
    "| `c/d` | `libcd` | on b | `b` |\n"
    "\n"
    "## Build\n"
    "| `z` | `libz` | not a layer | `a` |\n";

TEST(LayerTable, ReachFollowsTheUsesDownAndNeverSideways) {
    const ParsedTable parsed = ParseLayerTable(kSmall, "doc.md");
    // The message is built only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    const LayerTable& t = parsed.table;
    ASSERT_EQ(t.Layers().size(), 4u);  // the row after the section is no layer
    EXPECT_EQ(t.Reach("a"), (Folders{"a"}));
    EXPECT_EQ(t.Reach("b"), (Folders{"a", "b"}));
    // Both b and c use a, yet neither shows up in the other's set: sharing a base gives no access
    // to a sibling.
    EXPECT_EQ(t.Reach("c"), (Folders{"a", "c"}));
    // A sub-folder with a row of its own reaches only what its row says, not its parent.
    EXPECT_EQ(t.Reach("c/d"), (Folders{"a", "b", "c/d"}));
    // A folder without a row gets an empty set, not even itself.
    EXPECT_TRUE(t.Reach("z").empty());
    EXPECT_EQ(t.Find("c/d")->line, 9);
    EXPECT_EQ(t.FindLibrary("libcd")->folder, "c/d");
}

TEST(LayerTable, AFileBelongsToTheDeepestRowThatHoldsIt) {
    const LayerTable t = ParseLayerTable(kSmall, "doc.md").table;
    struct Case {
        const char* path;
        const char* owner;  // nullptr: no row holds it
    };
    // The owner is found by whole path parts, not by leading letters: "cd/x.h" starts with "c" but
    // lies in no row's folder. "c/e/f/x.h" has no deeper row and falls back to c, while "c/d/x.h"
    // fits both c and c/d and goes to the deeper one.
    for (const Case& c : {Case{"c/d/x.h", "c/d"}, Case{"c/d", "c/d"}, Case{"c/x.h", "c"},
                          Case{"c/e/f/x.h", "c"}, Case{"cd/x.h", nullptr}, Case{"x.h", nullptr}}) {
        SCOPED_TRACE(c.path);
        const Layer* owner = t.Owner(c.path);
        if (!c.owner) {
            EXPECT_EQ(owner, nullptr);
        } else {
            // This has to stop the test, since the next line reads through the pointer.
            ASSERT_NE(owner, nullptr);
            EXPECT_EQ(owner->folder, c.owner);
        }
    }
}

TEST(LayerTable, ATableThatCannotBeTheRuleIsRefused) {
    const std::string head = "## Layers\n| folder | library | holds | uses |\n| --- |\n";
    struct Case {
        std::string markdown;
        std::string error;
    };
    // A use of a later row, of the row itself and of an unknown name all get the same message,
    // because only rows already read count as known.
    const std::vector<Case> cases = {
        {"# Doc\n## Build\n| `a` | `liba` | | |\n", "doc.md: no layer table"},
        {head + "| `a` | `liba` | | `b` |\n| `b` | `libb` | | |\n",
         "doc.md:4: a uses b, which is no row above it"},
        {head + "| `a` | `liba` | | `a` |\n", "doc.md:4: a uses a, which is no row above it"},
        {head + "| `a` | `liba` | | `q` |\n", "doc.md:4: a uses q"},
        {head + "| `a` | `liba` | | |\n| `a` | `libb` | | |\n", "doc.md:5: a listed twice"},
        {head + "| `a` | liba | | |\n", "doc.md:4: a row is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markdown);
        const ParsedTable parsed = ParseLayerTable(c.markdown, "doc.md");
        // Each broken table must give exactly one error, so one mistake may not set off further
        // messages; it also guards the front() below.
        ASSERT_EQ(parsed.errors.size(), 1u);
        EXPECT_THAT(parsed.errors.front(), HasSubstr(c.error));
    }
}

// The decisions the table of this tree holds: the engine is pure, the model knows no
// screen, pages and the group code stay apart, only back-ends and programs reach a window.
TEST(LayerTable, TheTreesTableKeepsItsLayersApart) {
    // The path is joined at compile time, which works only while VOLINK_SOURCE_DIR is defined as a
    // string literal.
    const ParsedTable parsed = ParseLayerTable(
        testsupport::Slurp(VOLINK_SOURCE_DIR "/docs/architecture.md"), "architecture.md");
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    const LayerTable& t = parsed.table;
    EXPECT_THAT(t.Reach("volink/engine"), ElementsAre("volink/engine"));
    struct Pair {
        const char* from;
        const char* to;
        bool reaches;
    };
    // Reach has a direction, so a pair says nothing about its reverse; folders that must stay
    // apart both ways, such as views and group, are listed twice.
    const Pair pairs[] = {
        {"volink/model", "volink/engine", true},
        {"volink/model", "platform/dos", true},
        {"volink/model", "volink/ui", false},
        {"volink/model", "platform/graphics", false},
        {"volink/model", "platform/host", false},
        {"volink/views", "volink/group", false},
        {"volink/group", "volink/views", false},
        {"volink/ui", "volink/model", false},
        {"platform/terminal", "platform/host", false},
        {"platform/host", "platform/terminal", false},
        {"platform/input", "platform/host", false},
        {"platform/graphics", "platform/dos", false},
        {"volink/shell", "platform/backends", false},
        {"volink", "platform/backends", true},
        {"volink/views", "volink/engine", true},
        {"volink/shell", "platform/dos", true},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.from) + " -> " + p.to);
        // A set holds a name at most once, so the count turns into a yes or no that can be
        // compared with the expected flag.
        EXPECT_EQ(t.Reach(p.from).count(p.to) == 1, p.reaches);
    }
}

}  // namespace
}  // namespace layers
