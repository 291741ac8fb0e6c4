// The volink program itself: exit codes, the fatal report, screenshots, odd command lines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backends/png_read.h"
#include "support/run_program.h"
#include "support/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Slurp;

using testsupport::RunResult;

// An installation on drive V (TAVGROUP.INI naming V:\ and V:\GROUPS) in a temporary
// directory, the program run there headless with the script.
class VolinkExe : public ::testing::Test {
  protected:
    void SetUp() override {
        Write("TAVGROUP.INI", "V:\\\r\nV:\\GROUPS\r\n");
        // Naming the directory in TAVGROUP.INI does not make it; it has to exist on disk before
        // the program starts.
        fs::create_directory(tree.Root() / "GROUPS");
    }

    void Write(const std::string& name, const std::string& text) {
        // Binary mode keeps the \r\n and \x01 of the tests byte for byte, and the temporary stream
        // closes at the end of the statement, so the file is complete before the program opens it.
        std::ofstream(tree.Root() / name, std::ios::binary) << text;
    }

    // The script is named relative to the root, the directory of the run. Single quotes keep
    // blanks in the two paths from splitting them, while args go in last and unquoted so that the
    // shell does split them.
    RunResult Volink(const std::string& script, const std::string& args) {
        Write("run.script", script);
        return testsupport::RunIn(tree.Root(), "VOLINK_DRIVE_V='" + tree.Root().string() +
                                                   "' '" VOLINK_BIN_DIR "/volink' --headless " +
                                                   "--script run.script " + args);
    }

    testsupport::TempTree tree;
};

TEST_F(VolinkExe, ScreenshotOfTheSampleModelAndExit) {
    fs::copy_file(fs::path(VOLINK_EXAMPLES) / "CAR.TAV", tree.Root() / "CAR.TAV");
    const RunResult r = Volink("wait 100\nshot page.png\nclick left 183 75\nkey y\n", "CAR.TAV");
    EXPECT_EQ(r.status, 0) << r.err;
    const auto png = backends::testing::ReadPalettePng((tree.Root() / "page.png").string());
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 640);
    EXPECT_EQ(png.height, 350);
    // The weights panel holds the 4 white bars of the model's alternatives.
    int whiteColumns = 0;
    // Counts left edges, not columns: a column counts if rows 13 to 86 hold a white pixel and the
    // column to its left holds none there. A bar from x 300 to 309 adds 1, at x 300. Column 259 is
    // the panel's first and needs no look to the left.
    for (int x = 259; x <= 624; ++x) {
        bool white = false;
        for (int y = 13; y <= 86 && !white; ++y)
            white = png.indices[y * 640 + x] == 15;
        if (white && (x == 259 || [&] {
                bool prev = false;
                for (int y = 13; y <= 86 && !prev; ++y)
                    prev = png.indices[y * 640 + x - 1] == 15;
                return !prev;
            }()))
            ++whiteColumns;
    }
    EXPECT_EQ(whiteColumns, 4);
}

TEST_F(VolinkExe, MalformedNumberInTheModelIsFatalWithItsCode) {
    Write("BAD.TAV", "HIERARCHY\r\nBAD\r\nTOPGOAL\r\nG\r\nALTERNATIVES\r\nA\r\n5x 7\r\nEND\r\n");
    const RunResult r = Volink("wait 1\n", "BAD.TAV");
    EXPECT_EQ(r.status, 106);
    EXPECT_NE(r.err.find("Runtime error 106"), std::string::npos) << r.err;
}

TEST_F(VolinkExe, ShortSavedPositionIsAFatalReadError) {
    // Status 100 instead of 3 shows that the read stopped the program before its script ran out.
    Write("mousepos.pos", "\x01");
    const RunResult r = Volink("wait 1\n", "");
    EXPECT_EQ(r.status, 100);
    EXPECT_NE(r.err.find("mousepos.pos"), std::string::npos) << r.err;
}

TEST_F(VolinkExe, ScriptThatRunsOutEndsWithStatus3) {
    const RunResult r = Volink("wait 1\n", "");
    EXPECT_EQ(r.status, 3);
    EXPECT_FALSE(r.err.empty());
}

TEST_F(VolinkExe, LongCommandLineIsCutNotFatal) {
    // 309 characters here and 100 times 201 from the loop make 20409, and status 0 shows that the
    // script still ran to its close.
    std::string args = std::string(300, 'M') + ".TAV 30 0";
    for (int i = 0; i < 100; ++i)
        args += " " + std::string(200, 'G');
    const RunResult r = Volink("key x\nclose\n", args);
    EXPECT_EQ(r.status, 0) << r.err;
}

// TAVGROUP.INI names V:, which the screen's question cannot explain when V: is not mapped.
TEST_F(VolinkExe, AnUnmappedDriveIsNamedOnStandardErrorBeforeTheQuestion) {
    const std::string script = "wait 100\nshot ask.png\nkey n\nkey x\n";
    Write("run.script", script);
    const RunResult unmapped = testsupport::RunIn(
        tree.Root(), "env -u VOLINK_DRIVE_V '" VOLINK_BIN_DIR "/volink' --script run.script");
    EXPECT_EQ(unmapped.status, 0) << unmapped.err;
    EXPECT_EQ(unmapped.err,
              "volink: TAVGROUP.INI names drive V:, which is not mapped; set VOLINK_DRIVE_V to "
              "its host directory\n");
    // The question was asked on the screen as ever, and refused: the directories stay (written
    // back in their stored form, without the trailing backslash).
    const auto png = backends::testing::ReadPalettePng((tree.Root() / "ask.png").string());
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.indices[140 * 640 + 300], 15) << "no message box";
    EXPECT_EQ(Slurp(tree.Root() / "TAVGROUP.INI"), "V:\r\nV:\\GROUPS\r\n");

    const RunResult mapped = Volink(script + "click left 183 75\nkey y\n", "");
    EXPECT_EQ(mapped.status, 0) << mapped.err;
    EXPECT_EQ(mapped.err, "");
}

TEST_F(VolinkExe, BadOptionGivesTheUsage) {
    const RunResult r = Volink("", "--bogus");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: volink"), std::string::npos);
}

}  // namespace
