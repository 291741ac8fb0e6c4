/*
 * Runs the file list window, the text viewer and the lookup by name with scripted clicks and keys,
 * and checks the pictures they draw. PickFileName returns the chosen name without its extension,
 * ViewFileByName tests a name and finds its directory before the text is shown, and ListWindowHit
 * maps a mouse position to a part of the window. The rig collects the screens in frames, in order,
 * and ignored input adds none, so the frame counts matter too.
 */
#include "volink/group/file_browser.h"
#include "volink/group/file_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "volink/group/group_rig.h"

namespace group {
namespace {

using grouptest::At;
using grouptest::Boxes;
using grouptest::EntryX;
using grouptest::EntryY;
using grouptest::ExpectedBox;
using grouptest::GroupRig;
using grouptest::ShowsText;
using BoxList = std::vector<std::vector<std::uint8_t>>;

constexpr int kGrey = ui::kLightGrey;

// C:\VOLINK (the current directory) with models and a note, C:\VOLINK\GRP with group
// and member files.
struct Browse {
    explicit Browse(const std::string& script) : rig(script) {
        rig.tree.File("c/volink/A.TAV", "");
        rig.tree.File("c/volink/b.tav", "");
        rig.tree.File("c/volink/NOTES.TXT", "");
        rig.tree.Dir("c/volink/X.TAV");  // a directory is not listed
        rig.tree.File("c/volink/grp/G1.GRP", "");
        rig.tree.File("c/volink/grp/G2.GRP", "");
        rig.tree.File("c/volink/grp/M.MOD", "");
        EXPECT_TRUE(rig.files.ChangeDirectory("\\VOLINK"));
    }
    GroupRig rig;
    // .GRP and .MOD files come from the group directory, .TAV files from the current one.
    Directories dirs{"C:\\VOLINK", "C:\\VOLINK\\GRP"};
};

TEST(PickFileName, ChoosesOneNameOfTheListing) {
    struct Case {
        const char* name;
        const char* script;
        const char* result;
    } cases[] = {
        {".TAV", "click left 20 40\nclick right 300 10", "b"},
        {".TAV", "click right 20 30\nclick right 300 10", "A"},  // right button chooses too
        {".TAV", "click left 20 30\nclick left 20 40\nclick right 300 10", "b"},  // one choice
        {".TAV", "click left 20 30\nclick left 20 30\nclick right 300 10", "A"},
        {".TAV", "click left 50 10\nclick left 20 30\nclick right 300 10", "A"},  // title: nothing
        {".TAV", "click left 20 60\nclick right 300 10", ""},  // below the last entry
        {".TAV", "click left 20 30\nkey BACKSPACE\nclick right 300 10", ""},
        {".TAV", "click left 20 30\nclick left 300 10", ""},  // ESC in the header
        {".TAV", "click left 20 30\nkey ESC", ""},
        {".TAV", "click right 300 10", ""},              // Select with nothing chosen
        {".TAV", "key INSERT\nclick right 300 10", ""},  // group mode only: no marking all
        {".TAV", "key ENTER\nclick right 300 10", ""},   // and no filter
        {".TAV", "click right 20 30\nclick right 20 40\nclick right 300 10", "b"},  // no range
        {".GRP", "click left 20 40\nclick right 300 10", "G2"},
        {".grp", "click left 20 30\nclick right 300 10", "G1"},
        {".MOD", "click left 20 30\nclick right 300 10", "M"},
        {".Grp", "click left 20 30\nclick right 300 10", ""},  // that case: the current directory
        {"X.TAV", "", ""},                                     // not only an extension: no list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.script);
        Browse b(c.script);
        EXPECT_EQ(PickFileName(b.rig.dialogs, b.dirs, c.name), c.result);
        EXPECT_TRUE(b.rig.Restored());
    }
}

// The list shows names with their extension although the result drops it. The second picture has
// the chosen name in red; Select closes the window without adding another.
TEST(PickFileName, DrawsTheListAndTheChoice) {
    Browse b("click left 20 40\nclick right 300 10");
    EXPECT_EQ(PickFileName(b.rig.dialogs, b.dirs, ".TAV"), "b");
    ASSERT_EQ(b.rig.frames.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const gfx::Page& f = b.rig.frames[i];
        EXPECT_TRUE(ShowsText(f, 10, 15, "*.TAV", ui::kBlack, kGrey));
        EXPECT_TRUE(ShowsText(f, 122, 15, "PREV    Next", ui::kBlack, kGrey, false));
        EXPECT_TRUE(ShowsText(f, 234, 15, "ESC   Select", ui::kBlack, kGrey));
        EXPECT_TRUE(ShowsText(f, 10, 35, "A.TAV", ui::kBlack, kGrey));
        EXPECT_TRUE(ShowsText(f, 10, 45, "b.tav", i == 0 ? ui::kBlack : ui::kRed, kGrey));
        EXPECT_TRUE(ShowsText(f, 10, 55, "", ui::kBlack, kGrey));
        EXPECT_EQ(At(f, 114, 200), ui::kRed);  // column rules
        EXPECT_EQ(At(f, 226, 200), ui::kRed);
        EXPECT_EQ(At(f, 100, 348), ui::kRed);  // nothing follows
    }
}

// A list holds at most 100 names and a page 96, so M097 to M100 make up page 2 and M101 is dropped
// after a message. The right button on the page buttons goes forward and the left one back. The
// choice belongs to the list and not to the page, so Select on page 1 still returns the M097
// chosen on page 2.
TEST(PickFileName, TooManyFilesPageByPage) {
    Browse b("key x\nclick right 150 10\nclick left 20 30\nclick left 150 10\nclick right 300 10");
    for (int i = 1; i <= 101; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "M%03d.MOD", i);
        b.rig.tree.File(std::string("c/volink/grp/") + name, "");
    }
    // Without it there are exactly 101 files, and slot numbers on page 1 equal the numbers in the
    // names.
    std::filesystem::remove(b.rig.C("volink/grp/M.MOD"));
    EXPECT_EQ(PickFileName(b.rig.dialogs, b.dirs, ".MOD"), "M097");
    EXPECT_EQ(Boxes(b.rig),
              BoxList{ExpectedBox("Too many C:\\VOLINK\\GRP\\*.MOD@files to be included.")});
    ASSERT_EQ(b.rig.frames.size(), 5u);  // message, page 1, page 2, choice, page 1
    const gfx::Page& page1 = b.rig.frames[1];
    EXPECT_TRUE(ShowsText(page1, EntryX(1), EntryY(1), "M001.MOD", ui::kBlack, kGrey));
    EXPECT_TRUE(ShowsText(page1, EntryX(33), EntryY(33), "M033.MOD", ui::kBlack, kGrey));
    EXPECT_TRUE(ShowsText(page1, EntryX(96), EntryY(96), "M096.MOD", ui::kBlack, kGrey));
    EXPECT_EQ(At(page1, 100, 348), kGrey);  // a further page follows
    const gfx::Page& page2 = b.rig.frames[2];
    EXPECT_TRUE(ShowsText(page2, EntryX(1), EntryY(1), "M097.MOD", ui::kBlack, kGrey));
    EXPECT_TRUE(ShowsText(page2, EntryX(4), EntryY(4), "M100.MOD", ui::kBlack, kGrey));
    EXPECT_TRUE(ShowsText(page2, EntryX(5), EntryY(5), "", ui::kBlack, kGrey));  // 101st left out
    EXPECT_TRUE(ShowsText(page2, EntryX(33), EntryY(33), "", ui::kBlack, kGrey));
    EXPECT_EQ(At(page2, 100, 348), ui::kRed);
    EXPECT_TRUE(ShowsText(b.rig.frames[3], EntryX(1), EntryY(1), "M097.MOD", ui::kRed, kGrey));
    EXPECT_TRUE(b.rig.frames[4] == page1);
    EXPECT_TRUE(b.rig.Restored());
}

std::string Lines(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "Line %02d\r\n", i);
        text += line;
    }
    return text;
}

// The right edge of the window, where the line markers are (x 340, 341).
int Marker(const gfx::Page& f, int row) {
    // Rows count from 1. The marker is read 3 pixels above the y of the row's text: row 5 has its
    // text at 75 and its marker at 72. Grey stands for a line that was cut, red for a whole or
    // blank one.
    return At(f, 340, 10 * row + 22);
}

// A page takes 32 rows, so 70 lines split into 32, 32 and 6. The right button turns the page, the
// letter and F1 are ignored, and the third right click finds no further page and draws nothing.
TEST(ViewTextFile, SeventyLinesInThreePages) {
    Browse b(
        "click right 200 200\nkey a\nkey F1\nclick right 200 200\nclick right 200 200\nkey ESC");
    const std::string cut(45, 'C'), full(39, 'F');
    b.rig.tree.File("c/volink/LONG.TXT", Lines(1, 4) + cut + "\r\n" + full + "\n" + Lines(7, 70));
    ViewTextFile(b.rig.dialogs, "LONG.TXT");
    ASSERT_EQ(b.rig.frames.size(), 3u);
    const gfx::Page& p1 = b.rig.frames[0];
    EXPECT_TRUE(ShowsText(p1, 10, 15, "LONG.TXT", ui::kBlack, kGrey));
    EXPECT_TRUE(ShowsText(p1, 10, 35, "Line 01", ui::kBlack, kGrey));
    EXPECT_TRUE(ShowsText(p1, 10, 75, std::string(40, 'C'), ui::kBlack, kGrey));
    EXPECT_TRUE(ShowsText(p1, 10, 85, full, ui::kBlack, kGrey));
    EXPECT_TRUE(ShowsText(p1, 10, 345, "Line 32", ui::kBlack, kGrey));
    EXPECT_EQ(Marker(p1, 5), kGrey);  // the cut line
    for (int row : {1, 4, 6, 32})
        EXPECT_EQ(Marker(p1, row), ui::kRed) << row;
    EXPECT_EQ(At(p1, 100, 348), kGrey);  // more follows
    const gfx::Page& p2 = b.rig.frames[1];
    EXPECT_TRUE(ShowsText(p2, 10, 35, "Line 33", ui::kBlack, kGrey));
    EXPECT_TRUE(ShowsText(p2, 10, 345, "Line 64", ui::kBlack, kGrey));
    EXPECT_EQ(At(p2, 100, 348), kGrey);
    const gfx::Page& p3 = b.rig.frames[2];
    EXPECT_TRUE(ShowsText(p3, 10, 35, "Line 65", ui::kBlack, kGrey));
    EXPECT_TRUE(ShowsText(p3, 10, 85, "Line 70", ui::kBlack, kGrey));
    for (int row = 7; row <= 32; ++row) {
        EXPECT_TRUE(ShowsText(p3, 10, 10 * row + 25, "", ui::kBlack, kGrey)) << row;
        EXPECT_EQ(Marker(p3, row), ui::kRed) << row;
    }
    EXPECT_EQ(At(p3, 100, 348), ui::kRed);  // the end
    EXPECT_TRUE(b.rig.Restored());
}

// ESC with more text to come stops reading and shows a second picture, and another ESC closes; on
// the last page one ESC is enough. After the stop the right button has nothing to turn to. A file
// of exactly 32 lines must be known to end there, or an empty page would follow.
TEST(ViewTextFile, EndsAndOddFiles) {
    struct Case {
        const char* name;
        // The Ctrl-Z literal is in two pieces because a hex escape takes in all hex digits that
        // follow, and C is one.
        std::string content;  // "-" for no file
        std::string path;
        const char* script;
        std::vector<std::string> firstRows;  // of the first page
        int frames;
    } cases[] = {
        {"ESC stops reading, then ends", Lines(1, 40), "T.TXT", "key ESC\nkey ESC", {"Line 01"}, 2},
        {"left button as ESC",
         Lines(1, 40),
         "T.TXT",
         "click left 9 9\nclick right 9 9\nclick left 9 9",
         {"Line 01"},
         2},
        {"exactly one page: no empty page", Lines(1, 32), "T.TXT", "key ESC", {"Line 01"}, 1},
        {"empty file", "", "T.TXT", "key ESC", {""}, 1},
        {"Ctrl-Z ends the text",
         "A\r\nB\x1a"
         "C\r\nD\r\n",
         "T.TXT",
         "key ESC",
         {"A", "B", ""},
         1},
        {"a lone CR is part of its line", "A\rB\r\n", "T.TXT", "key ESC", {"A\rB", ""}, 1},
        {"one huge line",
         std::string(1 << 20, 'x'),
         "T.TXT",
         "key ESC",
         {std::string(40, 'x'), ""},
         1},
        {"not found", "-", "NOPE.TXT", "key ESC", {"File not found."}, 1},
        {"a directory is not a file", "-", "GRP", "key ESC", {"File not found."}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Browse b(c.script);
        if (c.content != "-") b.rig.tree.File("c/volink/T.TXT", c.content);
        ViewTextFile(b.rig.dialogs, c.path);
        ASSERT_EQ(b.rig.frames.size(), static_cast<std::size_t>(c.frames));
        const gfx::Page& f = b.rig.frames[0];
        EXPECT_TRUE(ShowsText(f, 10, 15, c.path, ui::kBlack, kGrey));
        for (std::size_t r = 0; r < c.firstRows.size(); ++r)
            EXPECT_TRUE(
                ShowsText(f, 10, 35 + 10 * static_cast<int>(r), c.firstRows[r], ui::kBlack, kGrey))
                << r;
        EXPECT_TRUE(b.rig.Restored());
    }
}

// Two ESC serve both lengths: the first stops reading if pages follow, the second closes.
TEST(ViewTextFile, BinaryFilePagesAndCloses) {
    const std::string blob = grouptest::BinaryBlob();
    Browse b("key ESC\nkey ESC");
    b.rig.tree.File("c/volink/BIN.DAT", blob);
    ViewTextFile(b.rig.dialogs, "BIN.DAT");
    EXPECT_TRUE(b.rig.Restored());
}

// No path at all gives its own title and an empty page instead of the not-found text.
TEST(ViewTextFile, PathsAndNoPath) {
    {
        Browse b("key ESC");
        ViewTextFile(b.rig.dialogs, "");
        ASSERT_EQ(b.rig.frames.size(), 1u);
        EXPECT_TRUE(ShowsText(b.rig.frames[0], 10, 15, "No file specified.", ui::kBlack, kGrey));
        EXPECT_TRUE(ShowsText(b.rig.frames[0], 10, 35, "", ui::kBlack, kGrey));
    }
    {
        Browse b("key ESC");
        // 8 + 30 + 6 = 44 characters, so the title loses the last four and ends in \X.
        const std::string path = "\\VOLINK\\" + std::string(30, 'D') + "\\X.TXT";
        ViewTextFile(b.rig.dialogs, path);
        ASSERT_EQ(b.rig.frames.size(), 1u);
        EXPECT_TRUE(ShowsText(b.rig.frames[0], 10, 15, path.substr(0, 40), ui::kBlack, kGrey));
    }
}

// A name with a blank, without an extension or empty is refused in a box. Otherwise the base name
// is cut to 8 characters, VERYLONGNAME.MOD to VERYLONG.MOD, and .MOD and .grp names get the group
// directory in front while NOTES.TXT stays relative to the current one.
TEST(ViewFileByName, OneFileNameOnly) {
    for (const char* name : {"A.MOD B.MOD", "MODEL", ""}) {
        SCOPED_TRACE(name);
        Browse b("key x");
        ViewFileByName(b.rig.dialogs, b.dirs, name);
        EXPECT_EQ(Boxes(b.rig),
                  BoxList{ExpectedBox("Suspicious file name: " + std::string(name) + ".")});
        EXPECT_EQ(b.rig.frames.size(), 1u);  // no list window
        EXPECT_TRUE(b.rig.Restored());
    }
    struct Case {
        const char *name, *path;
    } cases[] = {
        {"VERYLONGNAME.MOD", "C:\\VOLINK\\GRP\\VERYLONG.MOD"},
        {"G1.grp", "C:\\VOLINK\\GRP\\G1.grp"},
        {"NOTES.TXT", "NOTES.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Browse b("key ESC");
        b.rig.tree.File("c/volink/grp/VERYLONG.MOD", "hello\r\n");
        b.rig.tree.File("c/volink/NOTES.TXT", "hello\r\n");
        // Puts text into the empty file Browse made. The request says G1.grp, so reading it shows
        // that letter case is ignored, while the title keeps the spelling asked for.
        b.rig.tree.File("c/volink/grp/G1.GRP", "hello\r\n");
        ViewFileByName(b.rig.dialogs, b.dirs, c.name);
        ASSERT_EQ(b.rig.frames.size(), 1u);
        EXPECT_TRUE(ShowsText(b.rig.frames[0], 10, 15, c.path, ui::kBlack, kGrey));
        EXPECT_TRUE(ShowsText(b.rig.frames[0], 10, 35, "hello", ui::kBlack, kGrey));
        EXPECT_TRUE(b.rig.Restored());
    }
}

}  // namespace
}  // namespace group

namespace group {
namespace {

// Slots run down a column of 32 rows and then on to the next, so x 114, one pixel past column 1,
// gives slot 33, and the corner at 337, 344 gives 2 * 32 + 32 = 96. They count within the page and
// are 0 outside the entries. In the header the page buttons begin at x 122 and the end buttons at
// 234; the title to their left is no button.
TEST(ListWindowHit, AreasAndTheirEdges) {
    using A = ListHit::Area;
    const struct {
        int x, y;
        A area;
        int slot;
    } cases[] = {
        {5, 100, A::kNothing, 0},    {6, 26, A::kEntry, 1},         {113, 26, A::kEntry, 1},
        {114, 26, A::kEntry, 33},    {337, 344, A::kEntry, 96},     {338, 100, A::kNothing, 0},
        {100, 345, A::kNothing, 0},  {100, 25, A::kNothing, 0},     {100, 20, A::kNothing, 0},
        {121, 10, A::kNothing, 0},   {122, 10, A::kPageButtons, 0}, {233, 19, A::kPageButtons, 0},
        {234, 6, A::kEndButtons, 0}, {337, 10, A::kEndButtons, 0},  {100, 5, A::kNothing, 0},
        {20, 34, A::kEntry, 1},      {20, 35, A::kEntry, 2},
    };
    for (const auto& c : cases) {
        const ListHit hit = ListWindowHit(c.x, c.y);
        EXPECT_EQ(hit.area, c.area) << c.x << "," << c.y;
        EXPECT_EQ(hit.slot, c.slot) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace group
