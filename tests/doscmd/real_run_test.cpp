// The real programs: doscmd running a batch of the worked example's shape with the real
// converter on the example group, and volgroup passing on volink's exit code (signals:
// signal_test.cpp).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/dos/process.h"
#include "support/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Slurp;

// Starts real processes where the other fixtures record calls. Each run's standard output goes to
// a file of the test's choosing, which the test then reads back.
class BatchRealRun : public ::testing::Test {
  protected:
    testsupport::TempTree tree;
    fs::path volinkDir = tree.Dir("volink");
    fs::path groupDir = tree.Dir("groups/cars");
    dos::HostProcessRunner runner;

    // Returns the outcome unjudged, because some tests expect a failure code. Only standard output
    // is directed to the file.
    dos::ProcessOutcome Run(const fs::path& program, std::vector<std::string> args,
                            const fs::path& dir, const fs::path& output) {
        dos::ProcessRequest request;
        request.program = program;
        request.arguments = std::move(args);
        request.workingDirectory = dir;
        request.standardOutput = output;
        return runner.Run(request);
    }
};

TEST_F(BatchRealRun, TheExampleGroupIsConvertedIntoTheVolinkDirectoryAndVolinkRestarts) {
    for (const char* name : {"ANNA.MOD", "BEN.MOD", "CLARA.MOD", "CARS.GRP"})
        fs::copy_file(fs::path(VOLINK_EXAMPLES) / "group" / name, groupDir / name);
    // The programs read the drive mapping from the environment they inherit.
    setenv("VOLINK_DRIVE_V", volinkDir.c_str(), 1);
    setenv("VOLINK_DRIVE_G", (tree.Root() / "groups").c_str(), 1);
    tree.File("volink/TAVGROUP.INI", "V:\r\nG:\\CARS\r\n");
    tree.File("volink/S.SCR", "key ESC\n");
    // Content the converter would not write, so that a conversion which never replaced the file
    // shows up in the comparison below.
    tree.File("volink/TAVGROUP.TAV", "stale\r\n");
    // V: is the VOLINK directory itself, hence "cd \" to return to it. The last line runs volink
    // headless with the script S.SCR made above.
    tree.File("volink/TAVCONV.BAT",
              "@echo off\r\nG:\r\ncd \\CARS\r\n"
              "V:\\VO2TAV -rV:\\TAVGROUP.LOG @CARS.GRP > V:\\TAVGROUP.TAV\r\n"
              "V:\r\ncd \\\r\nVOLINK --headless --script S.SCR TAVGROUP.TAV 30 0 CARS.GRP\r\n");

    const dos::ProcessOutcome ran = Run(fs::path(VOLINK_BIN_DIR) / "doscmd", {"TAVCONV.BAT"},
                                        volinkDir, tree.Root() / "doscmd.out");
    EXPECT_EQ(ran.status, dos::ProcessOutcome::Status::kExited);
    EXPECT_EQ(ran.code, 0) << Slurp(tree.Root() / "doscmd.out");
    // The converter's output is redirected within the batch and echo is off, so nothing may reach
    // doscmd's own output.
    EXPECT_EQ(Slurp(tree.Root() / "doscmd.out"), "");

    // The same conversion run by hand in the group directory.
    Run(fs::path(VOLINK_BIN_DIR) / "vo2tav", {"@CARS.GRP"}, groupDir, tree.Root() / "direct.tav");
    const std::string merged = Slurp(volinkDir / "TAVGROUP.TAV");
    // With position 0, rfind only tests the start of the text. Without this check two empty files
    // would pass the comparison that follows.
    EXPECT_EQ(merged.rfind("HIERARCHY", 0), 0u) << merged;
    EXPECT_EQ(merged, Slurp(tree.Root() / "direct.tav"));
    EXPECT_EQ(Slurp(volinkDir / "TAVGROUP.LOG"),
              "file ANNA.MOD\r\nfile BEN.MOD\r\nfile CLARA.MOD\r\n");
    for (const auto& e : fs::directory_iterator(volinkDir))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();  // no temporary left
}

TEST_F(BatchRealRun, DoscmdCopiesForTheInstaller) {
    setenv("VOLINK_DRIVE_V", tree.Root().c_str(), 1);
    tree.File("src/README.TXT", "read me\r\n");
    tree.Dir("inst");
    const fs::path doscmd = fs::path(VOLINK_BIN_DIR) / "doscmd";
    const fs::path out = tree.Root() / "copy.out";
    // The source is named in lower case but exists as README.TXT, and the copy must take the
    // on-disk name. The switch is given once as /c and once as /C, so both cases are covered.
    dos::ProcessOutcome ran =
        Run(doscmd, {"/c", "COPY", "V:\\SRC\\readme.txt", "V:\\INST"}, tree.Root(), out);
    EXPECT_EQ(ran.code, 0);
    EXPECT_EQ(Slurp(out), "        1 file(s) copied\n");
    EXPECT_EQ(Slurp(tree.Root() / "inst" / "README.TXT"), "read me\r\n");
    ran = Run(doscmd, {"/C", "copy", "V:\\SRC\\NONE.TXT", "V:\\INST"}, tree.Root(), out);
    EXPECT_EQ(ran.code, 1);
    ran = Run(doscmd, {}, tree.Root(), out);  // neither a batch nor /C: the usage
    EXPECT_EQ(ran.code, 1);
}

TEST_F(BatchRealRun, VolgroupPassesOnTheCodeOfAVolinkThatFails) {
    // The option is handed on to volink, which rejects it. The code must come through as volink's
    // 2 and not as a general 1.
    const dos::ProcessOutcome ran = Run(fs::path(VOLINK_BIN_DIR) / "volgroup", {"--no-such-option"},
                                        volinkDir, tree.Root() / "volgroup.out");
    EXPECT_EQ(ran.status, dos::ProcessOutcome::Status::kExited);
    EXPECT_EQ(ran.code, 2);  // volink's usage error
}

}  // namespace
