// Runs gfxdemo in a real window on a virtual X display and drives it with xdotool: clicks
// (one in the border of a widened window, one in the corner past the pointer limits), keys,
// a pointer move by the program, and ESC, and checks what the program reports it saw. Skips when
// Xvfb or xdotool are not installed or the build has no window back-end.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "platform/backends/host_factory.h"

namespace backends {
namespace {

using namespace backends::testing;

using namespace std::chrono_literals;

// The windowed program under the sanitizers: the system's D-Bus and GL driver libraries
// keep a few allocations at exit that no program can free, so leak checking is off for it
// (the headless runs check our own code for leaks).
// The window remembers its place in the test's own state directory, never the user's.
std::vector<std::string> WindowEnvironment(const std::string& display,
                                           const std::filesystem::path& state) {
    std::vector<std::string> env;
    for (const std::string& v : BaseEnvironment())
        if (v.rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(v);
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + (asan ? ":" : "") +
                  "detect_leaks=0");
    env.push_back("DISPLAY=" + display);
    env.push_back("SDL_VIDEODRIVER=x11");
    env.push_back("XDG_STATE_HOME=" + state.string());
    return env;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HasWindowBackend()) GTEST_SKIP() << "this build has no window back-end";
        if (!HaveTool("Xvfb") || !HaveTool("xdotool")) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh installs "
                            "them); the window test is skipped";
        }
        dir_ =
            std::filesystem::temp_directory_path() / ("window-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);

        VirtualDisplay x = StartXvfb(dir_, "1600x900x24");
        xvfb_ = std::move(x.server);
        ASSERT_FALSE(x.display.empty()) << "Xvfb did not start: " << ReadAll(dir_ / "xvfb.err");
        display_ = x.display;
    }

    void TearDown() override {
        demo_.reset();
        xvfb_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    int Xdotool(const std::string& args, std::string* out = nullptr) {
        const auto file = dir_ / "xdotool.out";
        const std::string cmd =
            "DISPLAY=" + display_ + " timeout 20 xdotool " + args + " > " + file.string() + " 2>&1";
        const int rc = std::system(cmd.c_str());
        if (out) *out = ReadAll(file);
        return rc;
    }

    // Waits until gfxdemo has written `line` to its output.
    bool Saw(const std::string& line) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < end) {
            std::istringstream in(ReadAll(dir_ / "demo.out"));
            for (std::string l; std::getline(in, l);)
                if (l == line) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    // Starts a program in a window on the display; returns the window's id.
    std::string StartProgram(std::vector<std::string> args, const std::string& title,
                             std::vector<std::string> env) {
        demo_ = std::make_unique<Child>(std::move(args), std::move(env), dir_ / "demo.out",
                                        dir_ / "demo.err");
        std::string window;
        EXPECT_EQ(Xdotool("search --sync --onlyvisible --name '^" + title + "$'", &window), 0)
            << "no window: " << ReadAll(dir_ / "demo.err");
        return window.substr(0, window.find('\n'));
    }
    std::string StartDemo() {
        return StartProgram({VOLINK_BIN_DIR "/gfxdemo"}, "gfxdemo",
                            WindowEnvironment(display_, dir_ / "state"));
    }
    std::filesystem::path dir_;
    std::string display_;
    std::unique_ptr<Child> xvfb_;
    std::unique_ptr<Child> demo_;
};

TEST_F(WindowTest, GfxdemoSeesClicksAndKeysInARealWindow) {
    const std::string window = StartDemo();
    ASSERT_FALSE(window.empty());

    // At the default scale 2 a window pixel (200, 101) is screen pixel (100, 50).
    ASSERT_EQ(Xdotool("mousemove --window " + window + " 200 101 click 1"), 0);
    EXPECT_TRUE(Saw("click 1 100 50")) << ReadAll(dir_ / "demo.out");
    ASSERT_EQ(Xdotool("mousemove --window " + window + " 401 301 click 3"), 0);
    EXPECT_TRUE(Saw("click 2 200 150")) << ReadAll(dir_ / "demo.out");

    ASSERT_EQ(Xdotool("key --window " + window + " a"), 0);
    EXPECT_TRUE(Saw("key 97"));
    ASSERT_EQ(Xdotool("key --window " + window + " Insert shift+Tab Return"), 0);
    EXPECT_TRUE(Saw("key 0 82"));
    EXPECT_TRUE(Saw("key 0 15"));
    EXPECT_TRUE(Saw("key 13"));

    // Wider than 2:1 of the screen's shape: black borders left and right. A click in the
    // left border lands on the screen's left edge; one in the far corner stops at the
    // pointer limits (631, 341).
    ASSERT_EQ(Xdotool("windowsize " + window + " 1400 700"), 0);
    ASSERT_EQ(Xdotool("mousemove --window " + window + " 10 101 click 1"), 0);
    EXPECT_TRUE(Saw("click 1 0 50")) << ReadAll(dir_ / "demo.out");
    ASSERT_EQ(Xdotool("mousemove --window " + window + " 1399 699 click 1"), 0);
    EXPECT_TRUE(Saw("click 1 631 341")) << ReadAll(dir_ / "demo.out");

    // The program moves the pointer: the system pointer is warped to the same screen pixel
    // in window coordinates (border 60 + 2 * 320 + 1, 2 * 170 + 1), so a click there
    // without moving lands on it.
    ASSERT_EQ(Xdotool("key --window " + window + " c"), 0);
    EXPECT_TRUE(Saw("key 99"));
    std::string location;
    const auto end = std::chrono::steady_clock::now() + 10s;
    int wx = -1, wy = -1;
    while (std::chrono::steady_clock::now() < end) {
        ASSERT_EQ(Xdotool("getmouselocation --shell", &location), 0);
        std::string geometry;
        ASSERT_EQ(Xdotool("getwindowgeometry --shell " + window, &geometry), 0);
        const auto value = [](const std::string& text, const std::string& key) {
            const auto at = text.find(key + "=");
            return at == std::string::npos ? -1 : std::stoi(text.substr(at + key.size() + 1));
        };
        wx = value(location, "X") - value(geometry, "X");
        wy = value(location, "Y") - value(geometry, "Y");
        if (wx == 701 && wy == 341) break;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(wx, 701);
    EXPECT_EQ(wy, 341);
    ASSERT_EQ(Xdotool("click 1"), 0);
    EXPECT_TRUE(Saw("click 1 320 170")) << ReadAll(dir_ / "demo.out");

    // The program may be gone before the key comes up again, which xdotool reports as a
    // failure; what counts is what the program saw and how it ended.
    Xdotool("key --window " + window + " Escape");
    EXPECT_TRUE(Saw("key 27"));
    EXPECT_EQ(demo_->Wait(10s), 0) << ReadAll(dir_ / "demo.err");
}

TEST_F(WindowTest, AQuitRequestEndsTheProgramAsClosingTheWindowDoes) {
    ASSERT_FALSE(StartDemo().empty());
    // Without a window manager there is no close button; SIGTERM arrives as the same quit
    // request, which must end the run in order rather than kill it.
    ::kill(demo_->Pid(), SIGTERM);
    EXPECT_EQ(demo_->Wait(10s), 0) << ReadAll(dir_ / "demo.err");
}

TEST(WindowWithoutDisplay, IsRefusedWithAMessage) {
    if (!HasWindowBackend()) GTEST_SKIP() << "this build has no window back-end";
    const auto dir =
        std::filesystem::temp_directory_path() / ("no-display-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    int status;
    {
        Child demo({VOLINK_BIN_DIR "/gfxdemo"}, BaseEnvironment(), dir / "out", dir / "err");
        status = demo.Wait(20s);
    }
    const std::string err = ReadAll(dir / "err");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("gfxdemo: "), std::string::npos) << err;
    EXPECT_TRUE(err.find("window") != std::string::npos || err.find("display") != std::string::npos)
        << err;
}

}  // namespace
}  // namespace backends
