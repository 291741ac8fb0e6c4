// The installation: what is copied where, what TAVGROUP.INI holds, and what nothing else
// may be touched by, with the real doscmd copying.

#include <gtest/gtest.h>

#include <algorithm>

#include "installer_rig.h"
#include "support/planted_link.h"

namespace volnkins::testing {
namespace {

using testsupport::Slurp;
using Names = std::vector<std::string>;

// The search resumes one character past each hit, so overlapping occurrences count separately:
// "aa" is found twice in "aaa". A part that does not occur gives 0.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The transcript from the last clear screen on.
std::string AfterLastClear(const std::string& transcript) {
    // A finished run ends by clearing the screen, so the last character is itself a '\f'. Starting
    // at size - 2 steps over it and finds the clear that opened the last screen: "\fA\fB\f" has
    // size 5, the search starts at index 3, hits index 2 and returns "\fB\f".
    const std::size_t at = transcript.rfind('\f', transcript.size() - 2);
    return at == std::string::npos ? transcript : transcript.substr(at);
}

// The tree is declared before the scene because members are built in order of declaration: the
// scene needs the root at once, and the tree must outlive it. Tests that loop over cases leave
// this scene alone and build one for each case in its own subdirectory.
class Install : public ::testing::Test {
  protected:
    testsupport::TempTree tree;
    Scene scene{tree.Root()};
};

TEST_F(Install, CopiesThePackageAndTheExtrasIntoANewDirectoryAndNothingElse) {
    scene.File("c/SRC/README.TXT", "read me");
    // The result is not needed here. The call stands before the snapshot so that anything it might
    // create in the tree belongs to the starting state and cannot show up as a change.
    scene.Files();
    const auto before = Snapshot(tree.Root());
    // The keys in order: the install directory, an empty group directory, y to go on, y to take
    // the extras, and a blank as the closing key. A directory that does not exist yet brings no
    // further question.
    ASSERT_TRUE(scene.Run("C:\\INST\r\ryy "));
    EXPECT_EQ(Changes(before, Snapshot(tree.Root())),
              (Names{"c/INST", "c/INST/README.TXT", "c/INST/TAVGROUP.INI", "c/INST/VO2TAV",
                     "c/INST/VOLINK", "c/INST/VOLNKINS.INI"}));
    EXPECT_EQ(Slurp(scene / "c/INST/VOLINK"), "volink program");
    // The first line is the install directory, the second the group directory. The group answer
    // was empty, so the install directory stands in for it.
    EXPECT_EQ(Slurp(scene / "c/INST/TAVGROUP.INI"), "C:\\INST\r\nC:\\INST\r\n");
    // The install screen as it stands at the closing key: doscmd's report from column 15.
    EXPECT_EQ(scene.LastScreen(),
              "The following files are not necessary:\n"
              "\n"
              "README.TXT         VOLNKINS.INI\n"
              "\n"
              "Do you want them to be copied to VOLINK directory (y/n)?\n"
              "\n\n"
              "Copying necessary files:\n"
              "\n"
              "VOLINK                1 file(s) copied\n"
              "VO2TAV                1 file(s) copied\n"
              "\n\n"
              "Copying extra files:\n"
              "\n"
              "README.TXT            1 file(s) copied\n"
              "VOLNKINS.INI          1 file(s) copied\n"
              "\n\n"
              "VOLINK was installed to 'C:\\INST'.\n"
              "\n\n\n"
              "Press any key to exit VOLNKINS.\n");
    // The closing prompt is 31 characters long and stands on the 24th line of the screen above, so
    // the cursor waits at column 32, row 24.
    EXPECT_EQ(scene.console.cursorsAtKeys.back(), (std::pair<int, int>{32, 24}));
    EXPECT_EQ(scene.Transcript().back(), '\f');  // the screen is cleared at the end
}

// One pair of answers with its results. line1 is also the directory named in the closing message,
// so it must carry the form the installer keeps, without a trailing backslash.
struct DirectoryCase {
    std::string install, group;  // as typed
    std::string hostDir;         // where the files land, below the tree
    std::string line1, line2;    // TAVGROUP.INI
};

// The second line is the group answer without its trailing backslash, with two exceptions that
// fall back to the install directory: an empty answer, and a group with a drive when the install
// directory has none. So \INST with D:\GRP gives \INST twice, while \INST with \GRP keeps \GRP.
TEST_F(Install, TheGroupDirectoryFollowsTheDefaultRules) {
    const DirectoryCase cases[] = {
        {"C:\\INST", "", "c/INST", "C:\\INST", "C:\\INST"},
        {"C:\\INST\\", "D:\\GRP\\", "c/INST", "C:\\INST", "D:\\GRP"},
        {"\\INST", "D:\\GRP", "c/INST", "\\INST", "\\INST"},  // no drive: none for the group
        {"\\INST", "\\GRP", "c/INST", "\\INST", "\\GRP"},
        {"d:\\inst", "\\GRP", "d/inst", "d:\\inst", "\\GRP"},  // letter case kept
        // A drive's root: into the root, not into the drive's current directory C:\SRC.
        {"C:\\", "", "c", "C:", "C:"},
    };
    int n = 0;
    for (const DirectoryCase& c : cases) {
        SCOPED_TRACE(c.install + " / " + c.group);
        // A fresh tree for each case keeps the install directory new. Left over from an earlier
        // case, it would raise the question about an existing directory, and the keys typed after
        // it would answer the wrong prompts.
        Scene s(tree.Dir("run" + std::to_string(n++)));
        // The root exists: the question whether to go on is answered y.
        const std::string keys =
            c.install + "\r" + c.group + "\ryn" + (c.hostDir == "c" ? "y" : "") + " ";
        ASSERT_TRUE(s.Run(keys));
        EXPECT_EQ(Slurp(s / (c.hostDir + "/TAVGROUP.INI")), c.line1 + "\r\n" + c.line2 + "\r\n");
        EXPECT_EQ(Slurp(s / (c.hostDir + "/VO2TAV")), "vo2tav program");
        EXPECT_NE(s.Transcript().find("VOLINK was installed to '" + c.line1 + "'."),
                  std::string::npos);
    }
}

// With no directory to install to, the list is not read and nothing is offered or copied. One y is
// therefore enough before the closing key, and the last screen holds just the result and the
// closing prompt.
TEST_F(Install, AnEmptyInstallAnswerEndsInNotInstalledWithoutAnyOtherMessage) {
    // A root without drive loses its backslash like any other and is empty too.
    int n = 0;
    for (const std::string answer : {"", "\\"}) {
        SCOPED_TRACE(answer);
        Scene s(tree.Dir("run" + std::to_string(n++)));
        s.Files();
        const auto before = Snapshot(s.Root());
        ASSERT_TRUE(s.Run(answer + "\r\ry "));
        EXPECT_EQ(AfterLastClear(s.Transcript()),
                  "\f\n\nVOLINK was NOT installed.\n\n\n\nPress any key to exit VOLNKINS.\f");
        EXPECT_EQ(Changes(before, Snapshot(s.Root())), Names{});
    }
}

TEST_F(Install, TheCurrentDirectoryAsInstallDirectoryOnlyGetsTheSettings) {
    struct Case {
        std::string start;   // the current directory, below the tree
        std::string answer;  // as typed
        std::string saved;   // in TAVGROUP.INI and the result line
    };
    const Case cases[] = {
        {"c/SRC", "\\SRC", "\\SRC"},
        {"c/SRC", "c:\\src\\", "c:\\src"},
        {"c/SRC", "C:\\SRC", "C:\\SRC"},
        // A drive's root: the drive alone is the same directory.
        {"c", "C:\\", "C:"},
        {"c", "c:", "c:"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + " " + c.answer);
        Scene s(tree.Dir("run" + std::to_string(n++)));
        fs::remove(s / "c/SRC/VOLNKINS.INI");  // not even looked for
        s.StartIn(c.start);
        s.Files();
        const auto before = Snapshot(s.Root());
        ASSERT_TRUE(s.Run(c.answer + "\r\ry "));
        // One changed path proves both halves: the settings were written to the current directory,
        // and no file of the package was copied or rewritten.
        EXPECT_EQ(Changes(before, Snapshot(s.Root())), Names{c.start + "/TAVGROUP.INI"});
        EXPECT_EQ(Slurp(s / (c.start + "/TAVGROUP.INI")), c.saved + "\r\n" + c.saved + "\r\n");
        EXPECT_EQ(AfterLastClear(s.Transcript()),
                  "\f\n\nVOLINK was installed to '" + c.saved +
                      "'.\n\n\n\nPress any key to exit VOLNKINS.\f");
    }
}

// A link planted in the install directory under the settings' name (or a copied file's) is
// replaced by the file written; the file it aimed at keeps its bytes and mode.
TEST_F(Install, LinksUnderTheNamesItWritesAreReplacedNotFollowed) {
    const testsupport::OutsideFile secret(tree, "home/.profile");
    // The links need a directory to stand in, so it exists before the run. That is why the keys
    // hold one more y than a run into a new directory with the extras declined.
    tree.Dir("c/INST");
    for (const char* name : {"TAVGROUP.INI", "VOLINK"})
        testsupport::PlantLink(secret.path, scene / (std::string("c/INST/") + name));
    // Go on, no extras, go on into the existing directory, the closing key.
    ASSERT_TRUE(scene.Run("C:\\INST\r\ryny "));
    EXPECT_NE(scene.Transcript().find("VOLINK was installed to 'C:\\INST'."), std::string::npos);
    EXPECT_TRUE(secret.Untouched());
    EXPECT_EQ(Slurp(scene / "c/INST/TAVGROUP.INI"), "C:\\INST\r\nC:\\INST\r\n");
    // Reading the name would give the right bytes even if the copy had been written through the
    // link, so the kind of the entry has to be checked as well.
    EXPECT_TRUE(testsupport::IsRegularFile(scene / "c/INST/VOLINK"));
    EXPECT_EQ(Slurp(scene / "c/INST/VOLINK"), Slurp(scene / "c/SRC/VOLINK"));
}

// Of the four lines, volink finds VOLINK, the empty one is passed over, and Vo2tav finds VO2TAV
// although its line ends in a bare line feed. "VO2TAV " with its trailing blank matches no file,
// and one missing name is enough to stop the installation.
TEST_F(Install, ListedNamesMatchWithoutLetterCaseButABlankCounts) {
    scene.File("c/SRC/VOLNKINS.INI", "volink\r\n\r\nVO2TAV \r\nVo2tav\n");
    scene.Files();
    const auto before = Snapshot(tree.Root());
    // There is no key for the extras: the missing files are reported before that question would
    // come, so the blank already closes the program.
    ASSERT_TRUE(scene.Run("C:\\INST\r\ry "));
    EXPECT_NE(scene.Transcript().find("\fThe following files are missing:\n\nVO2TAV \n\n\n"
                                      "VOLINK was NOT installed."),
              std::string::npos)
        << scene.Transcript();
    EXPECT_EQ(Changes(before, Snapshot(tree.Root())), Names{});
}

// The list decides which files are necessary. Without it the run ends before the install directory
// is made, which the last check confirms.
TEST_F(Install, WithoutItsListNothingIsInstalled) {
    fs::remove(scene / "c/SRC/VOLNKINS.INI");
    ASSERT_TRUE(scene.Run("C:\\INST\r\ry "));
    EXPECT_NE(
        scene.Transcript().find("\fFile VOLNKINS.INI not found.\n\n\nVOLINK was NOT installed."),
        std::string::npos);
    EXPECT_FALSE(fs::exists(scene / "c/INST"));
}

// The three fixed files count towards the limit: 96 extras make 99 files and are still offered, 97
// make 100 and are not. Past the limit the necessary files must still be found and copied.
TEST_F(Install, AHundredFilesOrMoreAreTooManyToOfferTheExtras) {
    struct Case {
        int extras;  // besides VOLINK, VO2TAV and VOLNKINS.INI
        bool offered;
    };
    int n = 0;
    for (const Case& c : {Case{96, true}, Case{97, false}, Case{150, false}}) {
        SCOPED_TRACE(c.extras);
        Scene s(tree.Dir("run" + std::to_string(n++)));
        // Named to come first, so the package's files fall on the last, overwritten entry.
        for (int i = 0; i < c.extras; ++i)
            s.File("c/SRC/A" + std::to_string(1000 + i));
        // The n declines the extras and is typed just when they are offered. A question too many
        // or too few would leave the run short of keys or leave keys over, which the checks of Run
        // and KeysLeft catch.
        ASSERT_TRUE(s.Run(std::string("C:\\INST\r\ry") + (c.offered ? "n" : "") + " "));
        const std::string t = s.Transcript();
        EXPECT_EQ(t.find("There are too many extra files to be copied.\n"
                         "Can copy only the necessary files.\n") != std::string::npos,
                  !c.offered);
        EXPECT_EQ(t.find("The following files are not necessary:") != std::string::npos, c.offered);
        // The first question is whether to go on, the second whether to copy the extras. The
        // install directory is new, so there is no third.
        EXPECT_EQ(Count(t, "(y/n)?"), c.offered ? 2u : 1u);
        EXPECT_EQ(s.console.inner.KeysLeft(), 0u);
        EXPECT_EQ(Slurp(s / "c/INST/VOLINK"), "volink program");
        EXPECT_EQ(Slurp(s / "c/INST/VO2TAV"), "vo2tav program");
        // No extras arrive in either case, declined or not offered, so the three entries are
        // VOLINK, VO2TAV and the settings.
        EXPECT_EQ(testsupport::Entries(s / "c/INST").size(), 3u);  // and TAVGROUP.INI
    }
}

// Whether to use an existing directory is asked after the extras have been settled and before the
// first copy. A no at that point must leave the old file as it was and write no settings.
TEST_F(Install, AnExistingDirectoryIsUsedOnlyWhenTheUserSaysSo) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        Scene s(tree.Dir(yes ? "yes" : "no"));
        // The old contents differ from the package's, so reading the file afterwards tells whether
        // it was overwritten.
        s.File("c/INST/VOLINK", "old");
        ASSERT_TRUE(s.Run(std::string("C:\\INST\r\ryn") + (yes ? "y" : "n") + " "));
        EXPECT_NE(
            s.Transcript().find("\n\n\nDirectory 'C:\\INST' already exists or can not "
                                "create.\nDo you want to continue with installing (y/n)?\n\n"),
            std::string::npos);
        EXPECT_EQ(Slurp(s / "c/INST/VOLINK"), yes ? "volink program" : "old");
        EXPECT_EQ(fs::exists(s / "c/INST/TAVGROUP.INI"), yes);
        EXPECT_NE(s.Transcript().find(yes ? "VOLINK was installed to 'C:\\INST'."
                                          : "VOLINK was NOT installed."),
                  std::string::npos);
        EXPECT_EQ(s.Transcript().find("Copying") != std::string::npos, yes);
    }
}

TEST_F(Install, ACopyThatFailsIsNoInstallationAndTheSourceStaysWhole) {
    // The same directory under another spelling: mkdir finds it, doscmd refuses to copy a
    // file onto itself, and no TAVGROUP.INI may claim an installation.
    scene.Files();
    const auto before = Snapshot(tree.Root());
    // The spelling differs from the current directory's, so the installer takes the copying path
    // instead of writing just the settings. The keys are y to go on, n to the extras, y to the
    // existing directory and the closing blank.
    ASSERT_TRUE(scene.Run("C:\\SRC\\..\\SRC\r\ryny "));
    EXPECT_EQ(Changes(before, Snapshot(tree.Root())), Names{});
    const std::string t = scene.Transcript();
    EXPECT_NE(t.find("Failed to copy file VOLINK\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Failed to copy file VO2TAV\n"), std::string::npos);  // the rest is tried
    EXPECT_NE(t.find("VOLINK was NOT installed."), std::string::npos);
}

// Installing into the current directory skips the copying, so writing the settings is the one step
// left that can fail. Its failure alone must turn the result into "NOT installed".
TEST_F(Install, SettingsThatCannotBeWrittenAreReported) {
    fs::create_directory(scene / "c/SRC/TAVGROUP.INI");  // a directory in the file's place
    ASSERT_TRUE(scene.Run("\\SRC\r\ry "));
    EXPECT_EQ(AfterLastClear(scene.Transcript()),
              "\f\nAccess to 'TAVGROUP.INI' denied.\n\n\n\nVOLINK was NOT installed.\n\n\n\n"
              "Press any key to exit VOLNKINS.\f");
    EXPECT_TRUE(fs::is_directory(scene / "c/SRC/TAVGROUP.INI"));
}

// C:\A does not exist, so C:\A\B cannot be made in one step. The message covers both an existing
// directory and a failed creation, so the user can answer y and go on; the failure then comes out
// when the directory is entered.
TEST_F(Install, AnInstallDirectoryThatCannotBeEnteredIsReported) {
    // Nothing to copy, so nothing fails before the directory is entered.
    scene.File("c/SRC/VOLNKINS.INI", "\r\n\r\n");
    scene.Files();
    const auto before = Snapshot(tree.Root());
    ASSERT_TRUE(scene.Run("C:\\A\\B\r\ryny "));
    EXPECT_NE(scene.Transcript().find("Directory 'C:\\A\\B' already exists or can not create.\n"
                                      "Do you want to continue with installing (y/n)?\n\n"
                                      "Copying necessary files:\n\n\n"
                                      "Unable to create directory 'C:\\A\\B'.\n\n\n\n"
                                      "VOLINK was NOT installed."),
              std::string::npos)
        << scene.Transcript();
    EXPECT_EQ(Changes(before, Snapshot(tree.Root())), Names{});
}

// A blank would split the copy command, and names are taken up to 30 characters: the name of 30 is
// offered and copied, the one of 31 is left out. Names left out do not stop the installation.
TEST_F(Install, NamesTheCopyCannotTakeAreNotOffered) {
    scene.File("c/SRC/MY FILE.TXT");
    scene.File("c/SRC/" + std::string(31, 'L'));
    scene.File("c/SRC/" + std::string(30, 'K'));
    ASSERT_TRUE(scene.Run("C:\\INST\r\ryy "));
    // The long name ends in column 30, past the second list column at 20, so the next name follows
    // after a single blank.
    EXPECT_NE(scene.Transcript().find("\fThe following files are not necessary:\n\n" +
                                      std::string(30, 'K') + " VOLNKINS.INI\n"),
              std::string::npos)
        << scene.Transcript();
    EXPECT_EQ(testsupport::Entries(scene / "c/INST"),
              (Names{std::string(30, 'K'), "TAVGROUP.INI", "VO2TAV", "VOLINK", "VOLNKINS.INI"}));
    EXPECT_NE(scene.Transcript().find("VOLINK was installed"), std::string::npos);
}

// The run is cut off after each possible number of keys, from none to all 12. Run reports true
// just for the full string. Whatever a shorter run leaves behind must lie in the install directory
// and be complete.
TEST_F(Install, KeysRunningOutAnywhereLeaveNothingOutsideTheInstallDirectoryNorHalfWritten) {
    const std::string keys = "C:\\INST\r\ryy ";
    for (std::size_t n = 0; n <= keys.size(); ++n) {
        SCOPED_TRACE(n);
        Scene s(tree.Dir("run" + std::to_string(n)));
        s.Files();
        const auto before = Snapshot(s.Root());
        EXPECT_EQ(s.Run(keys.substr(0, n)), n == keys.size());
        for (const std::string& changed : Changes(before, Snapshot(s.Root()))) {
            EXPECT_TRUE(changed == "c/INST" || changed.starts_with("c/INST/")) << changed;
            EXPECT_EQ(changed.find("/."), std::string::npos) << changed;  // no temporary file
        }
        // The settings may be absent when the keys run out, but if the file is there it must hold
        // both lines in full.
        if (fs::exists(s / "c/INST/TAVGROUP.INI")) {
            EXPECT_EQ(Slurp(s / "c/INST/TAVGROUP.INI"), "C:\\INST\r\nC:\\INST\r\n");
        }
        // The answer about the extras is the 11th key, and the directory is made after it. With 10
        // keys or fewer it must not exist; with 11 the work is done and just the closing key is
        // lacking.
        EXPECT_EQ(fs::exists(s / "c/INST"), n >= keys.size() - 1);  // only after the last answer
    }
}

TEST_F(Install, AListWithLongBinaryAndTooManyLinesIsReadWithinItsLimits) {
    // A line far longer than 80 characters counts once, cut; bytes of any value stay.
    scene.File("c/SRC/VOLNKINS.INI",
               std::string(5000, 'V') + "\r\nVOLINK\r\n\x01\x02\xFE\xFF" + "BIN\r\nVO2TAV\r\n");
    ASSERT_TRUE(scene.Run("C:\\INST\r\ry "));
    const std::string& screen = scene.console.inner.ScreensAtKeys().back();
    // The 5000 characters come out as one name of 30, so the rest of the line is not taken for
    // further names. The literal is split before BIN because a hex escape takes in all hex digits
    // that follow and would swallow the B.
    EXPECT_NE(screen.find("The following files are missing:\n\n" + std::string(30, 'V') +
                          " \x01\x02\xFE\xFF" + "BIN\n\n\n"),
              std::string::npos)
        << screen;
    EXPECT_FALSE(fs::exists(scene / "c/INST"));
}

TEST_F(Install, OnlyTheFirstHundredListedNamesCount) {
    std::string list;
    for (int i = 1; i <= 200; ++i)
        list += "F" + std::to_string(1000 + i) + "\r\n";
    scene.File("c/SRC/VOLNKINS.INI", list);
    // Just the first 100 of the 200 listed names exist as files. If the 101st counted, it would be
    // reported missing and stop the run.
    for (int i = 1; i <= 100; ++i)
        scene.File("c/SRC/F" + std::to_string(1000 + i));
    // This runner records the calls in place of starting doscmd. The installer goes by the outcome
    // it reports, so the run ends as installed although no file is copied.
    RecordingRunner runner;
    ASSERT_TRUE(scene.Run("C:\\INST\r\ry ", &runner));
    EXPECT_EQ(scene.Transcript().find("missing"), std::string::npos);
    // The 100 listed files and the three of the package pass the limit for offering extras, so the
    // keys hold no answer to that question.
    EXPECT_NE(scene.Transcript().find("There are too many extra files"), std::string::npos);
    ASSERT_EQ(runner.calls.size(), 100u);
    EXPECT_EQ(runner.calls.front().arguments, (Names{"/C", "copy F1001 C:\\INST"}));
    EXPECT_EQ(runner.calls.back().arguments, (Names{"/C", "copy F1100 C:\\INST"}));
    EXPECT_NE(scene.Transcript().find("VOLINK was installed to 'C:\\INST'."), std::string::npos);
}

// One file satisfies both spellings in the list, so neither is missing. The copies follow the list
// and not the directory, each with the spelling found there, which makes three calls for two
// files.
TEST_F(Install, OneFileAnswersEveryListingOfItsNameAndIsCopiedForEach) {
    scene.File("c/SRC/VOLNKINS.INI", "VOLINK\r\nvolink\r\nVO2TAV\r\n");
    RecordingRunner runner;
    ASSERT_TRUE(scene.Run("C:\\INST\r\ryn ", &runner));
    EXPECT_EQ(scene.Transcript().find("missing"), std::string::npos) << scene.Transcript();
    ASSERT_EQ(runner.calls.size(), 3u);
    EXPECT_EQ(runner.calls[0].arguments, (Names{"/C", "copy VOLINK C:\\INST"}));
    EXPECT_EQ(runner.calls[1].arguments, (Names{"/C", "copy volink C:\\INST"}));
    EXPECT_EQ(runner.calls[2].arguments, (Names{"/C", "copy VO2TAV C:\\INST"}));
}

// COMSPEC is a DOS path and is resolved to the host file without regard to letter case. The whole
// copy command travels as a single argument after /C, left for the interpreter to split.
TEST_F(Install, TheInterpreterNamedByComspecGetsTheCopyAsOneArgument) {
    scene.File("c/TOOLS/DOSCMD");
    scene.Env().Set("COMSPEC", "c:\\tools\\doscmd");
    RecordingRunner runner;
    ASSERT_TRUE(scene.Run("C:\\INST\r\ryn ", &runner));
    ASSERT_EQ(runner.calls.size(), 2u);
    for (const dos::ProcessRequest& call : runner.calls) {
        EXPECT_EQ(call.program, scene / "c/TOOLS/DOSCMD");
        // The output is captured and not sent straight to standard output, because the installer
        // prints it itself, beginning at column 15 beside the file name.
        EXPECT_NE(call.capturedOutput, nullptr);
        EXPECT_FALSE(call.standardOutput);
    }
    EXPECT_EQ(runner.calls[0].arguments, (Names{"/C", "copy VOLINK C:\\INST"}));
    EXPECT_EQ(runner.calls[1].arguments, (Names{"/C", "copy VO2TAV C:\\INST"}));
}

// When the interpreter does not start there is no output to show, so the failure message takes its
// place at column 15 on the name's own line. The directory has been made by then but stays empty,
// without settings.
TEST_F(Install, AnInterpreterThatCannotStartFailsEveryCopy) {
    int n = 0;
    for (const char* comspec : {"C:\\NOPE.EXE", "C:\\SRC\\VOLINK"}) {  // missing; no program
        SCOPED_TRACE(comspec);
        Scene s(tree.Dir("run" + std::to_string(n++)));
        s.Env().Set("COMSPEC", comspec);
        ASSERT_TRUE(s.Run("C:\\INST\r\ryn "));
        EXPECT_NE(s.LastScreen().find("Copying necessary files:\n\n"
                                      "VOLINK        Failed to copy file VOLINK\n"
                                      "VO2TAV        Failed to copy file VO2TAV\n\n\n"
                                      "VOLINK was NOT installed.\n"),
                  std::string::npos)
            << s.LastScreen();
        EXPECT_EQ(testsupport::Entries(s / "c/INST"), Names{});
    }
}

// A line end is added when the output lacks one, so "no end" and empty output are closed while
// "half\n" gets no blank line. A carriage return before a line feed is dropped, a lone one is
// kept. Both a nonzero exit code and a killed process count as failed copies, whatever was
// printed.
TEST_F(Install, TheInterpretersOutputShowsFromColumn15AndItsFailureCounts) {
    struct Case {
        dos::ProcessOutcome outcome;
        std::string output, screen;
        bool installed;
    };
    using S = dos::ProcessOutcome::Status;
    const Case cases[] = {
        {{S::kExited, 0},
         "one\r\ntwo\rX\nno end",
         "VOLINK        one\ntwo\rX\nno end\nVO2TAV        one\ntwo\rX\nno end\n\n\n",
         true},
        {{S::kExited, 1},
         "",
         "VOLINK\nFailed to copy file VOLINK\nVO2TAV\nFailed to copy file VO2TAV\n\n\n",
         false},
        {{S::kKilled, 9},
         "half\n",
         "VOLINK        half\nFailed to copy file VOLINK\nVO2TAV        half\n"
         "Failed to copy file VO2TAV\n\n\n",
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        Scene s(tree.Dir("run" + std::to_string(n++)));
        RecordingRunner runner;
        runner.outcome = c.outcome;
        runner.output = c.output;
        ASSERT_TRUE(s.Run("C:\\INST\r\ryn ", &runner));
        // The result line follows directly because each case's screen text already ends with the
        // blank lines in between.
        const std::string expected =
            "Copying necessary files:\n\n" + c.screen +
            (c.installed ? "VOLINK was installed to 'C:\\INST'." : "VOLINK was NOT installed.");
        EXPECT_NE(s.LastScreen().find(expected), std::string::npos) << s.LastScreen();
    }
}

}  // namespace
}  // namespace volnkins::testing
