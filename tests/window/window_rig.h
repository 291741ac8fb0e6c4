#pragma once
// volink in a real window on a virtual X display (Xvfb, 1600 x 1200), driven and looked at
// as a user does: xdotool for the pointer and the keys, xprobe for the close button and
// the screen, xwininfo for whether and where the window is on it. Each test has its own
// display, installation (drive V:) and state directory.

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backends/child_process.h"
#include "platform/backends/window_layout.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/screen.h"

namespace windowtest {

using namespace std::chrono_literals;
using backends::testing::BaseEnvironment;
using backends::testing::Child;
using backends::testing::HaveTool;
using backends::testing::ReadAll;
using backends::testing::StartXvfb;
using backends::testing::VirtualDisplay;

// The whole X screen as RGB.
struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    std::uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
};

struct WindowInfo {
    bool viewable = false;
    int x = -1, y = -1, w = -1, h = -1;
};

// The colour the screen shows at the centre of screen pixel (x, y) of the window.
inline std::uint32_t ScreenPixel(const Shot& shot, const WindowInfo& w, int x, int y) {
    backends::WindowLayout layout;
    layout.Resize(w.w, w.h);
    int wx = 0, wy = 0;
    layout.ScreenToWindow(x, y, wx, wy);
    return shot.At(w.x + wx, w.y + wy);
}

// True when the window shows the rectangle [x0, x1] x [y0, y1] of `page` (colour numbers).
inline bool Shows(const Shot& shot, const WindowInfo& w, const gfx::Page& page, int x0, int y0,
                  int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (ScreenPixel(shot, w, x, y) != gfx::kPalette[page[y * gfx::kScreenWidth + x]])
                return false;
    return true;
}

class WindowRig : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HaveTool("Xvfb") || !HaveTool("xdotool") || !HaveTool("xwininfo")) {
            GTEST_SKIP() << "Xvfb, xdotool or xwininfo is not installed (scripts/install-deps.sh "
                            "installs them); the window test is skipped";
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "volinkwin.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        install_ = dir_ / "install";
        state_ = dir_ / "state";
        std::filesystem::create_directories(install_);
        std::ofstream(install_ / "TAVGROUP.INI", std::ios::binary) << "V:\\\r\nV:\\\r\n";
        std::filesystem::copy_file(VOLINK_EXAMPLES "/CAR.TAV", install_ / "CAR.TAV");

        VirtualDisplay x = StartXvfb(dir_, "1600x1200x24");
        xvfb_ = std::move(x.server);
        ASSERT_FALSE(x.display.empty()) << "Xvfb did not start: " << ReadAll(dir_ / "xvfb.err");
        display_ = x.display;
    }

    void TearDown() override {
        volink_.reset();
        xvfb_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // volink's environment: the display, drive V: on the installation, the test's own
    // state directory. Leak checking is off for the windowed program under the sanitizers:
    // the system's X and D-Bus libraries keep allocations at exit no program can free.
    std::vector<std::string> Environment() const {
        std::vector<std::string> env;
        for (const std::string& v : BaseEnvironment())
            if (v.rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(v);
        const char* asan = std::getenv("ASAN_OPTIONS");
        env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + (asan ? ":" : "") +
                      "detect_leaks=0");
        env.push_back("DISPLAY=" + display_);
        env.push_back("SDL_VIDEODRIVER=x11");
        env.push_back("XDG_STATE_HOME=" + state_.string());
        env.push_back("VOLINK_DRIVE_V=" + install_.string());
        return env;
    }

    // Starts volink in the installation with `args` (shell words) and returns its window,
    // once it is on the screen.
    std::string Start(const std::string& args) {
        volink_ = std::make_unique<Child>(
            std::vector<std::string>{
                "/bin/sh", "-c",
                "cd '" + install_.string() + "' && exec '" VOLINK_BIN_DIR "/volink' " + args},
            Environment(), dir_ / "volink.out", dir_ / "volink.err");
        std::string window;
        EXPECT_EQ(Tool("xdotool search --sync --onlyvisible --name '^volink$'", &window), 0)
            << "no window: " << ReadAll(dir_ / "volink.err");
        window = window.substr(0, window.find('\n'));
        window_ = window;
        return window;
    }

    // Runs an X tool on the display; its exit status, its output in `out`.
    int Tool(const std::string& command, std::string* out = nullptr) const {
        const auto file = dir_ / "tool.out";
        const std::string line =
            "DISPLAY=" + display_ + " timeout 20 " + command + " > '" + file.string() + "' 2>&1";
        const int rc = std::system(line.c_str());
        if (out) *out = ReadAll(file);
        return rc;
    }
    // xprobe is a tool, not the program under test: Xlib's own allocations it leaves at exit
    // are no finding.
    int Xprobe(const std::string& args, std::string* out = nullptr) const {
        return Tool("env ASAN_OPTIONS=detect_leaks=0 '" VOLINK_BIN_DIR "/xprobe' " + args, out);
    }

    WindowInfo Info() const {
        std::string text;
        WindowInfo info;
        if (Tool("xwininfo -id " + window_, &text) != 0) return info;
        const auto value = [&](const std::string& key) {
            const auto at = text.find(key);
            return at == std::string::npos ? -1 : std::stoi(text.substr(at + key.size()));
        };
        info.viewable = text.find("Map State: IsViewable") != std::string::npos;
        info.x = value("Absolute upper-left X:");
        info.y = value("Absolute upper-left Y:");
        info.w = value("Width:");
        info.h = value("Height:");
        return info;
    }

    Shot TakeShot() const {
        Shot shot;
        const auto file = dir_ / "shot.png";
        if (Xprobe("shot '" + file.string() + "'") != 0) return shot;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, file.c_str())) return shot;
        image.format = PNG_FORMAT_RGB;
        shot.rgb.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr)) return {};
        shot.width = static_cast<int>(image.width);
        shot.height = static_cast<int>(image.height);
        return shot;
    }

    // Shots until `seen` holds for one (10 s at most).
    bool Await(const std::function<bool(const Shot&, const WindowInfo&)>& seen) const {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < end) {
            const WindowInfo w = Info();
            if (w.viewable && seen(TakeShot(), w)) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // The pointer at the centre of screen pixel (x, y) of the window (as the device moves it).
    void PointAt(int x, int y) const {
        const WindowInfo w = Info();
        backends::WindowLayout layout;
        layout.Resize(w.w, w.h);
        int wx = 0, wy = 0;
        layout.ScreenToWindow(x, y, wx, wy);
        Tool("xdotool mousemove " + std::to_string(w.x + wx) + " " + std::to_string(w.y + wy));
    }

    std::filesystem::path dir_, install_, state_;
    std::string display_;
    std::string window_;
    std::unique_ptr<Child> xvfb_;
    std::unique_ptr<Child> volink_;
};

}  // namespace windowtest
