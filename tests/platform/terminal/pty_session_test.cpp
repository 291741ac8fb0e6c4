// The test harness itself: its terminal interpreter and its handling of programs.

#include "support/pty_session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace testsupport {
namespace {

// Only the rows listed are compared; x and y are the cursor position after all bytes, counted from
// 1.
struct VtCase {
    const char* name;
    std::string bytes;
    std::vector<std::pair<int, std::string>> rows;  // row number, its text
    int x, y;
};

TEST(VtScreen, DrawsAsATerminalDoes) {
    const std::string full(80, 'x');
    // Here column 80 holds the cursor until another character arrives, unlike TextScreen, which
    // wraps at once. In the moves case, abc and two backspaces lead to column 2, X to 3, the move
    // right to 5, y to 6; the move up has no effect on row 1, and Z ends at 7. In the scroll
    // region case the line feed on row 3 moves k to row 2 and keeps the column, so l lands in
    // column 2.
    const std::vector<VtCase> cases = {
        {"text and CR LF", "ab\r\ncd", {{1, "ab"}, {2, "cd"}}, 3, 2},
        {"cursor position", "\x1b[3;5Hq\x1b[Hp", {{1, "p"}, {3, "    q"}}, 2, 1},
        {"pending wrap at column 80", full, {{1, full}, {2, ""}}, 80, 1},
        {"wrap on the next character", full + "y", {{2, "y"}}, 2, 2},
        {"position cancels the wrap", full + "\x1b[1;80Hz", {{1, full.substr(0, 79) + "z"}}, 80, 1},
        {"line feed at the bottom scrolls", "top\x1b[25;1Hend\n", {{1, ""}, {24, "end"}}, 4, 25},
        {"last cell then a character scrolls",
         "\x1b[25;80Ha"
         "b",
         {{24, std::string(79, ' ') + "a"}, {25, "b"}},
         2,
         25},
        {"erase display and line", "abc\x1b[2J\x1b[1;1Hxyz\x1b[1;2H\x1b[K", {{1, "x"}}, 2, 1},
        {"erase the whole line", "abc\x1b[2K", {{1, ""}}, 4, 1},
        {"moves and backspace", "abc\b\bX\x1b[2Cy\x1b[1AZ", {{1, "aXc yZ"}}, 7, 1},
        {"scroll region", "\x1b[2;3r\x1b[3;1Hk\nl", {{1, ""}, {2, "k"}, {3, " l"}}, 3, 3},
        {"UTF-8", "\xe2\x94\x80\xc3\xa9", {{1, "\u2500\u00e9"}}, 3, 1},
    };
    for (const auto& c : cases) {
        VtScreen vt;
        vt.Feed(c.bytes);
        for (const auto& [y, text] : c.rows)
            EXPECT_EQ(vt.Row(y), text) << c.name << ", row " << y;
        EXPECT_EQ(vt.X(), c.x) << c.name;
        EXPECT_EQ(vt.Y(), c.y) << c.name;
        // Ordinary drawing must not be noted as odd, or the list would be useless for finding real
        // oddities.
        EXPECT_TRUE(vt.Oddities().empty()) << c.name;
    }
}

TEST(VtScreen, NotesControlsAScreenDrawerShouldNotSend) {
    VtScreen vt;
    // The literal is split because a hex escape takes in every hex digit after it: \x07 directly
    // followed by b would be read as one escape.
    vt.Feed(
        "a\x07"
        "b\x0e\x1b]0;title\x07\x1b[5n\xff"
        "c");
    EXPECT_EQ(vt.Oddities(), (std::vector<std::string>{"\\x07", "\\x0E", "\\x1B]0;title\\x07",
                                                       "\\x1B[5n", "malformed UTF-8"}));
    EXPECT_EQ(vt.Row(1), "ab\uFFFDc");
    EXPECT_EQ(vt.Transcript(), "ab\uFFFDc");
}

TEST(VtScreen, KnowsWhichCharactersWerePrintedWithAttributesOn) {
    VtScreen vt;
    // Code 27 ends only reverse video, so c still counts as styled through the bold from code 1.
    // Code 0 clears d, colour 31 alone styles e, and the empty form resets for f. Reverse is on
    // again for g, yet the cells erased after it must count as unstyled.
    vt.Feed("\x1b[1;7mab\x1b[27mc\x1b[0md\x1b[31me\x1b[mf\x1b[7m\r\n\x1b[2;1Hg\x1b[K");
    const std::vector<bool> styled = {true, true, true, false, true, false};
    for (int x = 1; x <= 6; ++x)
        EXPECT_EQ(vt.Styled(x, 1), styled[x - 1]) << x;
    EXPECT_TRUE(vt.Styled(1, 2));
    EXPECT_FALSE(vt.Styled(2, 2));  // erased
    vt.Feed("\x1b[2J");
    EXPECT_FALSE(vt.Styled(1, 1));
}

TEST(PtySession, PassesDirectoryAndEnvironmentAndReportsTheExit) {
    TempTree tree;
    PtyOptions options;
    options.directory = tree.Root();
    options.environment = {{"VOLINK_PROBE_WORD", "tallow"}};
    PtySession pty({"/bin/sh", "-c", "pwd; echo \"$VOLINK_PROBE_WORD\"; exit 3"}, options);
    // The exit is awaited before the output is looked for, so what the program printed must still
    // be readable after it has ended.
    const auto end = pty.WaitExit();
    EXPECT_TRUE(end.exited && end.code == 3) << end.Describe();
    EXPECT_TRUE(pty.WaitForTranscript(tree.Root().string())) << pty.Transcript();
    EXPECT_TRUE(pty.WaitFor("tallow"));
    EXPECT_FALSE(pty.Snapshot().CursorVisible());  // as it started: nothing showed it
}

TEST(PtySession, KillsAProgramStillRunningAtTheTimeout) {
    PtySession pty({"/bin/sleep", "60"});
    const auto started = std::chrono::steady_clock::now();
    const auto end = pty.WaitExit(std::chrono::milliseconds(200));
    EXPECT_TRUE(end.timedOut);
    EXPECT_EQ(end.signal, SIGKILL);
    // The bound is far below the 60 seconds of the sleep, which proves the program was killed and
    // not waited for, and far above 200 ms, to allow for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST(PtySession, ClosingOneTerminalHangsItUpWhileAnotherSessionRuns) {
    PtySession first({"/bin/cat"});
    ASSERT_GT(first.Pid(), 0);
    // Started while the first terminal is open. Had this child inherited the first session's
    // controlling side, closing it below would not hang up the terminal, and cat would go on
    // waiting for input until the timeout.
    PtySession second({"/bin/sleep", "60"});
    ASSERT_GT(second.Pid(), 0);
    first.CloseTerminal();
    const auto end = first.WaitExit(std::chrono::seconds(5));
    EXPECT_FALSE(end.timedOut) << end.Describe();
}

// The constructor does not report the failed start; it shows only as exit code 127, the shell's
// convention for a command not found.
TEST(PtySession, AProgramThatCannotStartExitsWith127) {
    PtySession pty({"/nonexistent/program"});
    const auto end = pty.WaitExit();
    EXPECT_TRUE(end.exited && end.code == 127) << end.Describe();
}

}  // namespace
}  // namespace testsupport
