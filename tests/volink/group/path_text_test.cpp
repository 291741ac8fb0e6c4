/*
 * Tables of inputs and expected results pin down the text rules for directory names, drive
 * prefixes, file arguments, default extensions and 8.3 names. Some of the helpers edit the string
 * they are given, so those tests pass a local string and check what is left in it as well as any
 * returned value. The tests share no state and can run in any order.
 */
#include "volink/group/path_text.h"

#include <gtest/gtest.h>

#include <string>

namespace group {
namespace {

// The limit is 40 characters, counted before the trailing backslash goes. A backslash, 38 X and a
// backslash make 40 and pass, leaving 39; with 39 X the count is 41, so the name is refused and
// keeps its trailing backslash.
TEST(IsValidDirName, FormsAndLength) {
    struct Case {
        std::string text;
        bool valid;
        std::string after;
    } cases[] = {
        {"", true, ""},
        {"\\", true, ""},
        {"\\GROUPS\\", true, "\\GROUPS"},
        {"C:\\GROUPS\\", true, "C:\\GROUPS"},
        {"C:", true, "C:"},
        {"C:\\\\", true, "C:\\"},  // only one backslash goes
        {"G", false, "G"},
        {"GROUPS", false, "GROUPS"},
        {"..\\GROUPS", false, "..\\GROUPS"},
        {"\\:", false, "\\:"},  // both forms at once
        {"\\" + std::string(39, 'X'), true, "\\" + std::string(39, 'X')},
        {"\\" + std::string(38, 'X') + "\\", true, "\\" + std::string(38, 'X')},
        {"\\" + std::string(39, 'X') + "\\", false, "\\" + std::string(39, 'X') + "\\"},
        {"\\" + std::string(40, 'X'), false, "\\" + std::string(40, 'X')},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(IsValidDirName(text), c.valid);
        EXPECT_EQ(text, c.after);
    }
}

TEST(SplitDrive, DriveOff) {
    std::string path = "C:\\X", drive = "old";
    SplitDrive(path, drive);
    EXPECT_EQ(drive, "C:");
    EXPECT_EQ(path, "\\X");
    // Here drive still holds "C:" from the first call, so the empty result proves that a path
    // without a drive clears it.
    path = "\\X";
    SplitDrive(path, drive);
    EXPECT_EQ(drive, "");
    EXPECT_EQ(path, "\\X");
}

// A path without a drive matches the same path on any drive, so the relation is not transitive:
// "\VOLINK" equals it on both C: and D:, yet those two differ.
TEST(SameDirectory, DrivesAndCase) {
    struct Case {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"C:\\VOLINK", "c:\\volink", true},
        {"\\VOLINK", "C:\\VOLINK", true},
        {"D:\\VOLINK", "\\VOLINK", true},
        {"C:\\VOLINK", "D:\\VOLINK", false},
        {"C:\\", "C:\\", true},
        {"C:", "C:\\", false},  // the caller adds the root's backslash
        {"C:\\VOLINK", "C:\\VOLINK\\", false},
        {"", "", true},
        {"C:\\V\xE9", "C:\\V\xC9", false},  // only ASCII letters fold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        EXPECT_EQ(SameDirectory(c.a, c.b), c.same);
        // The swapped call matters because the drive may be missing on either side.
        EXPECT_EQ(SameDirectory(c.b, c.a), c.same);
    }
    EXPECT_TRUE(SameTextIgnoreCase("", ""));
    EXPECT_FALSE(SameTextIgnoreCase("A", "AB"));
}

// The split falls after the last space, and what follows is a file only if it contains a dot;
// otherwise the whole text is prefix. The prefix keeps its spaces, so prefix plus file gives back
// the input. The extension starts after the first dot of the file, hence "B.C" for "A.B.C".
TEST(SplitFileArgument, PrefixFileExtension) {
    struct Case {
        const char* text;
        const char *prefix, *file, *extension;
    } cases[] = {
        {"-E GROUP1.GRP", "-E ", "GROUP1.GRP", "GRP"},
        {"A.MOD B.MOD", "A.MOD ", "B.MOD", "MOD"},
        {"G1", "G1", "", ""},
        {"", "", "", ""},
        {".TAV", "", ".TAV", "TAV"},
        {"-E .MOD", "-E ", ".MOD", "MOD"},
        {"A.B.C", "", "A.B.C", "B.C"},
        {"MODEL.", "", "MODEL.", ""},
        {"X  Y", "X  Y", "", ""},
        {"G1.GRP ", "G1.GRP ", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FileArgument a = SplitFileArgument(c.text);
        EXPECT_EQ(a.prefix, c.prefix);
        EXPECT_EQ(a.file, c.file);
        EXPECT_EQ(a.extension, c.extension);
    }
    EXPECT_EQ(ExtensionOf("A.B.C"), "B.C");
    EXPECT_EQ(ExtensionOf("ABC"), "");
}

// A dot anywhere counts as an extension, even with nothing after it, so "MODEL." stays as it is.
// Eight letters still get ".TAV"; nine do not.
TEST(DefaultModelExtension, OnlyShortNamesWithoutExtension) {
    struct Case {
        const char *name, *after;
    } cases[] = {
        {"MODEL", "MODEL.TAV"}, {"ABCDEFGH", "ABCDEFGH.TAV"}, {"ABCDEFGHI", "ABCDEFGHI"},
        {"MODEL.", "MODEL."},   {"MODEL.MOD", "MODEL.MOD"},   {"A.", "A."},
        {"model", "model.TAV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        DefaultModelExtension(name);
        EXPECT_EQ(name, c.after);
    }
}

}  // namespace
}  // namespace group

namespace group {
namespace {

// The base needs 1 to 8 characters and the extension may have 0 to 3, with at most one dot. Bytes
// above 127 are accepted.
TEST(IsDosName, EightDotThree) {
    const struct {
        const char* name;
        bool dos;
    } cases[] = {{"A.TAV", true},
                 {"MODEL", true},
                 {"ABCDEFGH.TXT", true},
                 {"LONGNAME1.TAV", false},
                 {"A.TAVX", false},
                 {".TAV", false},
                 {"A.B.C", false},
                 {"", false},
                 {"A.", true},
                 // What DOS refused in a name: as a group file line it would be other entries.
                 {"A\nB.MOD", false},
                 {"A\rB.MOD", false},
                 {"A\x1a.MOD", false},
                 {"X*.MOD", false},
                 {"X?.MOD", false},
                 {"A B.MOD", false},
                 {"A|B.MOD", false},
                 {"A>B", false},
                 {"A\"B", false},
                 {"A\\B", false},
                 {"A:B", false},
                 {"A_-$~!.MOD", true},
                 {"\x81\xE9.MOD", true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsDosName(c.name), c.dos) << c.name;
}

}  // namespace
}  // namespace group
