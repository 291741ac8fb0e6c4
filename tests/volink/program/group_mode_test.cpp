// Group-link mode in a whole run: the group menu's buttons, the end of the run with its
// batch, and the group log a SAVE writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "message_oracle.h"
#include "program_rig.h"
#include "support/temp_tree.h"

namespace {

using testsupport::ProgramRig;
using testsupport::Slurp;

constexpr const char* kQuit = "click left 183 75\nkey y\n";
constexpr const char* kUpdate = "click right 183 75\n";

std::string BatchLine(const ProgramRig& rig, int n) {
    const std::vector<std::string> lines = dos::SplitLines(Slurp(rig.tree.Root() / "TAVCONV.BAT"));
    return n <= static_cast<int>(lines.size()) ? lines[n - 1] : "<none>";
}

// The restart line a run left in TAVCONV.BAT, for the default restart command.
std::string RestartLine(const ProgramRig& rig) {
    return BatchLine(rig, 7);
}

class GroupMode : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("TAVALBAT");
        unsetenv("TAVCVEXE");
    }
};

TEST_F(GroupMode, ANormalRunEmptiesTheBatchAndAGroupRunWritesIt) {
    {
        ProgramRig rig(kQuit);
        testsupport::WriteText(rig.tree.Root() / "TAVCONV.BAT", "old batch\r\n");
        EXPECT_EQ(rig.Run(), 0);
        EXPECT_EQ(Slurp(rig.tree.Root() / "TAVCONV.BAT"), "");
    }
    {
        // The timer ends a group-link run; the batch restarts it with the same parameters.
        ProgramRig rig("wait 31000\n");
        rig.AddExample("CAR.TAV");
        EXPECT_EQ(rig.Run({"CAR.TAV", "30", "0", "-E", "G1.GRP"}), 0);
        EXPECT_EQ(BatchLine(rig, 4), "C:\\VO2TAV -E -rC:\\TAVGROUP.LOG @G1.GRP > C:\\TAVGROUP.TAV");
        EXPECT_EQ(RestartLine(rig), "VOLINK TAVGROUP.TAV 30 0 -E G1.GRP");
    }
}

TEST_F(GroupMode, TheGroupCommandSwitchesItOnAndEndSwitchesItOff) {
    {
        // Right button on LOAD: a group name; then Update ends the run with its batch.
        ProgramRig rig("click right 39 30\ntype G7\nkey ENTER\nwait 1\n" + std::string(kUpdate));
        EXPECT_EQ(rig.Run(), 0);
        EXPECT_EQ(RestartLine(rig), "VOLINK TAVGROUP.TAV 10 0 G7.GRP");
    }
    {
        // End (right button on NEW): EXIT asks again and the batch is emptied.
        ProgramRig rig("click right 183 30\nwait 1\n" + std::string(kQuit));
        rig.AddExample("CAR.TAV");
        EXPECT_EQ(rig.Run({"CAR.TAV", "0", "0", "G1.GRP"}), 0);
        EXPECT_FALSE(rig.program.Group.GroupMode);
        EXPECT_EQ(Slurp(rig.tree.Root() / "TAVCONV.BAT"), "");
    }
}

TEST_F(GroupMode, TheRightButtonOnDoneIsTheGroupCommandInGroupModeOnly) {
    {
        ProgramRig rig(
            "click left 230 272\nwait 1\nclick right 183 75\ntype -E\nkey ENTER\n"
            "wait 1\nkey ESC\n");
        rig.AddExample("CAR.TAV");
        EXPECT_EQ(rig.Run({"CAR.TAV", "0", "0", "G1.GRP"}), 0);
        EXPECT_EQ(RestartLine(rig), "VOLINK TAVGROUP.TAV 0 0 -E G1.GRP");
    }
    {
        // Normal mode: the right button on DONE does nothing; the page stays open.
        ProgramRig rig("click left 230 272\nwait 1\nclick right 183 75\nwait 1\n" +
                       std::string("click left 183 75\nwait 1\n") + kQuit);
        rig.AddExample("CAR.TAV");
        int page = -1;
        rig.host.onPump = [&] {
            if (rig.host.StepsLeft() == 4) page = rig.program.ctx.ScreenPage;
        };
        EXPECT_EQ(rig.Run({"CAR.TAV"}), 0);
        EXPECT_EQ(page, 1);
    }
}

TEST_F(GroupMode, TimerAndPauseChangeTheRatesThatTravelInTheBatch) {
    struct Case {
        std::string steps;
        std::string restart;
    };
    const Case cases[] = {
        // Timer on UpdateRate: 3 gives 30 s; the timer then ends the run after 30 s.
        {"click right 111 75\nkey 3\nwait 31000\n", "VOLINK TAVGROUP.TAV 30 0 G1.GRP"},
        // Pause, then the Timer works on the paused rate; Update ends the run.
        {"click right 111 30\nwait 1\nclick right 111 75\nkey 5\nwait 1\n" + std::string(kUpdate),
         "VOLINK TAVGROUP.TAV 0 50 G1.GRP"},
        // ESC in the Timer dialog keeps the rate.
        {"click right 111 75\nkey ESC\nwait 11000\n", "VOLINK TAVGROUP.TAV 10 0 G1.GRP"},
    };
    for (const Case& c : cases) {
        ProgramRig rig(c.steps);
        rig.AddExample("CAR.TAV");
        EXPECT_EQ(rig.Run({"CAR.TAV", "10", "0", "G1.GRP"}), 0) << c.steps;
        EXPECT_EQ(RestartLine(rig), c.restart) << c.steps;
    }
}

TEST_F(GroupMode, SaveWritesTheGroupLogBesideTheModel) {
    ProgramRig rig("click left 111 30\ntype MINE\nkey ENTER\nwait 1\n" + std::string(kUpdate));
    rig.AddExample("CAR.TAV");
    testsupport::WriteText(rig.tree.Root() / "TAVGROUP.LOG", "file ANNA.MOD\nfile BEN.MOD\n");
    EXPECT_EQ(rig.Run({"CAR.TAV", "10", "0", "-E", "G1.GRP"}), 0);
    EXPECT_TRUE(std::filesystem::exists(rig.tree.Root() / "MINE.TAV"));
    EXPECT_EQ(Slurp(rig.tree.Root() / "MINE.LOG"),
              "group directory:\r\nC:\\GROUPS\r\ngroup linking filter:\r\n-E G1.GRP\r\n\r\n"
              "VO2TAV group linking comments:\r\nfile ANNA.MOD\nfile BEN.MOD\n");
}

TEST_F(GroupMode, LogInfoShowsTheLogOfTheCurrentModel) {
    ProgramRig rig("click right 39 75\nwait 1\nkey ESC\nwait 1\n" + std::string(kUpdate));
    rig.AddExample("CAR.TAV");
    // The log of the model shown (one line), not the converter's report (three).
    testsupport::WriteText(rig.tree.Root() / "CAR.LOG", "group directory:\r\n");
    testsupport::WriteText(rig.tree.Root() / "TAVGROUP.LOG", "file A.MOD\r\nfile B.MOD\r\nx\r\n");
    rig.KeepFrames();
    EXPECT_EQ(rig.Run({"CAR.TAV", "10", "0", "G1.GRP"}), 0);
    // The viewer: one line, then a red end marker on each of the 32 rows.
    int frameWithLog = -1;
    for (std::size_t i = 0; i < rig.frames.size() && frameWithLog < 0; ++i) {
        bool viewer = testsupport::TextAt(rig.frames[i], 10, 35, 16, 0) &&
                      !testsupport::TextAt(rig.frames[i], 10, 45, 16, 0);
        for (int k = 1; k <= 32 && viewer; ++k)
            viewer = testsupport::TextAt(rig.frames[i], 337, 10 * k + 25, 1, 4);
        if (viewer) frameWithLog = static_cast<int>(i);
    }
    EXPECT_GE(frameWithLog, 0);
}

TEST_F(GroupMode, AGroupCommandTooLongForTheBatchLeavesNormalMode) {
    // With a long converter name the converter line of a 70-character group name is 135.
    setenv("TAVCVEXE", "LONGCONVERTERPROGRAM", 1);
    const std::string name(70, 'G');
    ProgramRig rig("click right 39 30\ntype " + name + "\nkey ENTER\nwait 1\nkey x\nwait 1\n" +
                   kQuit);
    rig.KeepFrames();
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_FALSE(rig.program.Group.GroupMode);
    EXPECT_EQ(rig.program.Group.GroupParams, "DEFGROUP.GRP");
    EXPECT_GE(testsupport::FramesWithMessage(rig.frames, "Argument rejected (too long)."), 1);
    EXPECT_EQ(Slurp(rig.tree.Root() / "TAVCONV.BAT"), "");
    unsetenv("TAVCVEXE");
}

}  // namespace
