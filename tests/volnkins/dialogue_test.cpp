// The installer's dialogue: the banner, the questions, the lists and the help pages.

#include <gtest/gtest.h>

#include "installer_rig.h"

namespace volnkins::testing {
namespace {

using Names = std::vector<std::string>;
using Cursor = std::pair<int, int>;

// As wide as the screen: written from column 1 it fills the row, and the cursor wraps to the next
// one.
const std::string kLine(80, '\xC4');

class Dialogue : public ::testing::Test {
  protected:
    // Declared in order of use: the scene needs the tree's root, and the installer is built on the
    // scene's console and the runner.
    testsupport::TempTree tree;
    Scene scene{tree.Root()};
    RecordingRunner runner;
    Installer installer{scene.console, scene.Files(), runner, kDoscmd};

    const terminal::TextScreen& Screen() const { return scene.console.inner.Screen(); }
    // Runs the installer on the keys until they run out.
    void RunOut(const std::string& keys) {
        scene.console.inner.Type(keys);
        // Asking for a key when none is left throws IoError. The tests use this to stop the
        // dialogue at a chosen question, with screen and transcript as they were at that moment. A
        // run that ends normally must call Run directly.
        EXPECT_THROW(installer.Run(), dos::IoError);
    }
};

TEST_F(Dialogue, TheBannerAndTheHintStandWhereTheyBelong) {
    RunOut("");
    const terminal::TextScreen& screen = Screen();
    EXPECT_EQ(screen.Row(1), kLine);
    EXPECT_EQ(screen.TrimmedRow(2), "");  // the full line wrapped before its line end
    // 22 blanks, 35 characters of title and 23 blanks make up the 80 columns.
    EXPECT_EQ(screen.Row(3), std::string(22, ' ') + "VOLNKINS  \xC4  VOLiNK INStall utility" +
                                 std::string(23, ' '));
    EXPECT_EQ(screen.TrimmedRow(4), "");
    EXPECT_EQ(screen.Row(5), kLine);
    for (int row : {6, 7, 8, 9})
        EXPECT_EQ(screen.TrimmedRow(row), "");
    // Row 10 follows from the line ends: the second line wraps to row 6, two line ends lead to row
    // 8 and two more to row 10. The answer is then read on row 11.
    EXPECT_EQ(screen.TrimmedRow(10), "In what directory do you want to install VOLINK?");
    EXPECT_EQ(screen.TrimmedRow(25), "Type '?' for HELP.");
    // The hint left the cursor where the question put it.
    EXPECT_EQ(scene.console.cursorsAtKeys, (std::vector<Cursor>{{1, 11}}));
    // The transcript keeps the order of writing, not the place on the screen: the hint of row 25
    // comes before the question of row 10.
    EXPECT_EQ(scene.Transcript(), "\f" + kLine + "\n" + std::string(22, ' ') +
                                      "VOLNKINS  \xC4  VOLiNK INStall utility\n\n" + kLine +
                                      "\n\nType '?' for HELP.\n\nIn what directory do you want "
                                      "to install VOLINK? \n");
}

TEST_F(Dialogue, DirectoryAnswersAreAskedAgainUntilTheyAreAccepted) {
    const std::string longest = "C:\\" + std::string(37, 'A');  // 40 characters
    RunOut("INST\r\\:X\r" + longest + "\\\r" + longest + "\rGRP\r\\GRP\\\r");
    EXPECT_EQ(installer.InstallDir, longest);
    // The closing backslash is dropped from the stored name.
    EXPECT_EQ(installer.GroupDir, "\\GRP");
    const std::string t = scene.Transcript();
    std::size_t asked = 0;
    // Each search starts one past the last hit, otherwise it would find the same question for
    // ever.
    for (std::size_t at = t.find("In what directory"); at != std::string::npos;
         at = t.find("In what directory", at + 1))
        ++asked;
    EXPECT_EQ(asked, 4u);
    EXPECT_NE(t.find("Give the group directory (optional):\nGRP\n\n\nGive the group directory"),
              std::string::npos);
    // The hint is gone once the install directory is accepted; the question to go on waits.
    EXPECT_EQ(Screen().TrimmedRow(25), "Do you want to continue with installing (y/n)?");
    // The search skips the form feed at the start: refused answers do not clear the screen again.
    EXPECT_EQ(t.find('\f', 1), std::string::npos);
}

// A blank would split the copy command (every copy would fail after the directory was
// made) and the update batch's "cd": such an answer is asked again like a relative one.
TEST_F(Dialogue, ADirectoryWithABlankIsAskedAgain) {
    RunOut("C:\\MY VOLINK\r C:\\INST\rC:\\INST\r\\MY GROUP\r\\GRP \r\\GRP\r");
    EXPECT_EQ(installer.InstallDir, "C:\\INST");
    EXPECT_EQ(installer.GroupDir, "\\GRP");
    const std::string t = scene.Transcript();
    EXPECT_NE(t.find("C:\\MY VOLINK\n\n\nIn what directory"), std::string::npos);
    EXPECT_NE(t.find("\\MY GROUP\n\n\nGive the group directory (optional):\n\\GRP \n\n\nGive"),
              std::string::npos);
}

TEST_F(Dialogue, TheHintIsBlankedWhenTheInstallDirectoryIsAccepted) {
    RunOut("C:\\INST\r");
    EXPECT_EQ(Screen().TrimmedRow(25), "");
    // Three rows below the answer on row 11; the group directory is read on the row after it.
    EXPECT_EQ(Screen().TrimmedRow(14), "Give the group directory (optional):");
    EXPECT_EQ(scene.console.cursorsAtKeys.back(), (Cursor{1, 15}));
}

TEST_F(Dialogue, OnlyLowerCaseYAndNAnswerAndNothingIsEchoed) {
    // Y, N, Enter and x are passed over, and y answers. No Run is needed before AskYesNo.
    scene.console.inner.Type("YN\rxy");
    EXPECT_TRUE(installer.AskYesNo("Go on"));
    scene.console.inner.Type("Y n");
    EXPECT_FALSE(installer.AskYesNo("Again"));
    // Both calls stopped at the key that answered, with nothing left over.
    EXPECT_EQ(scene.console.inner.KeysLeft(), 0u);
    EXPECT_EQ(scene.Transcript(), "Go on (y/n)?Again (y/n)?");
}

TEST_F(Dialogue, NoAtTheLastQuestionInstallsNothing) {
    const auto before = Snapshot(tree.Root());
    // The empty second answer gives no group directory. Y and N do not count, so n is the reply.
    scene.console.inner.Type("C:\\INST\r\rYNn ");
    // Called directly because this run returns instead of running out of keys.
    installer.Run();
    EXPECT_EQ(Changes(before, Snapshot(tree.Root())), Names{});
    EXPECT_EQ(runner.calls.size(), 0u);
    EXPECT_EQ(scene.Transcript().find("installed"), std::string::npos);
}

TEST_F(Dialogue, UnflaggedNamesStandFourToALineFromColumns1_20_40_60) {
    InstallTable table;
    // The second field is the flag. SKIP is the one flagged entry, and it must not leave a gap in
    // the columns.
    for (const char* name : {"A", "SKIP", "B.EXE", "C", "D", "E"})
        table.entries.push_back({name, std::string(name) == "SKIP"});
    table.entries.push_back({std::string(25, 'L'), false});  // past column 20
    table.entries.push_back({"F", false});
    installer.ListUnflagged("Title:", table);
    const terminal::TextScreen& screen = Screen();
    EXPECT_EQ(screen.TrimmedRow(1), "Title:");
    EXPECT_EQ(screen.TrimmedRow(2), "");
    // Counted out: A and 18 blanks fill columns 1 to 19, B.EXE starts at 20, C at 40 and D at 60.
    EXPECT_EQ(screen.TrimmedRow(3), "A" + std::string(18, ' ') + "B.EXE" + std::string(15, ' ') +
                                        "C" + std::string(19, ' ') + "D");
    // The long name runs from column 20 to 44, past the stop at 40, so F follows after a single
    // blank instead of at a column.
    EXPECT_EQ(screen.TrimmedRow(4), "E" + std::string(18, ' ') + std::string(25, 'L') + " F");
    EXPECT_EQ(screen.TrimmedRow(5), "");
    EXPECT_EQ(scene.console.WhereY(), 5);  // a line end after the fourth, and a final one
    EXPECT_EQ(scene.console.WhereX(), 1);
}

class Help : public Dialogue {
  protected:
    // Screens at the key waits after "?" and Enter were read.
    std::vector<std::string> HelpScreens() const {
        const auto& all = scene.console.inner.ScreensAtKeys();
        // Skips the waits for the two keys themselves, so the keys typed must begin with them.
        // Entry 0 here therefore belongs to cursorsAtKeys[2].
        return {all.begin() + 2, all.end()};
    }
};

TEST_F(Help, TheSpaceBarAdvancesOneLineAndAnyOtherKeyAPage) {
    std::string text;
    for (int i = 1; i <= 60; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    // The name is in lower case on disk and must be found all the same.
    scene.File("c/SRC/volnkins.hlp", text);
    // The expected screen text: every row ends in a line feed here, including the last.
    auto lines = [](int first, int last) {
        std::string s;
        for (int i = first; i <= last; ++i)
            s += "line " + std::to_string(i) + "\n";
        return s;
    };
    // After the question mark and Enter come a space, two x for pages, and k to leave the end of
    // the text.
    RunOut("?\r xxk");
    const std::vector<std::string> screens = HelpScreens();
    ASSERT_GE(screens.size(), 5u);
    EXPECT_EQ(screens[0], lines(1, 25));
    EXPECT_EQ(screens[1], lines(2, 26));   // space: one line more
    EXPECT_EQ(screens[2], lines(27, 51));  // x: a page of 25 more
    EXPECT_EQ(screens[3], lines(37, 60));  // the end: waits at column 80, row 25
    const auto& cursors = scene.console.cursorsAtKeys;
    EXPECT_EQ(cursors[2], (Cursor{8, 25}));
    EXPECT_EQ(cursors[5], (Cursor{80, 25}));
    // Then the banner is drawn again and the question asked anew.
    EXPECT_EQ(Screen().Row(1), kLine);
    EXPECT_EQ(cursors[6], (Cursor{1, 11}));
}

TEST_F(Help, LongAndBinaryLinesAreShownCutAsGlyphs) {
    // The 300 characters are cut to 80, which fill the row, so the line end adds an empty one.
    // Escape, bell and 0xFF appear as characters and are not acted on. 0x1A ends a DOS text, so
    // what follows it must not show.
    scene.File("c/SRC/VOLNKINS.HLP",
               std::string(300, 'x') + "\r\n\x1b[2J\x07\xFF\r\nend\r\n\x1A" + "after the end");
    RunOut("?\r");
    EXPECT_EQ(HelpScreens().at(0), std::string(80, 'x') + "\n\n\x1b[2J\x07\xFF\nend\n");
}

TEST_F(Help, AMissingHelpFileIsLookedForWhereTheUserSaysAndThereAgainNextTime) {
    scene.File("d/DOCS/VOLNKINS.HLP", "Help from D.\r\n");
    // The two refused answers come first, then the good one; k leaves the help, and the second
    // question mark starts it again.
    RunOut("?\rHELP\r\\:X\rD:\\DOCS\\\rk?\rk");
    const std::string t = scene.Transcript();
    const std::string notFound =
        "\fHelp file 'VOLNKINS.HLP' not found.\n\nGive directory for help file (optional):\n";
    // The message is the second screen clearing of the run, directly after the banner's.
    ASSERT_EQ(t.find(notFound), t.find('\f', 1)) << t;
    // The relative and the malformed answer are read again without a new prompt.
    EXPECT_NE(t.find(notFound + "HELP\n\\:X\nD:\\DOCS\\\n\fHelp from D.\n"), std::string::npos);
    // Kept without its closing backslash, for the next request.
    EXPECT_EQ(installer.HelpDirectory, "D:\\DOCS");
    // The second '?' finds it at once.
    EXPECT_EQ(t.find("not found", t.find("Help from D.")), std::string::npos);
    // The last hit lies behind the first, so the text was shown twice.
    EXPECT_EQ(t.rfind("Help from D.") > t.find("Help from D."), true);
}

TEST_F(Help, AnEmptyAnswerLeavesTheHelpWithoutIt) {
    RunOut("?\r\r");
    // The directory is unchanged, so a later request starts its search from the same place.
    EXPECT_EQ(installer.HelpDirectory, ".");
    const std::string t = scene.Transcript();
    // The banner follows the empty answer directly, with no help page between them.
    EXPECT_NE(t.find("optional):\n\n\f" + kLine), std::string::npos) << t;
    EXPECT_EQ(Screen().TrimmedRow(25), "Type '?' for HELP.");
}

}  // namespace
}  // namespace volnkins::testing
