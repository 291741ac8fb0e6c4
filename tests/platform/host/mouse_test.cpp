/*
 * Plays device events into the driver of a TestHost and checks what a Mouse reports about them,
 * then checks how the Mouse keeps a position in a four-byte file. Button questions form a
 * sequence: ButtonPressed takes a counted press and sets the held flag, and ButtonStillDown then
 * follows that drag until the release. The tests work on the same host and file system that the
 * Mouse was built with, so they can arrange events or files directly and inspect the result
 * afterwards.
 */
#include "platform/host/mouse.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos/file_system.h"
#include "platform/dos/io_error.h"
#include "support/in_child.h"
#include "support/temp_tree.h"
#include "test_host.h"

namespace input {
namespace {

using testing::TestHost;

// Members are built in the order they are declared: files needs the root of tree, and mouse needs
// host and files, so mouse has to stay last. MouseInit runs in the constructor, so a test body
// starts with the pointer shown and the full limits set.
class MouseTest : public ::testing::Test {
  protected:
    MouseTest() : mouse(host, files) { mouse.MouseInit(); }
    TestHost host;
    // Drive C is a fresh directory, so no test sees or leaves a real mousepos.pos.
    testsupport::TempTree tree;
    dos::FileSystem files{dos::DriveMap{{{'C', tree.Root()}}}};
    Mouse mouse;
};

TEST_F(MouseTest, InitShowsThePointerWithTheScreenMinusEightAsLimits) {
    EXPECT_TRUE(host.Driver().Visible());
    EXPECT_EQ(host.Driver().MinX(), 0);
    // The last column and row less eight: 639 - 8 = 631, and 349 - 8 = 341 below.
    EXPECT_EQ(host.Driver().MaxX(), 631);
    EXPECT_EQ(host.Driver().MinY(), 0);
    EXPECT_EQ(host.Driver().MaxY(), 341);
    EXPECT_TRUE(mouse.MouseReset());
}

TEST_F(MouseTest, AClickReleasedBeforeButtonPressedLooksStartsNoDrag) {
    // The press, the release and the final pointer position all differ, so the checks below can
    // tell which of the three was reported.
    host.Driver().DeviceMove(100, 120);
    host.Driver().DeviceButton(kLeftButton, true);
    host.Driver().DeviceMove(104, 125);
    host.Driver().DeviceButton(kLeftButton, false);
    host.Driver().DeviceMove(200, 200);

    int x = 0, y = 0;
    ASSERT_TRUE(mouse.ButtonPressed(1, x, y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 120);
    // The press was counted, but the button was already up when ButtonPressed asked, so no drag
    // begins.
    EXPECT_FALSE(mouse.Held(1));
    EXPECT_FALSE(mouse.ButtonStillDown(1, x, y));
    EXPECT_EQ(x, 104) << "the position of the last release";
    EXPECT_EQ(y, 125);
}

TEST_F(MouseTest, ADragFollowsThePointerUntilTheReleaseAndStaysEnded) {
    host.Driver().DeviceMove(50, 60);
    host.Driver().DeviceButton(kLeftButton, true);
    int x = 0, y = 0;
    ASSERT_TRUE(mouse.ButtonPressed(1, x, y));
    EXPECT_TRUE(mouse.Held(1));

    host.Driver().DeviceMove(70, 80);
    ASSERT_TRUE(mouse.ButtonStillDown(1, x, y));
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 80);

    host.Driver().DeviceMove(90, 95);
    host.Driver().DeviceButton(kLeftButton, false);
    host.Driver().DeviceMove(10, 10);
    // The pointer is at (10, 10) by now; the answer is where the button was released, so a drag
    // ends at its true end point.
    EXPECT_FALSE(mouse.ButtonStillDown(1, x, y));
    EXPECT_EQ(x, 90);
    EXPECT_EQ(y, 95);
    // Asked again after the loop: the button is up, so the answer must stay false.
    EXPECT_FALSE(mouse.ButtonStillDown(1, x, y));
    EXPECT_FALSE(mouse.Held(1));
}

TEST_F(MouseTest, ButtonPressedDropsReleasesCountedBeforeIt) {
    // Press, release, press again and hold: the earlier release must not end the drag.
    host.Driver().DeviceButton(kLeftButton, true);
    host.Driver().DeviceButton(kLeftButton, false);
    host.Driver().DeviceButton(kLeftButton, true);
    int x = 0, y = 0;
    // One release is already counted here. Were it kept, ButtonStillDown would take it for the end
    // of the second press, which is still held.
    ASSERT_TRUE(mouse.ButtonPressed(1, x, y));
    EXPECT_TRUE(mouse.ButtonStillDown(1, x, y));
}

TEST_F(MouseTest, BothButtonsPressedReportLeftThenRight) {
    host.Driver().DeviceMove(10, 20);
    host.Driver().DeviceButton(kRightButton, true);
    host.Driver().DeviceMove(30, 40);
    host.Driver().DeviceButton(kLeftButton, true);
    int x = 0, y = 0;
    // Left is answered first although right was pressed first. Each answer uses up that button's
    // press and gives the position of that press, so the third call finds nothing and returns 0.
    EXPECT_EQ(mouse.MouseClicked(x, y), 1);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(mouse.MouseClicked(x, y), 2);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    x = y = -1;
    EXPECT_EQ(mouse.MouseClicked(x, y), 0);
    EXPECT_EQ(x, -1) << "no press leaves the position alone";
}

TEST_F(MouseTest, NoPressClearsTheHeldFlag) {
    host.Driver().DeviceButton(kRightButton, true);
    int x = 0, y = 0;
    ASSERT_TRUE(mouse.ButtonPressed(2, x, y));
    EXPECT_TRUE(mouse.Held(2));
    // The button is still physically down, but its one press was taken by the first call. Asking
    // ButtonPressed again therefore ends a drag; code following one has to use ButtonStillDown
    // instead.
    EXPECT_FALSE(mouse.ButtonPressed(2, x, y));
    EXPECT_FALSE(mouse.Held(2));
    EXPECT_FALSE(mouse.ButtonStillDown(2, x, y));
}

TEST_F(MouseTest, SetWindowConfinesThePointerAndLimitsRestoreTheFullRange) {
    mouse.MouseSetWindow(200, 150, 300, 250);
    // Both coordinates lie outside the window and are pulled to its nearest edge: x from 0 up to
    // 200, y from 349 down to 250.
    host.Driver().DeviceMove(0, 349);
    EXPECT_EQ(host.Driver().X(), 200);
    EXPECT_EQ(host.Driver().Y(), 250);
    mouse.MouseLimits();
    host.Driver().DeviceMove(639, 349);
    EXPECT_EQ(host.Driver().X(), 631);
    EXPECT_EQ(host.Driver().Y(), 341);
    host.Driver().DeviceMove(0, 0);
    EXPECT_EQ(host.Driver().X(), 0);
    EXPECT_EQ(host.Driver().Y(), 0);
}

TEST_F(MouseTest, NestedHideAndShow) {
    mouse.MouseHide();
    mouse.MouseHide();
    // Hides are counted, so one show after two hides still leaves the pointer hidden.
    mouse.MouseShow();
    EXPECT_FALSE(host.Driver().Visible());
    mouse.MouseShow();
    EXPECT_TRUE(host.Driver().Visible());
    mouse.MouseShow();  // the main loop shows on every pass: one hide still hides
    mouse.MouseHide();
    EXPECT_FALSE(host.Driver().Visible());
}

TEST_F(MouseTest, SetPosAndSetPage) {
    // A position set by the program is clamped to the limits like a device move: 700 becomes 631
    // and -3 becomes 0.
    mouse.MouseSetPos(700, -3);
    EXPECT_EQ(host.Driver().X(), 631);
    EXPECT_EQ(host.Driver().Y(), 0);
    mouse.MouseSetPage(1);
    EXPECT_EQ(host.Driver().Page(), 1);
}

TEST_F(MouseTest, EveryDriverCallGivesTheBackEndATurnAndQuestionsAreInputQueries) {
    // MouseInit has already run in the fixture, so the counters are compared with their values
    // here and not with zero.
    const int turns = host.turns;
    const auto queries = host.Queries();
    mouse.MouseHide();
    mouse.MouseSetPos(1, 2);
    mouse.MouseShow();
    EXPECT_EQ(host.turns, turns + 3);
    EXPECT_EQ(host.Queries(), queries) << "telling the driver something asks for no input";
    int x, y;
    mouse.ButtonStillDown(1, x, y);  // function 6 only: the button is not held
    EXPECT_EQ(host.Queries(), queries + 1);
}

TEST_F(MouseTest, OneButtonQuestionIsOneTurnAndTheNextQuestionSeesWhatFollowed) {
    // ButtonPressed reads the press count and the button state in one turn, so nothing
    // the device does can come between them; what it does at the next turn is the next
    // question's answer.
    int pumps = 0;
    // The press arrives on the first turn and the release on the second. If ButtonPressed took a
    // turn for the count and another for the state, the release would fall between them and Held
    // would be false.
    host.onPump = [&](TestHost& h) {
        ++pumps;
        if (pumps == 1) h.Driver().DeviceButton(kLeftButton, true);
        if (pumps == 2) h.Driver().DeviceButton(kLeftButton, false);
    };
    int x = 0, y = 0;
    ASSERT_TRUE(mouse.ButtonPressed(1, x, y));
    EXPECT_EQ(pumps, 1);
    EXPECT_TRUE(mouse.Held(1)) << "the button was down when the press was read";
    EXPECT_FALSE(mouse.ButtonStillDown(1, x, y)) << "the release at the next turn is seen";
    EXPECT_EQ(pumps, 2);
}

using testsupport::Slurp;

class MousePosFileTest : public MouseTest {
  protected:
    const std::filesystem::path& dir = tree.Root();  // C:\, the current directory
};

TEST_F(MousePosFileTest, SavesTwoLittleEndianWords) {
    mouse.SaveMousePos(300, 200);
    // Low byte first: 300 is 0x012C, stored as 2C 01, and 200 is 0x00C8, stored as C8 00. The
    // length 4 is needed because the last byte is zero.
    EXPECT_EQ(Slurp(dir / "mousepos.pos"), std::string("\x2C\x01\xC8\x00", 4));
    mouse.SaveMousePos(-2, 349);  // replaces the old file
    // Negative values are stored in two's complement: -2 is 0xFFFE, giving FE FF, and 349 is
    // 0x015D, giving 5D 01.
    EXPECT_EQ(Slurp(dir / "mousepos.pos"), std::string("\xFE\xFF\x5D\x01", 4));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1)
        << "no temporary file is left";
}

TEST_F(MousePosFileTest, LoadsWhatWasSavedAndAnswersFalseWithoutAFile) {
    int x = 7, y = 8;
    EXPECT_FALSE(mouse.LoadMousePos(x, y));
    EXPECT_EQ(x, 7);
    // The fifth byte is extra; only the first four are used, and a longer file is no error.
    tree.File("mousepos.pos", std::string("\x2C\x01\xC8\x00\x99", 5));
    ASSERT_TRUE(mouse.LoadMousePos(x, y));
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    mouse.SaveMousePos(-300, 5);
    ASSERT_TRUE(mouse.LoadMousePos(x, y));
    // The stored word is 0xFED4, which must be read as signed; taken as unsigned it would come
    // back as 65236.
    EXPECT_EQ(x, -300);
    EXPECT_EQ(y, 5);
}

TEST_F(MousePosFileTest, AShortFileIsAFatalReadError) {
    // A missing file is an ordinary false, but one that exists with fewer than four bytes raises
    // an error, whether it is empty or breaks off inside the second word.
    for (const std::string& content : {std::string(), std::string("\x2C\x01\xC8", 3)}) {
        tree.File("mousepos.pos", content);
        int x = 0, y = 0;
        try {
            mouse.LoadMousePos(x, y);
            ADD_FAILURE() << "no error for a file of " << content.size() << " bytes";
        } catch (const dos::IoError& e) {
            EXPECT_EQ(e.Code(), dos::kDiskReadError);
            EXPECT_EQ(e.FileName(), "mousepos.pos");
        }
    }
}

TEST_F(MousePosFileTest, AFileInOtherLetterCaseIsFoundReplacedAndDeleted) {
    tree.File("MOUSEPOS.POS", std::string("\x01\x00\x02\x00", 4));
    int x = 0, y = 0;
    ASSERT_TRUE(mouse.LoadMousePos(x, y));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    mouse.SaveMousePos(3, 4);
    // The save goes to the existing entry and keeps its spelling. A second file in lower case
    // would also make the is_empty check fail after the delete.
    EXPECT_EQ(Slurp(dir / "MOUSEPOS.POS"), std::string("\x03\x00\x04\x00", 4));
    mouse.DeleteMousePos();
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    mouse.DeleteMousePos();  // nothing to delete: nothing happens
    EXPECT_FALSE(mouse.LoadMousePos(x, y));
}

TEST_F(MousePosFileTest, TheNameIsTakenInTheCurrentDirectoryOfTheCurrentDrive) {
    tree.Dir("Work");
    // The directory changes after the Mouse was built, so the name has to be resolved on each call
    // and not once in the constructor.
    ASSERT_TRUE(files.ChangeDirectory("\\WORK"));
    mouse.SaveMousePos(10, 20);
    EXPECT_EQ(Slurp(dir / "Work" / "mousepos.pos"), std::string("\x0A\x00\x14\x00", 4));
    EXPECT_FALSE(std::filesystem::exists(dir / "mousepos.pos"));
    ASSERT_TRUE(files.ChangeDirectory("\\"));
    int x = 0, y = 0;
    EXPECT_FALSE(mouse.LoadMousePos(x, y)) << "the file in WORK is not seen from the root";
}

TEST_F(MousePosFileTest, ALinkUnderTheNameIsReplacedAndWhatItLeadsToKept) {
    tree.File("saved/real.pos", std::string("\x01\x00\x02\x00", 4));
    // The link target is relative to the link's own directory, so it leads to saved/real.pos under
    // the root.
    std::filesystem::create_symlink("saved/real.pos", dir / "mousepos.pos");
    mouse.SaveMousePos(300, 200);
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "mousepos.pos"));
    EXPECT_EQ(Slurp(dir / "mousepos.pos"), std::string("\x2C\x01\xC8\x00", 4));
    // Writing through the link would have changed this file; the save puts a regular file in place
    // of the link instead.
    EXPECT_EQ(Slurp(dir / "saved" / "real.pos"), std::string("\x01\x00\x02\x00", 4));
}

TEST_F(MousePosFileTest, ANameThatCannotBeCreatedIsRefusedAsEveryOtherCreate) {
    // A missing directory, and a directory where the file should be.
    tree.Dir("mousepos.pos");
    const struct {
        const char* name;
        int code;
    } cases[] = {{"MISSING\\MOUSEPOS.POS", dos::kPathNotFound},
                 {"MOUSEPOS.POS", dos::kAccessDenied}};
    for (const auto& [name, code] : cases) {
        Mouse m(host, files, name);
        try {
            m.SaveMousePos(1, 2);
            ADD_FAILURE() << "no error for " << name;
        } catch (const dos::IoError& e) {
            EXPECT_EQ(e.Code(), code) << name;
            // The error carries only the last part of the name, without MISSING, and in the letter
            // case it was given.
            EXPECT_EQ(e.FileName(), "MOUSEPOS.POS") << name;
        }
        int x = 0, y = 0;
        // Loading is milder than saving: a missing directory or a directory under the name counts
        // as no file, so the answer is false and nothing is thrown.
        EXPECT_FALSE(m.LoadMousePos(x, y)) << name;
        m.DeleteMousePos();  // a directory is not the file: nothing happens
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "mousepos.pos"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1)
        << "no temporary file is left";
}

TEST_F(MousePosFileTest, AReadOnlyDirectoryKeepsTheOldFileAndRefusesTheDelete) {
    // Permissions do not bind the superuser: the save and the delete each run in a child
    // that became the ordinary user, in a tree that user can reach, and exit with the
    // error's code (0 for none, 99 for a wrong file name).
    testsupport::ReachableTempDir reachable;
    testsupport::TempTree own;
    const std::filesystem::path c = own.Dir("c"), control = own.Dir("control");
    own.File("c/mousepos.pos", std::string("\x01\x00\x02\x00", 4));
    testsupport::HandToOrdinaryUser(own.Root());
    // This comes after the file is in place and handed over. Without write permission on the
    // directory no entry can be created, renamed or removed in it, though the file itself can
    // still be read.
    chmod(c.c_str(), 0555);
    const std::string why = testsupport::WhyNoReadOnlyFault(control, c);
    if (!why.empty()) {
        // Write permission is put back before leaving, here and at the end, so that the tree can
        // be removed.
        chmod(c.c_str(), 0755);
        GTEST_SKIP() << "no read-only directory: " << why;
    }
    dos::FileSystem cFiles{dos::DriveMap{{{'C', c}}}};
    Mouse m(host, cFiles);
    // Runs one action in a child and hands its outcome back as the exit status, since an exception
    // cannot cross to the parent. Status 98 means the child could not change user, so a failed
    // setup is not mistaken for a result.
    const auto codeInChild = [&](const std::function<void()>& act) {
        return testsupport::ExitStatusInChild([&] {
            if (!testsupport::BecomeOrdinaryUser()) return 98;
            try {
                act();
            } catch (const dos::IoError& e) {
                return e.FileName() == "mousepos.pos" ? e.Code() : 99;
            }
            return 0;
        });
    };
    EXPECT_EQ(codeInChild([&] { m.SaveMousePos(3, 4); }), dos::kAccessDenied);
    // The old bytes are intact, so a refused save must not have emptied or partly overwritten the
    // file first.
    EXPECT_EQ(Slurp(c / "mousepos.pos"), std::string("\x01\x00\x02\x00", 4));
    EXPECT_EQ(codeInChild([&] { m.DeleteMousePos(); }), dos::kAccessDenied);
    EXPECT_EQ(testsupport::Entries(c), std::vector<std::string>{"mousepos.pos"})
        << "the file stays and no temporary file is left";
    chmod(c.c_str(), 0755);
}

}  // namespace
}  // namespace input
