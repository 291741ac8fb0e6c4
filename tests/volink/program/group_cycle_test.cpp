// The group cycle on the host, with the real programs: volink switched into group-link
// mode ends on its timer and writes TAVCONV.BAT; doscmd runs it, so vo2tav merges the
// members into TAVGROUP.TAV and volink starts again on it with the same rates and group
// parameters; End then EXIT empties the batch and the cycle stops.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backends/png_read.h"
#include "support/run_program.h"
#include "support/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Slurp;

using testsupport::RunResult;

// The restarted volink runs headless on CYCLE.SCR of the VOLINK directory; the test writes
// that script before each cycle.
constexpr const char* kRestart = "VOLINK --headless --script CYCLE.SCR";

// Right button on LOAD: the group command; the group CARS; then the timer (10 s) runs out.
constexpr const char* kSwitchOn = "click right 39 30\ntype CARS\nkey ENTER\nwait 11000\n";
// End (right button on NEW), then EXIT answered y.
constexpr const char* kEndAndExit = "click right 183 30\nwait 1\nclick left 183 75\nkey y\n";

std::string Crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

// An installation on drive V (the VOLINK directory V:\), the group G:\G1 holding the
// bundled members and CARS.GRP.
class GroupCycle : public ::testing::Test {
  protected:
    void SetUp() override {
        volink = tree.Dir("volink");
        group = tree.Dir("groups/g1");
        for (const auto& e : fs::directory_iterator(fs::path(VOLINK_EXAMPLES) / "group"))
            fs::copy_file(e.path(), group / e.path().filename());
        Write("TAVGROUP.INI", "V:\\\r\nG:\\G1\r\n");
    }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(volink / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const { return Slurp(volink / name); }

    // Runs a program of the build in the VOLINK directory with the drives and TAVALBAT set.
    RunResult Run(const std::string& program, const std::string& args) {
        return testsupport::RunIn(
            volink, "VOLINK_DRIVE_V='" + volink.string() + "' VOLINK_DRIVE_G='" +
                        (tree.Root() / "groups").string() + "' TAVALBAT='" + kRestart +
                        "' '" VOLINK_BIN_DIR "/" + program + "' " + args);
    }
    RunResult Volink(const std::string& script, const std::string& args = "") {
        Write("FIRST.SCR", script);
        return Run("volink", "--headless --script FIRST.SCR " + args);
    }
    RunResult Cycle(const std::string& script) {
        Write("CYCLE.SCR", script);
        return Run("doscmd", "TAVCONV.BAT");
    }

    // The weights panel of a screenshot (x > 222, y <= 108).
    std::vector<int> Panel(const std::string& png) const {
        const auto image = backends::testing::ReadPalettePng((volink / png).string());
        EXPECT_TRUE(image.ok) << png;
        std::vector<int> panel;
        if (!image.ok) return panel;
        for (int y = 0; y <= 108; ++y)
            for (int x = 223; x < 640; ++x)
                panel.push_back(image.indices[y * 640 + x]);
        return panel;
    }

    std::string Weights() {
        const RunResult r = Run("volink", "--print-weights TAVGROUP.TAV");
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    testsupport::TempTree tree;
    fs::path volink, group;
};

const std::string kBatch = Crlf({
    "@echo off",
    "G:",
    "cd \\G1",
    "V:\\VO2TAV -rV:\\TAVGROUP.LOG @CARS.GRP > V:\\TAVGROUP.TAV",
    "V:",
    "cd \\",
    std::string(kRestart) + " TAVGROUP.TAV 10 0 CARS.GRP",
});

TEST_F(GroupCycle, TwoCyclesFollowAMemberAndEndAndExitStopTheCycle) {
    // Normal mode: the group command switches group-link mode on; the timer ends the run.
    RunResult r = Volink(kSwitchOn);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(Read("TAVCONV.BAT"), kBatch);
    EXPECT_FALSE(fs::exists(volink / "TAVGROUP.TAV"));

    // Cycle 1: the members are merged and volink restarts on the merged model.
    r = Cycle("wait 100\nshot cycle1.png\nwait 11000\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(Read("TAVGROUP.LOG").find("file ANNA.MOD"), std::string::npos);
    EXPECT_NE(Read("TAVGROUP.LOG").find("file CLARA.MOD"), std::string::npos);
    ASSERT_NE(Read("TAVGROUP.TAV").find("HIERARCHY"), std::string::npos);
    // The restarted run ended on its timer and wrote the same batch: same rates, same group.
    EXPECT_EQ(Read("TAVCONV.BAT"), kBatch);
    const std::string before = Weights();
    const std::vector<int> panelBefore = Panel("cycle1.png");

    // A member changes his mind about the top goal; the next cycle shows it.
    std::string ben = Slurp(group / "BEN.MOD");
    const std::string judgment = "comp( -3 2 4 )";
    ASSERT_NE(ben.find(judgment), std::string::npos);
    ben.replace(ben.find(judgment), judgment.size(), "comp( 9 9 9 )");
    std::ofstream(group / "BEN.MOD", std::ios::binary) << ben;

    r = Cycle("wait 100\nshot cycle2.png\n" + std::string(kEndAndExit));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(Weights(), before);
    EXPECT_NE(Panel("cycle2.png"), panelBefore);
    // End then EXIT: an empty batch, and running it does nothing.
    EXPECT_EQ(Read("TAVCONV.BAT"), "");
    r = Run("doscmd", "TAVCONV.BAT");
    EXPECT_EQ(r.status, 0) << r.err;
    // Nothing was written outside the VOLINK and group directories.
    EXPECT_EQ(testsupport::Entries(tree.Root()), (std::vector<std::string>{"groups", "volink"}));
    EXPECT_EQ(testsupport::Entries(tree.Root() / "groups"), (std::vector<std::string>{"g1"}));
}

TEST_F(GroupCycle, TheCycleRunnerGoesRoundUntilTheBatchIsEmpty) {
    Write("FIRST.SCR", kSwitchOn);
    Write("CYCLE.SCR", kEndAndExit);
    const RunResult r = Run("volgroup", "--headless --script FIRST.SCR");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(Read("TAVGROUP.TAV").find("HIERARCHY"), std::string::npos);
    EXPECT_EQ(Read("TAVCONV.BAT"), "");
}

TEST_F(GroupCycle, AMemberThatFailsToMergeIsReportedAndTheCycleGoesOn) {
    ASSERT_EQ(Volink(kSwitchOn).status, 0);
    ASSERT_EQ(Cycle("wait 11000\n").status, 0);
    const std::string good = Read("TAVGROUP.TAV");
    ASSERT_NE(good.find("HIERARCHY"), std::string::npos);

    // Clara's file is cut off in the middle of a save.
    const std::string clara = Slurp(group / "CLARA.MOD");
    std::ofstream(group / "CLARA.MOD", std::ios::binary) << clara.substr(0, clara.size() / 2);
    // LogInfo (right button on ADD ALT) shows the converter's report; ESC closes it.
    const RunResult r = Cycle(
        "wait 100\nclick right 39 75\nwait 1\nkey ESC\n"
        "wait 11000\n");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string log = Read("TAVGROUP.LOG");
    EXPECT_NE(log.find("file CLARA.MOD"), std::string::npos);
    EXPECT_NE(log.find("vo2tav: "), std::string::npos) << log;
    // The last good merge stays in place of an empty one, and the cycle is still on.
    EXPECT_EQ(Read("TAVGROUP.TAV"), good);
    EXPECT_EQ(Read("TAVCONV.BAT"), kBatch);
}

TEST_F(GroupCycle, AGroupDirectoryThatVanishesKeepsTheLastMergeAndAsksOnRestart) {
    ASSERT_EQ(Volink(kSwitchOn).status, 0);
    ASSERT_EQ(Cycle("wait 11000\n").status, 0);
    const std::string good = Read("TAVGROUP.TAV");
    ASSERT_NE(good.find("HIERARCHY"), std::string::npos);

    fs::remove_all(group);
    // The restart asks to create the missing directory; n sets it to the VOLINK directory.
    const RunResult r = Cycle("key n\nwait 1\nkey x\nwait 11000\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Invalid directory"), std::string::npos) << r.err;
    EXPECT_NE(Read("TAVGROUP.LOG").find("cannot open file CARS.GRP"), std::string::npos);
    EXPECT_EQ(Read("TAVGROUP.TAV"), good);
    EXPECT_EQ(Read("TAVGROUP.INI"), "V:\r\nV:\r\n");
    // The next batch converts in the VOLINK directory; nothing was made elsewhere.
    EXPECT_EQ(Read("TAVCONV.BAT").substr(0, 21), "@echo off\r\nV:\r\ncd \\\r\n");
    EXPECT_EQ(testsupport::Entries(tree.Root() / "groups"), std::vector<std::string>{});
}

TEST_F(GroupCycle, AHandEditedBatchWithUnknownCommandsIsRefusedLineByLine) {
    Write("TAVCONV.BAT", Crlf({"@echo off", "del *.*", "format c:", "type TAVGROUP.INI | more",
                               "V:\\VO2TAV -rV:\\TAVGROUP.LOG > V:\\OUT.TAV"}));
    const RunResult r = Run("doscmd", "TAVCONV.BAT");
    // Every unknown line is named on standard error; the known one still runs.
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 4"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(volink / "TAVGROUP.INI"));
    EXPECT_NE(Read("TAVGROUP.LOG").find("no model files given"), std::string::npos);
    // vo2tav ended with code 2; that code is passed on.
    EXPECT_EQ(r.status, 2);
}

}  // namespace
