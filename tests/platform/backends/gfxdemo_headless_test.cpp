// gfxdemo run headless with event scripts: the whole road from the command line through
// the script, the program's own polling and the shot to its exit status.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "png_read.h"

namespace backends {
namespace {

using namespace backends::testing;

class GfxdemoHeadless : public ::testing::Test {
  protected:
    GfxdemoHeadless() {
        dir_ = std::filesystem::temp_directory_path() /
               ("gfxdemo-headless-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    ~GfxdemoHeadless() override { std::filesystem::remove_all(dir_); }

    // Runs gfxdemo with the script; returns the exit status.
    int Run(const std::string& script, std::vector<std::string> extra = {},
            std::vector<std::string> env = BaseEnvironment()) {
        std::ofstream(dir_ / "script.txt") << script;
        std::vector<std::string> args = {VOLINK_BIN_DIR "/gfxdemo", "--headless", "--script",
                                         (dir_ / "script.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        Child demo(args, std::move(env), dir_ / "out", dir_ / "err");
        return demo.Wait(60s);
    }
    std::string Out() { return ReadAll(dir_ / "out"); }
    std::string Err() { return ReadAll(dir_ / "err"); }

    std::filesystem::path dir_;
};

TEST_F(GfxdemoHeadless, SeesTheScriptedInputInOrderAndShootsTheVisualPage) {
    const auto shot = dir_ / "page1.png";
    ASSERT_EQ(Run("click left 100 50\n"
                  "drag right 200 100 260 130 3\n"
                  "key SHIFT-TAB\n"
                  "type ab\n"
                  "key SPACE\n"
                  "shot " +
                  shot.string() +
                  "\n"
                  "key ESC\n"
                  "click left 1 1\n"),  // after the end: ignored
              0)
        << Err();
    EXPECT_EQ(Out(),
              "click 1 100 50\n"
              "click 2 200 100\n"
              "drag 2 200 100 260 130\n"
              "key 0 15\n"
              "key 97\n"
              "key 98\n"
              "key 32\n"
              "key 27\n");
    const auto png = ReadPalettePng(shot.string());
    ASSERT_TRUE(png.ok);
    // Page 1 is light blue (9) inside its white frame; page 0 is black there.
    EXPECT_EQ(png.indices[static_cast<std::size_t>(200 * 640 + 320)], 9);
}

TEST_F(GfxdemoHeadless, LeavesTheWindowStateAlone) {
    // What a window remembers of its place is no business of a run without one.
    const auto state = dir_ / "state";
    std::filesystem::create_directories(state / "volink");
    std::ofstream(state / "volink" / "gfxdemo.window") << "garbage";
    std::vector<std::string> env = BaseEnvironment();
    env.push_back("XDG_STATE_HOME=" + state.string());
    ASSERT_EQ(Run("key x\n", {"--scale", "3"}, env), 3) << Err();
    EXPECT_EQ(ReadAll(state / "volink" / "gfxdemo.window"), "garbage");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(state / "volink"), {}), 1);
}

TEST_F(GfxdemoHeadless, EndsWithStatus3WhenTheScriptRunsOut) {
    EXPECT_EQ(Run("key x\n"), 3);
    EXPECT_EQ(Out(), "key 120\n");
    EXPECT_NE(Err().find("has run out"), std::string::npos) << Err();
}

TEST_F(GfxdemoHeadless, RefusesABadScriptOrOptionBeforeRunning) {
    EXPECT_EQ(Run("move 1 2\nhop\n"), 1);
    EXPECT_NE(Err().find("script.txt:2: unknown command 'hop'"), std::string::npos) << Err();
    EXPECT_EQ(Out(), "");
    EXPECT_EQ(Run("key ESC\n", {"PARAM"}), 2);
    EXPECT_NE(Err().find("takes no parameters"), std::string::npos) << Err();
}

}  // namespace
}  // namespace backends
