/*
 * Exercises the pair of configured directories through its whole life: reading it from
 * TAVGROUP.INI, checking it against simulated drives, changing it by command and saving it again.
 * A case builds a rig with the key and mouse input scripted in advance, calls the function under
 * test with a Directories value, and then compares that value, the message boxes shown and the
 * settings file on the simulated drive. The current drive and directory must be set before the
 * call, because the settings file and the installation check both depend on them. A case that
 * expects a box also scripts the input that ends it.
 */
#include "volink/group/directories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "volink/group/group_rig.h"

namespace group {
namespace {

using grouptest::Boxes;
using grouptest::ExpectedBox;
using grouptest::GroupRig;
using testsupport::Slurp;

using BoxList = std::vector<std::vector<std::uint8_t>>;

// Passed to ExpectedBox beside the question text, so a question box that lost this prompt would
// not match.
constexpr const char* kYesNo = "Answer y(es) or n(o).";
// Expected both from reading the settings file and from the /d command, which refuse a malformed
// directory with the same words.
const char* kIncorrect = "Directory name incorrect.";

// Three outcomes are kept apart. Two valid lines fill both fields, a malformed line empties both
// and shows one box, and a missing file or an empty line empties both without a box.
TEST(ReadGroupSettings, LinesOfTheSettingsFile) {
    // The length limit is 40 and counts the trailing backslash before it is stripped. 1 + 38 + 1 =
    // 40 characters pass and leave a directory of 39, while 1 + 39 + 1 = 41 are refused.
    struct Case {
        const char* name;
        std::string ini;  // "-" for no file
        std::string volink, grp;
        bool incorrect;
    } cases[] = {
        {"trailing backslash", "C:\\VOLINK\\\r\nC:\\GROUPS\r\n", "C:\\VOLINK", "C:\\GROUPS", false},
        {"drive-less, LF ends, line 3 ignored", "\\VOLINK\n\\GRP\nJUNK\n", "\\VOLINK", "\\GRP",
         false},
        {"relative line 1", "VOLINK\r\nC:\\GROUPS\r\n", "", "", true},
        {"relative line 2", "C:\\VOLINK\r\nGROUPS\r\n", "", "", true},
        {"one character", "C:\\VOLINK\r\nG\r\n", "", "", true},
        {"41 characters with the backslash", "\\" + std::string(39, 'V') + "\\\r\n\\G\r\n", "", "",
         true},
        {"40 characters with the backslash", "\\" + std::string(38, 'V') + "\\\r\n\\G\r\n",
         "\\" + std::string(38, 'V'), "\\G", false},
        {"a huge first line is cut, then invalid", "\\" + std::string(200000, 'X') + "\r\n\\G\r\n",
         "", "", true},
        {"missing file", "-", "", "", false},
        {"no line 2", "C:\\VOLINK\r\n", "", "", false},
        {"empty line 2", "C:\\VOLINK\r\n\r\n", "", "", false},
        {"empty line 1", "\r\nC:\\G\r\n", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupRig rig("key x");
        if (c.ini != "-") rig.tree.File("c/TAVGROUP.INI", c.ini);
        // Neither field starts empty, so an expected empty string proves that the reader cleared
        // the field and did not merely leave it alone.
        Directories dirs{"old", "old"};
        ReadGroupSettings(rig.dialogs, dirs);
        EXPECT_EQ(dirs.VolinkDirectory, c.volink);
        EXPECT_EQ(dirs.GroupDirectory, c.grp);
        // The complete list is compared, so a second box for the same file, or a box in one of the
        // silent cases, fails here too.
        EXPECT_EQ(Boxes(rig), c.incorrect ? BoxList{ExpectedBox(kIncorrect)} : BoxList{});
        EXPECT_TRUE(rig.Restored());
    }
}

// Drives C and D, each with \VOLINK and \VOLINK\GRP; the rig starts in C:\VOLINK.
struct Installed {
    // The checks in here are EXPECT and not ASSERT because gtest's fatal assertions return from
    // the enclosing function, which does not compile in a constructor.
    explicit Installed(const std::string& script) : rig(script) {
        rig.tree.Dir("c/volink/grp");
        rig.tree.Dir("d/volink/grp");
        // An existing directory that is not the configured one. Tests change to it to make the
        // current directory and the VOLINK directory disagree.
        rig.tree.Dir("c/else");
        EXPECT_TRUE(rig.files.ChangeDirectory("\\VOLINK"));
    }
    // Reads from C:\VOLINK, so it shows what was saved only while that is still the current
    // directory. Cases that move to \ELSE read the file there instead.
    std::string Ini() const { return Slurp(rig.C("volink/TAVGROUP.INI")); }
    GroupRig rig;
};

// The current directory is held against the VOLINK directory without regard to letter case, and a
// name without a drive matches on whichever drive is current. The last case stands apart: with an
// empty group directory nothing is asked even from \ELSE, and the group directory takes over the
// VOLINK directory.
TEST(CheckDirectories, MatchingInstallationsAskNothing) {
    struct Case {
        const char* name;
        char drive;  // current drive
        const char* cwd;
        Directories dirs, expected;
    } cases[] = {
        {"same",
         'C',
         "\\VOLINK",
         {"C:\\VOLINK", "C:\\VOLINK\\GRP"},
         {"C:\\VOLINK", "C:\\VOLINK\\GRP"}},
        {"letter case ignored",
         'C',
         "\\VOLINK",
         {"c:\\volink", "\\volink\\grp"},
         {"c:\\volink", "\\volink\\grp"}},
        {"drive alone is its root", 'C', "\\", {"C:", "C:"}, {"C:", "C:"}},
        {"no drive matches C",
         'C',
         "\\VOLINK",
         {"\\VOLINK", "\\VOLINK\\GRP"},
         {"\\VOLINK", "\\VOLINK\\GRP"}},
        {"no drive matches D",
         'D',
         "\\VOLINK",
         {"\\VOLINK", "\\VOLINK\\GRP"},
         {"\\VOLINK", "\\VOLINK\\GRP"}},
        {"empty group directory", 'C', "\\ELSE", {"C:\\VOLINK", ""}, {"C:\\VOLINK", "C:\\VOLINK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script is empty because none of these cases should stop for input.
        Installed in("");
        // The drive comes first because a path without a letter refers to the current drive. In
        // the other order the D case would change the directory of C.
        ASSERT_TRUE(in.rig.files.ChangeDrive(c.drive));
        ASSERT_TRUE(in.rig.files.ChangeDirectory(c.cwd));
        Directories dirs = c.dirs;
        EXPECT_TRUE(CheckDirectories(in.rig.dialogs, dirs));
        EXPECT_EQ(dirs.VolinkDirectory, c.expected.VolinkDirectory);
        EXPECT_EQ(dirs.GroupDirectory, c.expected.GroupDirectory);
        EXPECT_TRUE(Boxes(in.rig).empty());
        // Directories are saved as they were spelled in the settings: "c:\volink" stays in lower
        // case and a name without a drive gets none added.
        const std::string ini =
            c.expected.VolinkDirectory + "\r\n" + c.expected.GroupDirectory + "\r\n";
        // A bare name resolves in the current directory, which is where the settings are saved. In
        // the last case that is C:\ELSE, although both saved lines name C:\VOLINK.
        const auto written = in.rig.files.Resolve("TAVGROUP.INI");
        ASSERT_TRUE(written);
        EXPECT_EQ(Slurp(*written), ini);
    }
}

// Reading leaves both fields empty, and the check takes that pair as a missing installation. It
// shows a box but still returns true; in these tests false comes only from declining to reset the
// directories.
TEST(CheckDirectories, MissingSettingsFileReportsTheInstallation) {
    Installed in("key x");
    Directories dirs;
    ReadGroupSettings(in.rig.dialogs, dirs);
    EXPECT_TRUE(CheckDirectories(in.rig.dialogs, dirs));
    EXPECT_EQ(dirs.VolinkDirectory, "");
    EXPECT_EQ(dirs.GroupDirectory, "");
    EXPECT_EQ(Boxes(in.rig), BoxList{ExpectedBox(
                                 "VOLINK is not installed properly; cannot define group@directory. "
                                 "(Run VOLNKINS).")});
    // Saving happens even without an installation and gives two empty lines, which the reader
    // turns back into two empty fields without a box.
    EXPECT_EQ(in.Ini(), "\r\n\r\n");
    EXPECT_TRUE(in.rig.Restored());
}

// D:\VOLINK\GRP exists in this fixture, so the fallback to the VOLINK directory is caused by the
// drive letter alone and not by a missing directory.
TEST(CheckDirectories, GroupDriveWithoutVolinkDrive) {
    Installed in("key x");
    Directories dirs{"\\VOLINK", "D:\\VOLINK\\GRP"};
    EXPECT_TRUE(CheckDirectories(in.rig.dialogs, dirs));
    EXPECT_EQ(dirs.GroupDirectory, "\\VOLINK");
    EXPECT_EQ(Boxes(in.rig), BoxList{ExpectedBox("No drive for the VOLINK directory; group "
                                                 "directory can't have@a drive specification.")});
    EXPECT_EQ(in.Ini(), "\\VOLINK\r\n\\VOLINK\r\n");
}

// Answering no keeps the directories, shows a second box and returns false. Answering yes sets
// both directories to the current one and returns true.
TEST(CheckDirectories, NotTheSameDirectoryAsksUntilYesOrNo) {
    const auto question = ExpectedBox(
        "Warning: VOLINK is not installed properly.@Set directories to default?", kYesNo);
    {
        SCOPED_TRACE("no");
        // A wait between the answers: a box drops a key that is already waiting after its own.
        Installed in("key q\nwait 1\nclick left 1 1\nwait 1\nkey n\nwait 1\nkey x");
        ASSERT_TRUE(in.rig.files.ChangeDirectory("\\ELSE"));
        Directories dirs{"C:\\VOLINK", "C:\\VOLINK\\GRP"};
        EXPECT_FALSE(CheckDirectories(in.rig.dialogs, dirs));
        EXPECT_EQ(dirs.VolinkDirectory, "C:\\VOLINK");
        // The question is listed once although q and the mouse click came before the n, so input
        // that is no answer neither closes it nor brings up another box.
        EXPECT_EQ(Boxes(in.rig),
                  (BoxList{question, ExpectedBox("Run VOLNKINS to reinstall VOLINK.")}));
        // The settings are saved after a no as well, unchanged, and in the current directory
        // \ELSE.
        EXPECT_EQ(Slurp(in.rig.C("else/TAVGROUP.INI")), "C:\\VOLINK\r\nC:\\VOLINK\\GRP\r\n");
        EXPECT_TRUE(in.rig.Restored());
    }
    for (const char* yes : {"key y", "key Y"}) {
        SCOPED_TRACE(yes);
        Installed in(yes);
        ASSERT_TRUE(in.rig.files.ChangeDirectory("\\ELSE"));
        Directories dirs{"C:\\VOLINK", "C:\\VOLINK\\GRP"};
        EXPECT_TRUE(CheckDirectories(in.rig.dialogs, dirs));
        // The default is spelled as the directory was created ("c/else"), not as the
        // ChangeDirectory call wrote it ("\ELSE").
        EXPECT_EQ(dirs.VolinkDirectory, "C:\\else");
        EXPECT_EQ(dirs.GroupDirectory, "C:\\else");
        EXPECT_EQ(Boxes(in.rig), BoxList{question});
        EXPECT_EQ(Slurp(in.rig.C("else/TAVGROUP.INI")), "C:\\else\r\nC:\\else\r\n");
    }
    {
        SCOPED_TRACE("yes at a drive's root");
        Installed in("key y");
        ASSERT_TRUE(in.rig.files.ChangeDirectory("\\"));
        Directories dirs{"C:\\VOLINK", "C:\\VOLINK\\GRP"};
        EXPECT_TRUE(CheckDirectories(in.rig.dialogs, dirs));
        // A root is stored as the bare drive, without a backslash. This is the form the matching
        // test accepts as the root of C.
        EXPECT_EQ(dirs.VolinkDirectory, "C:");
        EXPECT_EQ(dirs.GroupDirectory, "C:");
    }
}

// Closing the window counts as no for both questions, but the results differ: a declined reset
// makes the check fail, while a declined creation only falls back to the VOLINK directory.
TEST(CheckDirectories, AClosedWindowAnswersNo) {
    {
        Installed in("close");
        ASSERT_TRUE(in.rig.files.ChangeDirectory("\\ELSE"));
        Directories dirs{"C:\\VOLINK", "C:\\VOLINK\\GRP"};
        EXPECT_FALSE(CheckDirectories(in.rig.dialogs, dirs));
        EXPECT_EQ(dirs.VolinkDirectory, "C:\\VOLINK");
    }
    {
        Installed in("close");
        Directories dirs{"C:\\VOLINK", "C:\\VOLINK\\NEW"};
        EXPECT_TRUE(CheckDirectories(in.rig.dialogs, dirs));
        EXPECT_EQ(dirs.GroupDirectory, "C:\\VOLINK");
        EXPECT_FALSE(std::filesystem::exists(in.rig.C("volink/NEW")));
    }
}

// The check returns true whether the directory is created, declined or impossible to create. In
// the last two cases the group directory becomes the VOLINK directory, each with its own box.
TEST(CheckDirectories, MissingGroupDirectoryIsOfferedForCreation) {
    // The question quotes the directory as the settings spell it, so "\VOLINK\NEW" appears without
    // a drive even when the VOLINK directory has one.
    const auto ask = [](const std::string& dir) {
        return ExpectedBox("Directory '" + dir + "'@does not exist. Create?", kYesNo);
    };
    {
        SCOPED_TRACE("yes creates it");
        // The 7 is no answer and must leave the question open for the y.
        Installed in("key 7\nwait 1\nkey y");
        Directories dirs{"C:\\VOLINK", "C:\\VOLINK\\NEW"};
        EXPECT_TRUE(CheckDirectories(in.rig.dialogs, dirs));
        EXPECT_EQ(dirs.GroupDirectory, "C:\\VOLINK\\NEW");
        EXPECT_TRUE(std::filesystem::is_directory(in.rig.C("volink/NEW")));
        EXPECT_EQ(Boxes(in.rig), BoxList{ask("C:\\VOLINK\\NEW")});
        EXPECT_EQ(in.Ini(), "C:\\VOLINK\r\nC:\\VOLINK\\NEW\r\n");
        EXPECT_TRUE(in.rig.Restored());
    }
    {
        SCOPED_TRACE("no sets the default");
        Installed in("key N\nwait 1\nkey x");
        Directories dirs{"C:\\VOLINK", "\\VOLINK\\NEW"};
        EXPECT_TRUE(CheckDirectories(in.rig.dialogs, dirs));
        EXPECT_EQ(dirs.GroupDirectory, "C:\\VOLINK");
        EXPECT_FALSE(std::filesystem::exists(in.rig.C("volink/NEW")));
        EXPECT_EQ(Boxes(in.rig), (BoxList{ask("\\VOLINK\\NEW"),
                                          ExpectedBox("Group directory is set to default.")}));
        EXPECT_EQ(in.Ini(), "C:\\VOLINK\r\nC:\\VOLINK\r\n");
    }
    {
        SCOPED_TRACE("one level only");
        Installed in("key y\nwait 1\nkey x");
        // A does not exist, and creation makes just the last part of a path, so B has no parent to
        // go into.
        Directories dirs{"C:\\VOLINK", "\\VOLINK\\A\\B"};
        EXPECT_TRUE(CheckDirectories(in.rig.dialogs, dirs));
        EXPECT_EQ(dirs.GroupDirectory, "C:\\VOLINK");
        EXPECT_EQ(Boxes(in.rig), (BoxList{ask("\\VOLINK\\A\\B"),
                                          ExpectedBox("Cannot create directory \\VOLINK\\A\\B.")}));
    }
}

TEST(SetGroupDirectory, CommandTexts) {
    struct Case {
        std::string command;
        std::string volink;
        std::string expected;  // the group directory afterwards
        const char* message;   // nullptr: none, and the settings are written
    } cases[] = {
        {"/d", "C:\\VOLINK", "C:\\VOLINK", nullptr},
        {"/d \\grp", "C:\\VOLINK", "\\grp", nullptr},
        {"/d\\grp", "C:\\VOLINK", "\\grp", nullptr},
        {"/d  \\g r p\\ ", "C:\\VOLINK", "\\grp", nullptr},
        {"/d D:\\GROUPS\\", "C:\\VOLINK", "D:\\GROUPS", nullptr},
        {"/d GROUPS", "C:\\VOLINK", "C:\\OLD", kIncorrect},
        {"/d \\" + std::string(39, 'G') + "\\", "C:\\VOLINK", "C:\\OLD", kIncorrect},
        {"/d \\" + std::string(38, 'G') + "\\", "C:\\VOLINK", "\\" + std::string(38, 'G'), nullptr},
        {"/d D:\\GROUPS", "\\VOLINK", "C:\\OLD",
         "Can't specify drive. (No drive for the VOLINK directory.)"},
        // Characters the update batch cannot carry: its cd line would redirect or stop.
        {"/d \\G>X", "C:\\VOLINK", "C:\\OLD", kIncorrect},
        {"/d \\G|X", "C:\\VOLINK", "C:\\OLD", kIncorrect},
        {"/d \\%G%", "C:\\VOLINK", "C:\\OLD", kIncorrect},
        {"/d \\G\tX", "C:\\VOLINK", "C:\\OLD", kIncorrect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Installed in("key x");
        // C:\OLD is the result of no accepted command, so finding it afterwards means the old
        // value was kept.
        Directories dirs{c.volink, "C:\\OLD"};
        SetGroupDirectory(in.rig.dialogs, dirs, c.command);
        EXPECT_EQ(dirs.VolinkDirectory, c.volink);
        EXPECT_EQ(dirs.GroupDirectory, c.expected);
        if (c.message) {
            EXPECT_EQ(Boxes(in.rig), BoxList{ExpectedBox(c.message)});
            // The fixture creates no settings file, so its absence proves that a refused command
            // saved nothing.
            EXPECT_FALSE(std::filesystem::exists(in.rig.C("volink/TAVGROUP.INI")));
        } else {
            EXPECT_TRUE(Boxes(in.rig).empty());
            EXPECT_EQ(in.Ini(), c.volink + "\r\n" + c.expected + "\r\n");
        }
    }
}

// A letter is reported once however often and in whichever case it is named, and in the order
// VOLINK directory, then group directory. The note prints the letter in upper case, so "v:\VOLINK"
// gives the line for V. A character that is no letter gives no line.
TEST(UnmappedDriveNote, OneLineForEachDriveWithoutAHostDirectory) {
    const std::string v =
        "volink: TAVGROUP.INI names drive V:, which is not mapped; set VOLINK_DRIVE_V to its "
        "host directory\n";
    const std::string w =
        "volink: TAVGROUP.INI names drive W:, which is not mapped; set VOLINK_DRIVE_W to its "
        "host directory\n";
    struct Case {
        const char* name;
        Directories dirs;
        std::string note;
    } cases[] = {
        {"mapped drives", {"C:\\VOLINK", "D:\\GRP"}, ""},
        {"no drives", {"\\VOLINK", "\\GRP"}, ""},
        {"not installed", {"", ""}, ""},
        {"one drive named twice", {"V:", "V:\\GROUPS"}, v},
        {"letter case", {"v:\\VOLINK", "C:\\G"}, v},
        {"the group directory's drive", {"C:\\VOLINK", "W:\\G"}, w},
        {"two drives, in their order", {"W:\\VOLINK", "V:\\G"}, w + v},
        {"not a letter", {"1:\\VOLINK", "1:\\G"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test creates none of the named directories: the drive letter decides, not whether
        // the path exists.
        GroupRig rig("");
        EXPECT_EQ(UnmappedDriveNote(rig.files, c.dirs), c.note);
    }
}

TEST(WriteGroupSettings, FalseWhenTheFileCannotBeCreated) {
    Installed in("");
    // The settings go to the current directory. Making that the root of C means that deleting the
    // host directory behind C leaves no place to create the file.
    ASSERT_TRUE(in.rig.files.ChangeDirectory("\\"));
    std::filesystem::remove_all(in.rig.tree / "c");  // the current directory is gone
    EXPECT_FALSE(WriteGroupSettings(in.rig.files, {"C:\\VOLINK", "C:\\G"}));
}

}  // namespace
}  // namespace group
