// volink's window as a user meets it: the close button asks on the screen, the signals end
// the run without asking, the pointer stays where it is drawn after a confined drag, and
// the window fits the screen and comes back where it was left.

#include <signal.h>

#include <optional>
#include <utility>

#include "volink/program/message_oracle.h"
#include "window_rig.h"

namespace windowtest {
namespace {

constexpr const char* kQuitQuestion = "Do you really want to quit?";
constexpr const char* kQuitHint = "Answer 'y' if you really want to quit.";
// The message box's rectangle on the screen.
constexpr int kBoxX0 = 82, kBoxY0 = 101, kBoxX1 = 558, kBoxY1 = 145;

class VolinkWindow : public WindowRig {
  protected:
    bool AsksToQuit(const Shot& shot, const WindowInfo& w) const {
        return Shows(shot, w, question_, kBoxX0, kBoxY0, kBoxX1, kBoxY1);
    }
    void Close() {
        std::string out;
        ASSERT_EQ(Xprobe("close " + window_, &out), 0) << "the close request: " << out;
    }
    // A key typed on the keyboard, with the pointer over the window (which has the focus).
    void Type(const std::string& key) {
        PointAt(400, 300);
        Tool("xdotool key " + key);
    }

    const gfx::Page question_ = testsupport::ExpectedMessage(kQuitQuestion, kQuitHint);
};

TEST_F(VolinkWindow, TheCloseButtonAsksOnTheScreenAndNoGoesBack) {
    ASSERT_FALSE(Start("CAR.TAV").empty());
    ASSERT_TRUE(Await([&](const Shot& s, const WindowInfo& w) { return !AsksToQuit(s, w); }));
    Close();
    EXPECT_TRUE(Await([&](const Shot& s, const WindowInfo& w) { return AsksToQuit(s, w); }))
        << "the question is not on the screen";
    EXPECT_TRUE(Info().viewable);

    Type("n");
    EXPECT_TRUE(Await([&](const Shot& s, const WindowInfo& w) { return !AsksToQuit(s, w); }))
        << "'n' leaves the question on the screen";
    EXPECT_EQ(volink_->Wait(300ms), -1) << "answered 'n', the program goes on";

    Close();
    ASSERT_TRUE(Await([&](const Shot& s, const WindowInfo& w) { return AsksToQuit(s, w); }));
    Type("y");
    EXPECT_EQ(volink_->Wait(10s), 0) << ReadAll(dir_ / "volink.err");
}

TEST_F(VolinkWindow, ASecondCloseWhileItAsksQuits) {
    ASSERT_FALSE(Start("CAR.TAV").empty());
    Close();
    ASSERT_TRUE(Await([&](const Shot& s, const WindowInfo& w) { return AsksToQuit(s, w); }));
    Close();
    EXPECT_EQ(volink_->Wait(10s), 0) << ReadAll(dir_ / "volink.err");
}

// The signals end the run as EXIT answered 'y' does: no question, exit status 0, and an
// empty batch, in group-link mode too, where an ordinary end would go on with the cycle.
TEST_F(VolinkWindow, EndSignalsEndTheRunWithoutAQuestion) {
    struct Case {
        int sig;
        const char* args;
    };
    for (const Case c : {Case{SIGINT, "CAR.TAV"}, Case{SIGTERM, "CAR.TAV"}, Case{SIGHUP, "CAR.TAV"},
                         Case{SIGTERM, "CAR.TAV 50 0 -E G1.GRP"}}) {
        SCOPED_TRACE(std::string(strsignal(c.sig)) + ", volink " + c.args);
        std::ofstream(install_ / "TAVCONV.BAT", std::ios::binary) << "old batch\r\n";
        ASSERT_FALSE(Start(c.args).empty());
        ::kill(volink_->Pid(), c.sig);
        EXPECT_EQ(volink_->Wait(5s), 0) << ReadAll(dir_ / "volink.err");
        EXPECT_EQ(ReadAll(install_ / "TAVCONV.BAT"), "");
    }
}

// The drawn pointer's hot spot (screen pixel) as the window shows it, if it is there.
std::optional<std::pair<int, int>> DrawnPointer(const Shot& shot, const WindowInfo& w) {
    static constexpr const char* kArrow[] = {"#...",  "##..",   "#o#.",   "#oo#",
                                             "#ooo#", "#oooo#", "#ooooo#"};
    for (int y = 0; y + 7 <= gfx::kScreenHeight; ++y)
        for (int x = 0; x + 7 <= gfx::kScreenWidth; ++x) {
            bool match = true;
            for (int r = 0; r < 7 && match; ++r)
                for (int c = 0; kArrow[r][c] && match; ++c) {
                    const std::uint32_t p = ScreenPixel(shot, w, x + c, y + r);
                    if (kArrow[r][c] == '#') match = p == 0x000000;
                    if (kArrow[r][c] == 'o') match = p == 0xFFFFFF;
                }
            if (match) return std::pair(x, y);
        }
    return std::nullopt;
}

TEST_F(VolinkWindow, AfterAConfinedDragTheSystemPointerIsWhereTheDrawnOneIs) {
    ASSERT_FALSE(Start("CAR.TAV").empty());
    const auto drawnAt = [&](int x, int y) {
        return Await([&](const Shot& s, const WindowInfo& w) {
            return DrawnPointer(s, w) == std::pair(x, y);
        });
    };
    // The comparison page of Safety (its scale line crosses x 200 at y 120..130); row 1's
    // left end (Car A against Car B) is at x 341.
    PointAt(210, 230);
    ASSERT_TRUE(drawnAt(210, 230));
    Tool("xdotool click 1");
    ASSERT_TRUE(Await([&](const Shot& s, const WindowInfo& w) {
        for (int y = 120; y <= 130; ++y)
            if (ScreenPixel(s, w, 200, y) == 0x000000) return true;
        return false;
    })) << "no comparison page";
    PointAt(341, 153);
    ASSERT_TRUE(drawnAt(341, 153));
    Tool("xdotool mousedown 1");
    // Along the row, then far below it and to the left: the drawn pointer stays in the row.
    PointAt(250, 153);
    ASSERT_TRUE(drawnAt(250, 153));
    PointAt(250, 320);
    ASSERT_TRUE(drawnAt(250, 161)) << "the drawn pointer is held in the row (153 + 8)";

    const auto systemPointer = [&] {
        std::string out;
        Tool("xdotool getmouselocation --shell", &out);
        const auto value = [&](const std::string& key) {
            const auto at = out.find(key + "=");
            return at == std::string::npos ? -1 : std::stoi(out.substr(at + key.size() + 1));
        };
        const WindowInfo w = Info();
        backends::WindowLayout layout;
        layout.Resize(w.w, w.h);
        int x = 0, y = 0;
        layout.WindowToScreen(value("X") - w.x, value("Y") - w.y, x, y);
        return std::pair(x, y);
    };
    EXPECT_EQ(systemPointer(), std::pair(250, 161)) << "during the drag";
    Tool("xdotool mouseup 1");
    EXPECT_EQ(systemPointer(), std::pair(250, 161)) << "after the release";

    // The next movement starts from there: the drawn pointer does not jump.
    Tool("xdotool mousemove_relative 2 0");
    EXPECT_TRUE(drawnAt(251, 161));
}

TEST_F(VolinkWindow, FitsTheScreenAndComesBackWhereItWasLeft) {
    // 640 x 350 times 3 is wider than the screen: the largest multiple that fits, centred.
    ASSERT_FALSE(Start("--scale 3 CAR.TAV").empty());
    WindowInfo w = Info();
    EXPECT_TRUE(w.viewable);
    EXPECT_EQ(w.w, 1280);
    EXPECT_EQ(w.h, 700);
    EXPECT_EQ(w.x, 160);
    EXPECT_EQ(w.y, 250);

    // Moved and resized by the user, then ended: the next start (a refresh of the group
    // cycle starts it again so) comes back there.
    Tool("xdotool windowmove " + window_ + " 40 60");
    Tool("xdotool windowsize " + window_ + " 900 500");
    ASSERT_TRUE(Await([&](const Shot&, const WindowInfo& now) {
        return now.x == 40 && now.y == 60 && now.w == 900 && now.h == 500;
    }));
    ::kill(volink_->Pid(), SIGTERM);
    ASSERT_EQ(volink_->Wait(5s), 0);
    EXPECT_EQ(ReadAll(state_ / "volink" / "volink.window"), "40 60 900 500\n");
    ASSERT_FALSE(Start("CAR.TAV").empty());
    w = Info();
    EXPECT_EQ(std::vector({w.x, w.y, w.w, w.h}), std::vector({40, 60, 900, 500}));
    ::kill(volink_->Pid(), SIGTERM);
    ASSERT_EQ(volink_->Wait(5s), 0);

    // What the state file says is never trusted to put the window off the screen.
    struct Case {
        const char* state;
        std::vector<int> want;  // x, y, w, h
    };
    for (const Case& c : {Case{"garbage\n", {160, 250, 1280, 700}},
                          Case{"-9000 -9000 900 500\n", {160, 250, 1280, 700}},
                          Case{"1000 900 900 500\n", {700, 700, 900, 500}},
                          Case{"10 10 3000 2000\n", {0, 0, 1600, 1200}}}) {
        std::ofstream(state_ / "volink" / "volink.window") << c.state;
        ASSERT_FALSE(Start("CAR.TAV").empty());
        w = Info();
        EXPECT_EQ(std::vector({w.x, w.y, w.w, w.h}), c.want) << c.state;
        ::kill(volink_->Pid(), SIGTERM);
        ASSERT_EQ(volink_->Wait(5s), 0);
    }
}

}  // namespace
}  // namespace windowtest
