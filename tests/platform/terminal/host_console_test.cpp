// The host console on a real pseudo-terminal, through the probe program.

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <string>
#include <vector>

#include "platform/terminal/console.h"
#include "support/pty_session.h"
#include "support/temp_tree.h"

namespace terminal {
namespace {

using testsupport::PtySession;

constexpr const char* kF10 = "\x1b[21~";

std::vector<std::string> LoggedKeys(const std::filesystem::path& log) {
    std::vector<std::string> keys;
    std::string text = testsupport::Slurp(log), line;
    for (char c : text) {
        if (c == '\n') {
            keys.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return keys;
}

bool Cooked(const termios& t) {
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG) &&
           (t.c_iflag & ICRNL) && (t.c_iflag & IXON);
}

bool Raw(const termios& t) {
    return !(t.c_lflag & ICANON) && !(t.c_lflag & ECHO) && (t.c_lflag & ISIG) &&
           !(t.c_iflag & ICRNL) && !(t.c_iflag & IXON);
}

class HostConsoleOnPty : public ::testing::Test {
  protected:
    std::vector<std::string> Probe(std::vector<std::string> extra = {}) {
        std::vector<std::string> argv = {CONSOLE_PROBE, "keys", log_.string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return argv;
    }

    testsupport::TempTree tree_;
    std::filesystem::path log_ = tree_ / "keys.log";
};

TEST_F(HostConsoleOnPty, RawWhileRunningAndRestoredAfterANormalEnd) {
    PtySession pty(Probe());
    ASSERT_TRUE(pty.WaitFor("READY")) << pty.Snapshot().Text();
    auto during = pty.Modes();
    ASSERT_TRUE(during);
    EXPECT_TRUE(Raw(*during));
    EXPECT_EQ(pty.Cursor(), std::make_pair(1, 2));
    ASSERT_TRUE(pty.Send(kF10));
    const auto end = pty.WaitExit();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
    auto after = pty.Modes();
    ASSERT_TRUE(after);
    EXPECT_TRUE(Cooked(*after));
    EXPECT_TRUE(pty.Snapshot().CursorVisible());
    EXPECT_EQ(pty.Cursor().second, 25);  // below the rows the program used
    EXPECT_TRUE(pty.Snapshot().Oddities().empty());
}

TEST_F(HostConsoleOnPty, KeysInABurstArriveInOrder) {
    PtySession pty(Probe());
    ASSERT_TRUE(pty.WaitFor("READY"));
    ASSERT_TRUE(pty.Send(std::string("ab\x1b[A\r\n\x7f\xc3\xa9\xe2\x94\x80\x1b[2~\t") +
                         "\x1b[1;5D" + "\x1bOP" + "z" + kF10));
    const auto end = pty.WaitExit();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
    EXPECT_EQ(LoggedKeys(log_),
              (std::vector<std::string>{"97", "98", "328", "13", "8", "130", "196", "338", "9",
                                        "331", "315", "122", "324"}));
}

}  // namespace
}  // namespace terminal
