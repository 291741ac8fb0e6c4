/*
 * Drives the scripted input host the way a DOS program would and checks when each script command
 * takes effect. The host runs no loop of its own: a command is applied when the program asks for
 * something, such as a key or a click, and waits until what earlier commands produced was
 * consumed. The tests therefore step the script through KeyPressed or the mouse queries, then look
 * at the key queue, the driver, the clock or a thrown error. Two counts of queries bound the
 * waiting, one for input nobody takes and one for asking on after the script's end.
 */
#include "platform/backends/headless/headless_host.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/file_system.h"
#include "platform/dos/io_error.h"
#include "platform/host/mouse.h"
#include "png_read.h"
#include "support/temp_tree.h"

namespace backends {
namespace {

// Uses EXPECT because an ASSERT returns without a value and so cannot stand in a function that
// returns a host. The name given last is the one the end-of-input message must mention.
HeadlessHost MakeHost(const gfx::Screen& screen, const std::string& text) {
    Script s = ParseScript(text);
    EXPECT_TRUE(s.Ok()) << s.error;
    return HeadlessHost(screen, std::move(s.commands), "test script");
}

// Drive C on a fresh temporary directory, so that no test reaches a real mousepos.pos.
struct TempDrive {
    // The tree must be declared before the file system, since members are initialised in that
    // order and the drive map needs its root.
    testsupport::TempTree tree;
    dos::FileSystem files{dos::DriveMap{{{'C', tree.Root()}}}};
};

// One pass of a DOS program's main loop: key test, pointer shown, a click asked for.
struct Pass {
    // -1 stands for no key and button 0 for no click, so a caller can tell an idle pass from one
    // that saw input.
    int key = -1;
    int button = 0;
    int x = 0, y = 0;
};

// Takes at most one key and one click in a pass, so input that was queued together is seen over
// several passes.
Pass MainLoopPass(input::Host& host, input::Mouse& mouse) {
    Pass p;
    if (host.KeyPressed()) p.key = host.ReadKey();
    mouse.MouseShow();
    p.button = mouse.MouseClicked(p.x, p.y);
    return p;
}

TEST(HeadlessHost, CommandsWaitUntilWhatEarlierOnesProducedWasConsumed) {
    gfx::Screen screen;
    HeadlessHost host = MakeHost(screen, "click left 100 120\ntype ab\nclick right 5 6\n");
    TempDrive drive;
    input::Mouse mouse(host, drive.files);
    mouse.MouseInit();  // queries too: the click is applied at the first of them

    std::vector<std::string> seen;
    // The cap on passes turns a script that never finishes into a failed comparison instead of a
    // hanging test.
    for (int pass = 0; pass < 20 && !host.ScriptDone(); ++pass) {
        const Pass p = MainLoopPass(host, mouse);
        if (p.key >= 0) seen.push_back("key " + std::string(1, static_cast<char>(p.key)));
        if (p.button)
            seen.push_back("click " + std::to_string(p.button) + " " + std::to_string(p.x) + " " +
                           std::to_string(p.y));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"click 1 100 120", "key a", "key b", "click 2 5 6"}));
}

TEST(HeadlessHost, TypePutsAllCharactersAtOnceAndTheNextKeyWaits) {
    gfx::Screen screen;
    HeadlessHost host = MakeHost(screen, "type abc\nkey x\n");
    EXPECT_TRUE(host.KeyPressed());
    EXPECT_EQ(host.Keys().Size(), 3u);
    // Ten more queries stay far below the stall limit, so a full queue alone must hold back the
    // next command.
    for (int i = 0; i < 10; ++i)
        host.KeyPressed();
    EXPECT_EQ(host.Keys().Size(), 3u) << "x must wait for the queue to empty";
    std::string read;
    while (host.Keys().Waiting())
        read.push_back(static_cast<char>(host.ReadKey()));
    EXPECT_EQ(read, "abc");
    EXPECT_TRUE(host.KeyPressed());
    EXPECT_EQ(host.ReadKey(), 'x');
}

TEST(HeadlessHost, AnUnconsumedKeyHoldsTheScriptFor1000Queries) {
    gfx::Screen screen;
    HeadlessHost host = MakeHost(screen, "key a\nkey b\n");
    host.KeyPressed();  // applies "key a"
    // Counting from 1 makes this one query short of the limit: with 1,000 it asks 999 times, and
    // the call after the check is the one that lets "key b" in.
    for (int i = 1; i < kStallQueries; ++i)
        host.KeyPressed();
    EXPECT_EQ(host.Keys().Size(), 1u);
    host.KeyPressed();
    EXPECT_EQ(host.Keys().Size(), 2u) << "after 1,000 unconsumed queries the next key comes";
}

TEST(HeadlessHost, ADragLoopSeesEveryStepAndThenTheRelease) {
    gfx::Screen screen;
    HeadlessHost host = MakeHost(screen, "drag left 10 10 110 60 5\n");
    TempDrive drive;
    input::Mouse mouse(host, drive.files);
    mouse.MouseInit();

    int x = 0, y = 0;
    int pass = 0;
    // The counter goes up with each unanswered question, so a press that never arrives fails the
    // test after 100 tries.
    while (mouse.MouseClicked(x, y) != 1)
        ASSERT_LT(++pass, 100);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    ASSERT_TRUE(mouse.Held(1));

    std::vector<std::pair<int, int>> path;
    while (mouse.ButtonStillDown(1, x, y)) {
        path.emplace_back(x, y);
        // These calls must not use up a step of the drag, or positions would be missing from the
        // path.
        mouse.MouseHide();  // a drag loop redraws between its questions
        mouse.MouseShow();
        ASSERT_LT(path.size(), 50u);
    }
    // Five steps from 10,10 to 110,60 move 20 across and 10 down each time; with the starting
    // point that makes six positions.
    EXPECT_EQ(path, (std::vector<std::pair<int, int>>{
                        {10, 10}, {30, 20}, {50, 30}, {70, 40}, {90, 50}, {110, 60}}));
    EXPECT_EQ(x, 110) << "released at the end";
    EXPECT_EQ(y, 60);
    // Asking again after the release still answers no, and no further movement is needed for it.
    EXPECT_FALSE(mouse.ButtonStillDown(1, x, y));
}

TEST(HeadlessHost, ADragWithoutADragLoopStillEndsWithTheButtonUp) {
    gfx::Screen screen;
    HeadlessHost host = MakeHost(screen, "drag right 0 0 40 40 2\n");
    TempDrive drive;
    input::Mouse mouse(host, drive.files);
    mouse.MouseInit();
    // Without a position query to consume the steps the drag must still run to its end, or this
    // loop would not finish.
    while (!host.ScriptDone()) {
        int x, y;
        mouse.MouseClicked(x, y);  // never asks for the position
    }
    EXPECT_EQ(host.Driver().Buttons(), 0);
    EXPECT_EQ(host.Driver().X(), 40);
    EXPECT_EQ(host.Driver().Y(), 40);
}

TEST(HeadlessHost, DownMovesAndUpMakeADragThatSeesEveryMove) {
    gfx::Screen screen;
    // The first move lies outside the limits on both axes, so 700, -4 becomes 631, 0 before the
    // button goes down.
    HeadlessHost host =
        MakeHost(screen, "wait 0\nmove 700 -4\ndown left\nmove 20 30\nmove 25 35\nup left\n");
    TempDrive drive;
    input::Mouse mouse(host, drive.files);
    mouse.MouseInit();  // limits 0..631 x 0..341
    int x = 0, y = 0;
    while (!mouse.ButtonPressed(1, x, y)) {
    }
    EXPECT_EQ(x, 631) << "the move kept inside the limits";
    EXPECT_EQ(y, 0);
    EXPECT_TRUE(mouse.Held(1)) << "up waits until the drag loop looked";
    std::vector<std::pair<int, int>> path;
    while (mouse.ButtonStillDown(1, x, y))
        path.emplace_back(x, y);
    // The first entry is the place of the press: the loop sees it before the next move is applied,
    // and each later move is seen once.
    EXPECT_EQ(path, (std::vector<std::pair<int, int>>{{631, 0}, {20, 30}, {25, 35}}));
    EXPECT_EQ(host.Driver().Buttons(), 0);
}

TEST(HeadlessHost, CallsThatOnlyTellTheDriverSomethingNeverTakeTheNextStep) {
    gfx::Screen screen;
    HeadlessHost host = MakeHost(screen, "key a\n");
    TempDrive drive;
    input::Mouse mouse(host, drive.files);
    mouse.MouseInit();
    // 3,000 rounds are well beyond the 1,000 queries after which a waiting command is forced, so a
    // call wrongly counted as a query would show. The remainder keeps x below 600, inside the
    // mouse limits.
    for (int i = 0; i < 3000; ++i) {
        mouse.MouseHide();
        mouse.MouseShow();
        mouse.MouseSetPos(i % 600, 10);
    }
    EXPECT_FALSE(host.Keys().Waiting());
    EXPECT_FALSE(host.ScriptDone());
    EXPECT_TRUE(host.KeyPressed());
}

TEST(HeadlessHost, OnlyWaitMovesTheClock) {
    gfx::Screen screen;
    HeadlessHost host = MakeHost(screen, "wait 1500\nwait 59000\nwait 1\n");
    EXPECT_EQ(host.Milliseconds(), 0u);
    EXPECT_EQ(host.SecondOfMinute(), 0);
    host.KeyPressed();
    EXPECT_EQ(host.Milliseconds(), 1500u);
    EXPECT_EQ(host.SecondOfMinute(), 1);
    // 1,500 and 59,000 add up to 60,500 ms, which is 60 whole seconds and so second 0 of the next
    // minute.
    host.KeyPressed();
    EXPECT_EQ(host.Milliseconds(), 60500u);
    EXPECT_EQ(host.SecondOfMinute(), 0) << "seconds of the time of day wrap at the minute";
    host.KeyPressed();
    // 500 idle queries are enough to show a creeping clock but stay below the count at which the
    // host ends the program.
    for (int i = 0; i < 500; ++i)
        host.KeyPressed();
    EXPECT_EQ(host.Milliseconds(), 60501u) << "time stands still without wait";
}

TEST(HeadlessHost, EndsWithStatus3When1000QueriesFollowTheEndOfTheScript) {
    // The empty script is done from the start, the other only after its key was read; the count
    // must begin at the end of the script in both cases.
    for (const char* text : {"", "key q\nwait 10\n"}) {
        gfx::Screen screen;
        HeadlessHost host = MakeHost(screen, text);
        while (!host.ScriptDone()) {
            if (host.KeyPressed()) host.ReadKey();
        }
        int answered = 0;
        try {
            for (;;) {
                input::MouseRegisters r;
                r.ax = 3;
                host.MouseCall(r);
                // Counts only calls that returned, so the call that throws is left out and the
                // total must equal the limit exactly.
                ++answered;
                ASSERT_LT(answered, 5000);
            }
        } catch (const input::EndOfInput& e) {
            EXPECT_EQ(e.ExitStatus(), 3);
            EXPECT_NE(std::string(e.what()).find("test script"), std::string::npos);
        }
        EXPECT_EQ(answered, kQueriesAfterEnd) << "script: " << text;
    }
}

TEST(HeadlessHost, ShotWritesTheVisualPageWithoutThePointer) {
    gfx::Screen screen;
    // Page 0 is one plain colour and page 1 has stripes, so a shot of the wrong page or with
    // shifted rows cannot match.
    for (int i = 0; i < gfx::kScreenWidth * gfx::kScreenHeight; ++i) {
        screen.pages[0][static_cast<std::size_t>(i)] = 4;
        screen.pages[1][static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 16);
    }
    screen.visualPage = 1;
    // The process id keeps test programs running at the same time from writing to the same file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("headless-shot-" + std::to_string(::getpid()) + ".png");
    HeadlessHost host = MakeHost(screen, "move 100 100\nshot " + file.string() + "\n");
    TempDrive drive;
    input::Mouse mouse(host, drive.files);
    mouse.MouseInit();
    // Without this the pointer would be hidden anyway, and the comparison could not show that the
    // shot leaves it out.
    mouse.MouseSetPage(1);  // the pointer is visible on the visual page
    while (!host.ScriptDone())
        host.KeyPressed();

    const auto png = testing::ReadPalettePng(file.string());
    // Removed before the checks, so a failing assertion does not leave the picture behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 640);
    EXPECT_EQ(png.height, 350);
    EXPECT_TRUE(std::equal(png.indices.begin(), png.indices.end(), screen.pages[1].begin()))
        << "the shot must be page 1 exactly, pointer not drawn";
}

TEST(HeadlessHost, AShotThatCannotBeWrittenIsAFatalWriteError) {
    gfx::Screen screen;
    HeadlessHost host = MakeHost(screen, "shot /nonexistent-dir/shot.png\n");
    try {
        host.KeyPressed();
        // Reached only if nothing was thrown; without it a silently ignored write error would
        // pass.
        ADD_FAILURE() << "no error";
    } catch (const dos::IoError& e) {
        EXPECT_EQ(e.Code(), dos::kDiskWriteError);
        EXPECT_EQ(e.FileName(), "/nonexistent-dir/shot.png");
    }
}

}  // namespace
}  // namespace backends

namespace backends {
namespace {

// Closing ends nothing by itself: the request lifts the held button and offers ESC, so that a drag
// loop and then a key loop can come to their end. The program takes it up with ClearCloseRequest,
// after which no more ESC is offered.
TEST(HeadlessHost, CloseIsARequestTheProgramCanTakeUp) {
    gfx::Screen screen;
    HeadlessHost host = MakeHost(screen, "down left\nclose\nwait 1\n");
    TempDrive drive;
    input::Mouse mouse(host, drive.files);
    mouse.MouseInit();
    int x = 0, y = 0;
    ASSERT_TRUE(mouse.ButtonPressed(1, x, y));
    // The close command waits its turn like the others, so the drag question is repeated until the
    // request shows, ten times at most.
    for (int i = 0; i < 10 && !host.CloseRequested(); ++i)
        mouse.ButtonStillDown(1, x, y);
    ASSERT_TRUE(host.CloseRequested());
    EXPECT_FALSE(mouse.ButtonStillDown(1, x, y)) << "buttons are up after the request";
    ASSERT_TRUE(host.KeyPressed());
    EXPECT_EQ(host.ReadKey(), 27);
    host.ClearCloseRequest();
    EXPECT_FALSE(host.KeyPressed()) << "no more ESC once the request was taken up";
}

}  // namespace
}  // namespace backends
