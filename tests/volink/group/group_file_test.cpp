/*
 * Follows a group file from its bytes on disk, through the list window in which entries are
 * marked, to the file written back. Reading yields at most 100 names, browsing sets them against
 * the model files of the group directory, and editing adds the checks on the command text and the
 * saving. Cases run on one fixture with C:\VOLINK current and C:\GROUPS as group directory, and
 * judge the returned list, the captured frames, the message boxes and the files left behind.
 * Scripted input has to follow the order of the boxes, since a box takes its key before the list
 * window gets the rest.
 */
#include "volink/group/group_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "volink/group/group_rig.h"

namespace group {
namespace {

using grouptest::At;
using grouptest::Boxes;
using grouptest::ClickEntry;
using grouptest::EntryX;
using grouptest::EntryY;
using grouptest::ExpectedBox;
using grouptest::GroupRig;
using grouptest::ShowsText;
using BoxList = std::vector<std::vector<std::uint8_t>>;

// The background handed to ShowsText with the text colour; entries change only their text colour
// when they are marked.
constexpr int kGrey = ui::kLightGrey;
// The header button at x 300 has two meanings: the right mouse button selects, the left one acts
// as ESC. The text has no line end, so input added after it must begin with one.
constexpr const char* kSelect = "click right 300 10";

// C:\VOLINK is the current directory, C:\GROUPS the group directory.
struct Groups {
    // Model files are created empty because the list depends on their names, not on their content.
    explicit Groups(const std::string& script, const std::vector<std::string>& models = {})
        : rig(script) {
        rig.tree.Dir("c/volink");
        rig.tree.Dir("c/groups");
        for (const std::string& m : models)
            rig.tree.File("c/groups/" + m, "");
        EXPECT_TRUE(rig.files.ChangeDirectory("\\VOLINK"));
    }
    void GroupFile(const std::string& content, const std::string& name = "G1.GRP") {
        rig.tree.File("c/groups/" + name, content);
    }
    std::string Written(const std::string& rel) const { return testsupport::Slurp(rig.C(rel)); }
    GroupRig rig;
    Directories dirs{"C:\\VOLINK", "C:\\GROUPS"};
};

// "+A.MOD -B.MOD": each entry with its mark.
std::string Shown(const FileList& list) {
    std::string text;
    // An empty list gives "", which is also the text the browsing cases expect after a cancel.
    for (const FileEntry& e : list.entries)
        text += (text.empty() ? "" : " ") + std::string(e.marked ? "+" : "-") + e.name;
    return text;
}

// Both ends are included, and an end below the start gives no names. The limit cases rely on this
// when they ask for 0 models.
std::vector<std::string> Numbered(const char* format, int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, format, i);
        names.push_back(name);
    }
    return names;
}
// The last line gets its CR LF too, so text appended to the result starts a new line instead of
// lengthening the last name.
std::string AsLines(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names)
        text += n + "\r\n";
    return text;
}

TEST(GroupFileRead, LinesCutAndOddBytes) {
    const struct {
        const char* what;
        // Content with a NUL is built with an explicit length, because a plain literal would end
        // at the NUL. "A", NUL, "B.MOD", CR and LF make 9 characters, of which 7 are the entry.
        std::string content;
        std::vector<std::string> entries;
        bool tooMany;
    } cases[] = {
        {"CR LF and LF", "A.MOD\r\nB.MOD\nC.MOD", {"A.MOD", "B.MOD", "C.MOD"}, false},
        {"blank lines give no entry", "\r\nA.MOD\r\n\r\n\nB.MOD\r\n", {"A.MOD", "B.MOD"}, false},
        {"cut to 12, the rest dropped",
         "ABCDEFGH.MODXYZ\r\nB.MOD\r\n",
         {"ABCDEFGH.MOD", "B.MOD"},
         false},
        {"a very long line is one line",
         std::string(100000, 'x') + "\r\nB.MOD\r\n",
         {std::string(12, 'x'), "B.MOD"},
         false},
        {"NUL is a character", std::string("A\0B.MOD\r\n", 9), {std::string("A\0B.MOD", 7)}, false},
        {"a lone CR is a character", "A\rB.MOD\r\n", {"A\rB.MOD"}, false},
        {"Ctrl-Z ends the text", "A.MOD\r\nB\x1a.MOD\r\nC.MOD\r\n", {"A.MOD", "B"}, false},
        {"0xFF bytes", "\xff\xff.MOD\r\n\xff\r\n", {"\xff\xff.MOD", "\xff"}, false},
        {"100 lines", AsLines(Numbered("E%03d", 1, 100)), Numbered("E%03d", 1, 100), false},
        {"101st line dropped", AsLines(Numbered("E%03d", 1, 101)), Numbered("E%03d", 1, 100),
         false},
        {"101st line without its end", AsLines(Numbered("E%03d", 1, 100)) + "E101",
         Numbered("E%03d", 1, 100), false},
        {"102 lines", AsLines(Numbered("E%03d", 1, 102)), Numbered("E%03d", 1, 100), true},
        {"a 102nd line that is empty", AsLines(Numbered("E%03d", 1, 101)) + "\r\n",
         Numbered("E%03d", 1, 100), true},
        {"blank lines count as lines", "\r\n" + AsLines(Numbered("E%03d", 1, 100)),
         Numbered("E%03d", 1, 99), false},
        {"a long 101st line", AsLines(Numbered("E%03d", 1, 100)) + std::string(9000, 'y'),
         Numbered("E%03d", 1, 100), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Groups g("");
        g.GroupFile(c.content);
        // The name is given in lower case while the file is G1.GRP, so the lookup must ignore
        // letter case.
        const GroupFileEntries read = ReadGroupFile(g.rig.files, "C:\\GROUPS\\g1.grp");
        EXPECT_EQ(read.entries, c.entries);
        EXPECT_EQ(read.tooMany, c.tooMany);
    }
    Groups g("");
    g.rig.tree.Dir("c/groups/DIR.GRP");
    // A missing file, a directory in its place and a missing parent directory all read as an empty
    // group without the tooMany flag.
    for (const char* name : {"C:\\GROUPS\\NONE.GRP", "C:\\GROUPS\\DIR.GRP", "C:\\NODIR\\G.GRP"}) {
        const GroupFileEntries read = ReadGroupFile(g.rig.files, name);
        EXPECT_TRUE(read.entries.empty()) << name;
        EXPECT_FALSE(read.tooMany) << name;
    }
}

// Model files come first, marked if the group file names them. Group entries that match no listed
// file follow at the end, already marked, so filters and vanished files are kept.
TEST(BrowseGroupFiles, MarksTheListingByTheGroupFile) {
    // In the 8.3 case C.TAV is in the list because the group file names it, not because it was
    // found as a model. LONGERNAME.MOD and D.MODX do not fit 8.3 and are left out.
    const struct {
        const char* what;
        std::vector<std::string> models;
        std::string groupFile;  // "-": none
        const char* listed;
    } cases[] = {
        {"matched, unmatched, appended",
         {"A.MOD", "B.MOD"},
         "A.MOD\r\nX*.MOD\r\n",
         "+A.MOD -B.MOD +X*.MOD"},
        {"letter case ignored", {"A.MOD", "B.MOD"}, "a.mod\r\nb.MoD\r\n", "+A.MOD +B.MOD"},
        {"a repeated entry marks once", {"A.MOD", "B.MOD"}, "A.MOD\r\na.mod\r\n", "+A.MOD -B.MOD"},
        {"a file no longer there", {"B.MOD"}, "GONE.MOD\r\nB.MOD\r\n", "+B.MOD +GONE.MOD"},
        {"no group file", {"A.MOD", "B.MOD"}, "-", "-A.MOD -B.MOD"},
        {"no files, only entries", {}, "X*.MOD\r\nY?.MOD\r\n", "+X*.MOD +Y?.MOD"},
        {"only model files and 8.3 names",
         {"A.MOD", "C.TAV", "LONGERNAME.MOD", "D.MODX"},
         "C.TAV\r\n",
         "-A.MOD +C.TAV"},
        {"nothing at all", {}, "-", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Groups g(kSelect, c.models);
        // Without a group file nothing starts marked; that is an ordinary new group and shows no
        // box.
        if (c.groupFile != "-") g.GroupFile(c.groupFile);
        EXPECT_EQ(Shown(BrowseGroupFiles(g.rig.dialogs, g.dirs, "G1.GRP")), c.listed);
        EXPECT_TRUE(Boxes(g.rig).empty());
        EXPECT_TRUE(g.rig.Restored());
    }
}

TEST(BrowseGroupFiles, DrawsMarksInRedAndRedrawsAChange) {
    Groups g(ClickEntry("left", 2) + ClickEntry("left", 1) + kSelect, {"A.MOD", "B.MOD"});
    g.GroupFile("A.MOD\r\nX*.MOD\r\n");
    EXPECT_EQ(Shown(BrowseGroupFiles(g.rig.dialogs, g.dirs, "G1.GRP")), "-A.MOD +B.MOD +X*.MOD");
    // One frame for the opening and one for each of the two clicks. Selecting draws no further
    // frame.
    ASSERT_EQ(g.rig.frames.size(), 3u);
    const struct {
        // Text colours of the three entries, one row per frame. A and X* start red from the group
        // file, the first click turns B red, and the second turns A black again.
        int a, b, x;
    } colours[] = {{ui::kRed, ui::kBlack, ui::kRed},
                   {ui::kRed, ui::kRed, ui::kRed},
                   {ui::kBlack, ui::kRed, ui::kRed}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const gfx::Page& f = g.rig.frames[i];
        EXPECT_TRUE(ShowsText(f, 10, 15, "G1.GRP", ui::kBlack, kGrey));
        EXPECT_TRUE(ShowsText(f, 122, 15, "PREV    Next", ui::kBlack, kGrey, false));
        EXPECT_TRUE(ShowsText(f, 234, 15, "ESC   Select", ui::kBlack, kGrey));
        EXPECT_TRUE(ShowsText(f, 10, 35, "A.MOD", colours[i].a, kGrey));
        EXPECT_TRUE(ShowsText(f, 10, 45, "B.MOD", colours[i].b, kGrey));
        EXPECT_TRUE(ShowsText(f, 10, 55, "X*.MOD", colours[i].x, kGrey));
        // Entries stand 10 pixels apart, at 35, 45 and 55, so this is the first free row and must
        // be empty.
        EXPECT_TRUE(ShowsText(f, 10, 65, "", ui::kBlack, kGrey));
        EXPECT_EQ(At(f, 114, 200), ui::kRed);
        EXPECT_EQ(At(f, 100, 348), ui::kRed);
    }
    EXPECT_TRUE(g.rig.Restored());
}

// A left click toggles one entry. A right click sets an anchor, and the next right click toggles
// everything between the two, in either direction, instead of marking it. In "two ranges" entries
// 1 to 2 are toggled, then 2 to 5, so B is switched twice and ends unmarked. A left click in
// between drops the anchor, and a click below the last entry sets none.
TEST(BrowseGroupFiles, MarkingKeysAndButtons) {
    const std::string insert = "key INSERT\n", backspace = "key BACKSPACE\n";
    const struct {
        const char* what;
        // Each piece ends with a line end, so kSelect can be joined on directly. In the ESC cases
        // the window is already closed and the Select goes unused.
        std::string script;  // Select follows
        // A typed filter is appended as a marked entry and cut to 12 characters: A to P leaves
        // ABCDEFGHIJKL. Confirming the box empty or leaving it with ESC adds nothing.
        const char* listed;  // "": cancelled
    } cases[] = {
        {"nothing", "", "-A.MOD -B.MOD -C.MOD -D.MOD -E.MOD"},
        {"left toggles", ClickEntry("left", 1) + ClickEntry("left", 3) + ClickEntry("left", 1),
         "-A.MOD -B.MOD +C.MOD -D.MOD -E.MOD"},
        {"range downwards", ClickEntry("right", 2) + ClickEntry("right", 4),
         "-A.MOD +B.MOD +C.MOD +D.MOD -E.MOD"},
        {"range upwards", ClickEntry("right", 4) + ClickEntry("right", 2),
         "-A.MOD +B.MOD +C.MOD +D.MOD -E.MOD"},
        {"a range toggles each",
         ClickEntry("left", 3) + ClickEntry("right", 1) + ClickEntry("right", 4),
         "+A.MOD +B.MOD -C.MOD +D.MOD -E.MOD"},
        {"one-entry range", ClickEntry("right", 5) + ClickEntry("right", 5),
         "-A.MOD -B.MOD -C.MOD -D.MOD +E.MOD"},
        {"left clears the anchor",
         ClickEntry("right", 1) + ClickEntry("left", 3) + ClickEntry("right", 5),
         "-A.MOD -B.MOD +C.MOD -D.MOD -E.MOD"},
        {"two ranges",
         ClickEntry("right", 1) + ClickEntry("right", 2) + ClickEntry("right", 2) +
             ClickEntry("right", 5),
         "+A.MOD -B.MOD +C.MOD +D.MOD +E.MOD"},
        {"below the last entry: no anchor",
         ClickEntry("right", 7) + ClickEntry("right", 2) + ClickEntry("right", 3),
         "-A.MOD +B.MOD +C.MOD -D.MOD -E.MOD"},
        {"title bar: nothing", "click left 50 10\nclick right 50 10\n" + ClickEntry("right", 3),
         "-A.MOD -B.MOD -C.MOD -D.MOD -E.MOD"},
        {"Insert marks all", insert, "+A.MOD +B.MOD +C.MOD +D.MOD +E.MOD"},
        {"Backspace unmarks all", insert + backspace, "-A.MOD -B.MOD -C.MOD -D.MOD -E.MOD"},
        {"Insert then toggle", insert + ClickEntry("left", 2),
         "+A.MOD -B.MOD +C.MOD +D.MOD +E.MOD"},
        {"other keys do nothing", "key a\nkey F1\nkey TAB\nkey DELETE\n",
         "-A.MOD -B.MOD -C.MOD -D.MOD -E.MOD"},
        {"paging on one page does nothing", "click left 150 10\nclick right 150 10\n",
         "-A.MOD -B.MOD -C.MOD -D.MOD -E.MOD"},
        {"a filter", "key ENTER\ntype X*.MOD\nkey ENTER\n",
         "-A.MOD -B.MOD -C.MOD -D.MOD -E.MOD +X*.MOD"},
        {"a filter of 12", "key ENTER\ntype ABCDEFGHIJKLMNOP\nkey ENTER\n",
         "-A.MOD -B.MOD -C.MOD -D.MOD -E.MOD +ABCDEFGHIJKL"},
        {"no filter typed", "key ENTER\nkey ENTER\n", "-A.MOD -B.MOD -C.MOD -D.MOD -E.MOD"},
        {"filter box cancelled", "key ENTER\ntype Q\nkey ESC\n",
         "-A.MOD -B.MOD -C.MOD -D.MOD -E.MOD"},
        {"ESC", ClickEntry("left", 1) + "key ESC\n", ""},
        {"ESC in the header", ClickEntry("left", 1) + "click left 300 10\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Groups g(c.script + kSelect, {"A.MOD", "B.MOD", "C.MOD", "D.MOD", "E.MOD"});
        EXPECT_EQ(Shown(BrowseGroupFiles(g.rig.dialogs, g.dirs, "G1.GRP")), c.listed);
        // (The filter box looks like a message box.)
        if (c.script.find("ENTER") == std::string::npos) {
            EXPECT_TRUE(Boxes(g.rig).empty());
        }
        EXPECT_TRUE(g.rig.Restored());
    }
}

// The list holds 100 entries, and files are placed before unmatched group entries. With 98 files,
// X1 and X2 take the last two places and X3 is left out, while M001.MOD needs no place because it
// marks a listed file. With 150 files, M120.MOD is beyond the cut and finds no place at the end
// either.
TEST(BrowseGroupFiles, LimitsAndTheirMessages) {
    const std::string tooManyFiles = "Too many C:\\GROUPS\\*.MOD@files to be included.";
    const std::string notIncluded = "Some objects from G1.GRP could not be included.";
    const std::string tooManyLines = "File G1.GRP contains too many objects.";
    const struct {
        const char* what;
        int models;  // M001.MOD ...
        std::string groupFile;
        std::size_t count;
        std::vector<std::string> marked;  // in list order
        // The order matters: too many lines in the group file, then too many model files, then
        // entries that found no place.
        std::vector<std::string> boxes;
    } cases[] = {
        {"150 files",
         150,
         "M050.MOD\r\nM120.MOD\r\nX*.MOD\r\n",
         100,
         {"M050.MOD"},
         {tooManyFiles, notIncluded}},
        {"101 files, all entries listed", 101, "M001.MOD\r\n", 100, {"M001.MOD"}, {tooManyFiles}},
        {"100 files and an entry for none", 100, "X*.MOD\r\n", 100, {}, {notIncluded}},
        {"room for some",
         98,
         "X1\r\nX2\r\nX3\r\nM001.MOD\r\n",
         100,
         {"M001.MOD", "X1", "X2"},
         {notIncluded}},
        {"room for all", 97, "X1\r\nX2\r\nX3\r\n", 100, {"X1", "X2", "X3"}, {}},
        {"101 lines", 0, AsLines(Numbered("E%03d", 1, 101)), 100, Numbered("E%03d", 1, 100), {}},
        {"102 lines",
         0,
         AsLines(Numbered("E%03d", 1, 102)),
         100,
         Numbered("E%03d", 1, 100),
         {tooManyLines}},
        {"all three",
         101,
         AsLines(Numbered("E%03d", 1, 102)),
         100,
         {},
         {tooManyLines, tooManyFiles, notIncluded}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string script;
        // One key for each expected box. With a key too few, a box would take the click meant for
        // Select.
        for (std::size_t i = 0; i < c.boxes.size(); ++i)
            script += "key x\n";
        Groups g(script + kSelect, Numbered("M%03d.MOD", 1, c.models));
        g.GroupFile(c.groupFile);
        const FileList list = BrowseGroupFiles(g.rig.dialogs, g.dirs, "G1.GRP");
        EXPECT_EQ(list.Count(), c.count);
        std::vector<std::string> marked;
        for (const FileEntry& e : list.entries)
            if (e.marked) marked.push_back(e.name);
        // Marked names are compared in list order, so this also checks that appended entries come
        // after the files.
        EXPECT_EQ(marked, c.marked);
        BoxList expected;
        for (const std::string& b : c.boxes)
            expected.push_back(ExpectedBox(b));
        EXPECT_EQ(Boxes(g.rig), expected);
        EXPECT_TRUE(g.rig.Restored());
    }
}

// A page holds 96 entries, so slot 2 of page 2 is entry 98. The anchor set on page 1 has to
// survive the page change for the range to include 95 to 98.
TEST(BrowseGroupFiles, RangeAcrossPagesAndTheFullList) {
    {
        // Anchor on entry 95 of page 1, the range ends on entry 2 of page 2 (98).
        Groups g(
            ClickEntry("right", 95) + "click right 150 10\n" + ClickEntry("right", 2) + kSelect,
            Numbered("M%03d.MOD", 1, 99));
        const FileList list = BrowseGroupFiles(g.rig.dialogs, g.dirs, "G1.GRP");
        ASSERT_EQ(list.Count(), 99u);
        // Indexes count from 0: entries 95 to 98 are indexes 94 to 97.
        for (std::size_t i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.entries[i].marked, i >= 94 && i <= 97) << i;
        ASSERT_EQ(g.rig.frames.size(), 3u);  // page 1, page 2, the range
        const gfx::Page& page2 = g.rig.frames[1];
        EXPECT_TRUE(ShowsText(page2, EntryX(1), EntryY(1), "M097.MOD", ui::kBlack, kGrey));
        // 99 - 96 = 3 entries stand on page 2, so slot 4 is empty.
        EXPECT_TRUE(ShowsText(page2, EntryX(4), EntryY(4), "", ui::kBlack, kGrey));
        const gfx::Page& marked = g.rig.frames[2];
        EXPECT_TRUE(ShowsText(marked, EntryX(1), EntryY(1), "M097.MOD", ui::kRed, kGrey));
        EXPECT_TRUE(ShowsText(marked, EntryX(2), EntryY(2), "M098.MOD", ui::kRed, kGrey));
        EXPECT_TRUE(ShowsText(marked, EntryX(3), EntryY(3), "M099.MOD", ui::kBlack, kGrey));
    }
    {
        // A filter fills the list to 100 and shows on page 2; the next one is refused.
        Groups g(
            "key ENTER\ntype F1\nkey ENTER\nkey ENTER\ntype F2\nkey ENTER\nkey x\n"
            "click right 150 10\n" +
                std::string(kSelect),
            Numbered("M%03d.MOD", 1, 99));
        const FileList list = BrowseGroupFiles(g.rig.dialogs, g.dirs, "G1.GRP");
        ASSERT_EQ(list.Count(), 100u);
        EXPECT_EQ(list.entries.back().name, "F1");
        EXPECT_TRUE(list.entries.back().marked);
        // The filter box is picked up as a message box too, so only the last one is compared here.
        const BoxList boxes = Boxes(g.rig);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), ExpectedBox("The list is already full."));
        const gfx::Page& page2 = g.rig.frames.back();
        // F1 is entry 100, and 100 - 96 = 4 puts it in slot 4. The refused F2 must not show up in
        // slot 5.
        EXPECT_TRUE(ShowsText(page2, EntryX(4), EntryY(4), "F1", ui::kRed, kGrey));
        EXPECT_TRUE(ShowsText(page2, EntryX(5), EntryY(5), "", ui::kBlack, kGrey));
        EXPECT_TRUE(g.rig.Restored());
    }
}

// The marked entries are written in list order, one per line, whatever their order in the old
// file. With B and X* in the file and A clicked, the result is A, B, X*. The command's name is
// trimmed and cut to 8 characters before .GRP is added, so LONGGROUPNAME becomes LONGGROU.GRP.
TEST(EditGroupFile, ComposesAndWritesTheGroupFile) {
    const std::string a = ClickEntry("left", 1), b = ClickEntry("left", 2), all = "key INSERT\n";
    // Both scripts end with a key for the "was not changed" box. Selecting from an empty list is
    // treated like a cancel and creates no file.
    const std::string esc = "key ESC\nkey x", nothing = std::string(kSelect) + "\nkey x";
    const std::string unchanged = "File G1.GRP was not changed.";
    const struct {
        const char* what;
        const char* command;
        const char* groupDirectory;
        std::string script;
        const char* file;     // the group file, below the tree
        std::string before;   // its content before, "-": none
        // An empty string and "-" are different results. Unmarking everything and selecting leaves
        // a file of no bytes, while a cancelled new group leaves no file.
        std::string content;  // afterwards, "-": none
        std::string box;
    } cases[] = {
        // clang-format off
        {"a bare name", "G1", "C:\\GROUPS", a + kSelect,
         "c/groups/G1.GRP", "-", "A.MOD\r\n", ""},
        {"cut to 8", "LONGGROUPNAME", "C:\\GROUPS", b + kSelect,
         "c/groups/LONGGROU.GRP", "-", "B.MOD\r\n", ""},
        {"blanks around it", " G1  ", "C:\\GROUPS", a + kSelect,
         "c/groups/G1.GRP", "-", "A.MOD\r\n", ""},
        {"list order, filters kept", "G1", "C:\\GROUPS", a + kSelect,
         "c/groups/G1.GRP", "B.MOD\r\nX*.MOD\r\n", "A.MOD\r\nB.MOD\r\nX*.MOD\r\n", ""},
        {"the file in its own letter case", "G1", "C:\\GROUPS", b + kSelect,
         "c/groups/g1.grp", "A.MOD\r\n", "A.MOD\r\nB.MOD\r\n", ""},
        {"nothing marked: an empty file", "G1", "C:\\GROUPS", a + kSelect,
         "c/groups/G1.GRP", "A.MOD\r\n", "", ""},
        {"cancelled", "G1", "C:\\GROUPS", a + esc,
         "c/groups/G1.GRP", "B.MOD\r\n", "B.MOD\r\n", unchanged},
        {"cancelled, no file", "G1", "C:\\GROUPS", a + esc,
         "c/groups/G1.GRP", "-", "-", unchanged},
        {"nothing to list", "G1", "C:\\EMPTY", nothing,
         "c/empty/G1.GRP", "-", "-", unchanged},
        {"no group directory: the current one", "G1", "", all + kSelect,
         "c/volink/G1.GRP", "-", "C.MOD\r\n", ""},
        {"another drive", "G1", "D:\\GROUPS", all + kSelect,
         "d/groups/G1.GRP", "-", "M.MOD\r\n", ""},
        {"a wildcard names no file", "G*", "C:\\GROUPS", all + kSelect + "\nkey x",
         "c/groups/G*.GRP", "-", "-", "Access to G*.GRP denied."},
        // The converter would read them as a list file and an option.
        {"entries read as a list or an option", "G1", "C:\\GROUPS", "key x\n" + all + kSelect,
         "c/groups/G1.GRP", "@A.MOD\r\n-B.MOD\r\nX*.MOD\r\n", "A.MOD\r\nB.MOD\r\nX*.MOD\r\n",
         "Some objects from G1.GRP could not be included."},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Groups g(c.script, {"A.MOD", "B.MOD"});
        // Files with other names in the current directory and on drive D, so the content written
        // shows which directory was listed.
        g.rig.tree.File("c/volink/C.MOD", "");
        g.rig.tree.File("d/groups/M.MOD", "");
        g.rig.tree.Dir("c/empty");
        // Set before the call because both the list and the place of the written file follow from
        // it. When it is empty, the current directory C:\VOLINK is used.
        g.dirs.GroupDirectory = c.groupDirectory;
        if (c.before != "-") g.rig.tree.File(c.file, c.before);
        // True means that the command was taken as a group name, not that a file was written:
        // cancelled and denied edits return true as well.
        EXPECT_TRUE(EditGroupFile(g.rig.dialogs, g.dirs, c.command));
        const std::filesystem::path file = g.rig.tree / c.file;
        if (c.content == "-") {
            EXPECT_FALSE(std::filesystem::exists(file));
        } else {
            // Compared byte for byte, which covers the CR LF after the last entry and the absence
            // of anything else.
            EXPECT_EQ(testsupport::Slurp(file), c.content);
        }
        // Nothing else in the directory: no temporary file left, no second letter case.
        std::vector<std::string> others = g.rig.tree.Entries(file.parent_path().string());
        // Taking out the expected name leaves the model files. The case with g1.grp would leave a
        // G1.GRP here if saving ignored the existing spelling.
        std::erase(others, file.filename().string());
        for (const std::string& name : others)
            EXPECT_TRUE(name.ends_with(".MOD")) << name;
        BoxList expected;
        if (!c.box.empty()) expected.push_back(ExpectedBox(c.box));
        EXPECT_EQ(Boxes(g.rig), expected);
        EXPECT_TRUE(g.rig.Restored());
    }
}

TEST(BrowseGroupFiles, NinetySixEntriesAreOnePage) {
    // Next on a full first page with nothing after it does nothing: the click lands on page 1.
    Groups g("click right 150 10\n" + ClickEntry("left", 1) + kSelect,
             Numbered("M%03d.MOD", 1, 96));
    const FileList list = BrowseGroupFiles(g.rig.dialogs, g.dirs, "G1.GRP");
    ASSERT_EQ(list.Count(), 96u);
    // Had Next turned to an empty second page, the click would have met no entry and nothing would
    // be marked.
    EXPECT_TRUE(list.entries[0].marked);
    ASSERT_FALSE(g.rig.frames.empty());
    EXPECT_EQ(At(g.rig.frames[0], 100, 348), ui::kRed);  // the page indicator: nothing follows
}

// INSERT marks whatever is listed, so the written file shows which host names got into the list.
// The names with a line break, a wildcard or a blank must be missing.
TEST(EditGroupFile, AHostNameThatIsNoDosNameNeverReachesTheGroupFile) {
    // Written as a line, a line break or a wildcard in a member's file name would be other
    // entries for the converter.
    Groups g("key INSERT\n" + std::string(kSelect), {"M001.MOD", "A\nB*.MOD", "X?.MOD", "A B.MOD"});
    EXPECT_TRUE(EditGroupFile(g.rig.dialogs, g.dirs, "G1"));
    EXPECT_EQ(g.Written("groups/G1.GRP"), "M001.MOD\r\n");
}

// The refusal comes when the filter is typed, with a box that takes the "key x". The window stays
// open afterwards, so INSERT and Select still save the remaining entry.
TEST(EditGroupFile, AFilterTheConverterReadsAsAListIsRefused) {
    Groups g("key ENTER\ntype @X.MOD\nkey ENTER\nkey x\nkey INSERT\n" + std::string(kSelect),
             {"A.MOD"});
    EXPECT_TRUE(EditGroupFile(g.rig.dialogs, g.dirs, "G1"));
    EXPECT_EQ(g.Written("groups/G1.GRP"), "A.MOD\r\n");
    const BoxList boxes = Boxes(g.rig);
    ASSERT_FALSE(boxes.empty());
    // The filter box before it counts as a box too, so the message is looked for at the end of the
    // list.
    EXPECT_EQ(boxes.back(), ExpectedBox("Suspicious file name: @X.MOD."));
}

// Saving can fail because the directory is missing or because the name is taken by a directory.
// Both end in the same box, and nothing on the drive is changed.
TEST(EditGroupFile, AccessDenied) {
    {
        // A group directory that is not there: only a typed filter to write.
        Groups g("key ENTER\ntype A*.MOD\nkey ENTER\n" + std::string(kSelect) + "\nkey x");
        // Listing a missing directory gives no files and no entries. Without a typed filter,
        // selecting would end in the "was not changed" box and never reach the write.
        g.dirs.GroupDirectory = "C:\\NOPE";
        EXPECT_TRUE(EditGroupFile(g.rig.dialogs, g.dirs, "G1"));
        const BoxList boxes = Boxes(g.rig);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), ExpectedBox("Access to G1.GRP denied."));
        // Saving must not create the missing group directory.
        EXPECT_FALSE(std::filesystem::exists(g.rig.C("nope")));
        EXPECT_TRUE(g.rig.Restored());
    }
    {
        // A directory where the group file should be.
        Groups g(ClickEntry("left", 1) + kSelect + "\nkey x", {"A.MOD"});
        g.rig.tree.Dir("c/groups/G1.GRP");
        EXPECT_TRUE(EditGroupFile(g.rig.dialogs, g.dirs, "G1"));
        EXPECT_EQ(Boxes(g.rig), BoxList{ExpectedBox("Access to G1.GRP denied.")});
        EXPECT_TRUE(std::filesystem::is_directory(g.rig.C("groups/G1.GRP")));
        // The exact listing also shows that the failed save left no temporary file beside the
        // directory.
        EXPECT_EQ(g.rig.tree.Entries("c/groups"), (std::vector<std::string>{"A.MOD", "G1.GRP"}));
        EXPECT_TRUE(g.rig.Restored());
    }
}

// An extension, a leading dash, a second word or a blank command makes the call return false
// before anything is drawn. Blanks around a single name are no obstacle, as " G1  " shows in the
// composing test.
TEST(EditGroupFile, OnlyForABareGroupName) {
    for (const char* command :
         {"G1.GRP", "-E", "-", "", "   ", "A B", "-E G1", ".GRP", "G1 X.MOD"}) {
        SCOPED_TRACE(std::string("'") + command + "'");
        Groups g(kSelect, {"A.MOD"});
        EXPECT_FALSE(EditGroupFile(g.rig.dialogs, g.dirs, command));
        // No frame at all means that neither the list window nor a message box was opened.
        EXPECT_TRUE(g.rig.frames.empty());  // no window, no message
        EXPECT_EQ(g.rig.tree.Entries("c/groups"), std::vector<std::string>{"A.MOD"});
    }
}

// Whatever bytes a group file holds, what is written reads back as the marked entries.
TEST(EditGroupFile, OddGroupFileRoundTrip) {
    const std::string blob = grouptest::BinaryBlob();
    // NUL, lone CR and 0xFF are ordinary characters to the reader, so 300000 NULs or 5000 CRs are
    // one long line that is cut to an entry of 12.
    for (const std::string& content : {blob, std::string(300000, '\0'), std::string(5000, '\r'),
                                       std::string(5000, '\xff') + "\n" + blob}) {
        Groups g("key INSERT\n" + std::string(kSelect), {"A.MOD"});
        g.GroupFile(content);
        // Read before the edit, because the edit replaces the file and the old entries could not
        // be known afterwards.
        const GroupFileEntries before = ReadGroupFile(g.rig.files, "C:\\GROUPS\\G1.GRP");
        EXPECT_TRUE(EditGroupFile(g.rig.dialogs, g.dirs, "G1"));
        const GroupFileEntries after = ReadGroupFile(g.rig.files, "C:\\GROUPS\\G1.GRP");
        std::vector<std::string> expected{"A.MOD"};
        // Repeats the merge rule of the list. The one model file comes first, an entry that equals
        // it in any letter case marks it and is not added again, and the rest follow until the
        // list is full.
        for (const std::string& e : before.entries)
            if (!SameTextIgnoreCase(e, "A.MOD") && expected.size() < kMaxListEntries)
                expected.push_back(e);
        EXPECT_EQ(after.entries, expected);
        // At most kMaxListEntries lines are written, so even a file that had too many lines reads
        // back without the flag.
        EXPECT_FALSE(after.tooMany);
        EXPECT_TRUE(g.rig.Restored());
    }
}

// The title is the model name with its last three characters replaced by LOG. TAVGROUP.TAV gives
// TAVGROUP.LOG, and "AB", which is shorter than that, gives just LOG. An empty name opens a window
// with a notice as title and no text.
TEST(GroupLogInfo, ViewsTheLogOfTheCurrentModel) {
    const struct {
        const char* current;
        const char* title;
        const char* firstLine;
    } cases[] = {
        {"TAVGROUP.TAV", "TAVGROUP.LOG", "file A.MOD"},
        {"MODEL.TAV", "MODEL.LOG", "File not found."},
        {"", "No file specified.", ""},
        {"AB", "LOG", "File not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        Groups g("key ESC");
        g.rig.tree.File("c/volink/TAVGROUP.LOG", "file A.MOD\r\n");
        // The model file holds a different text from the log, so a viewer that opened the model
        // itself would fail the check of the first line.
        g.rig.tree.File("c/volink/TAVGROUP.TAV", "not this\r\n");
        ShowLogInfo(g.rig.dialogs, c.current);
        // The window is drawn once and ended by the ESC of the script, also when there is no log
        // to show.
        ASSERT_EQ(g.rig.frames.size(), 1u);
        EXPECT_TRUE(ShowsText(g.rig.frames[0], 10, 15, c.title, ui::kBlack, kGrey));
        EXPECT_TRUE(ShowsText(g.rig.frames[0], 10, 35, c.firstLine, ui::kBlack, kGrey));
        EXPECT_TRUE(g.rig.Restored());
    }
}

}  // namespace
}  // namespace group
