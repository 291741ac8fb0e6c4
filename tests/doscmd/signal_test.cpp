// doscmd and volgroup ended by signals, with the real programs and a stand-in for the
// program of the batch: the program they run ends with them, no temporary file stays, and a
// temporary file a killed doscmd left is swept by the next one, never one of a live doscmd.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/ending_signals.h"
#include "support/started_program.h"
#include "support/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using testsupport::GoneWithin;
using testsupport::HiddenNames;
using testsupport::Slurp;
using testsupport::StandInPids;
using testsupport::StartedProgram;
using Names = std::vector<std::string>;

constexpr std::chrono::seconds kOneSecond{1};

class SignalEnd : public ::testing::Test {
  protected:
    SignalEnd() { setenv("VOLINK_TEST_PIDS", pids.c_str(), 1); }
    ~SignalEnd() override { unsetenv("VOLINK_TEST_PIDS"); }

    // The stand-in as a program of the batch's directory.
    void PlaceStandIn(const fs::path& as) {
        fs::copy_file(VOLINK_STAND_IN, as);
        fs::permissions(as, fs::perms::owner_all);
    }

    testsupport::TempTree tree;
    fs::path dir = tree.Dir("volink");
    fs::path pids = tree / "pids.txt";
    const std::string doscmd = VOLINK_BIN_DIR "/doscmd";
};

TEST_F(SignalEnd, DoscmdEndsTheProgramItRunsAndItsPendingOutputThenDiesBySignal) {
    PlaceStandIn(dir / "SLEEPER");
    tree.File("volink/TAVCONV.BAT", "@echo off\r\nSLEEPER > OUT.TXT\r\n");
    struct Case {
        int signal;
        bool group;  // to the whole process group, as Ctrl+C at a terminal
    };
    for (const Case c :
         {Case{SIGTERM, false}, Case{SIGHUP, false}, Case{SIGINT, false}, Case{SIGINT, true}}) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.group ? " to the group" : ""));
        tree.File("volink/OUT.TXT", "old\r\n");
        fs::remove(pids);
        StartedProgram run({doscmd, "TAVCONV.BAT"}, dir, -1);
        const auto started = StandInPids(pids, 1);
        ASSERT_EQ(started.size(), 1u) << run.Errors();
        EXPECT_EQ(started[0].second, run.Pid());                // doscmd's own child
        ASSERT_FALSE(testsupport::NewHiddenName(dir).empty());  // its output is pending
        c.group ? run.SignalGroup(c.signal) : run.Signal(c.signal);
        EXPECT_TRUE(run.EndedBy(c.signal)) << run.Errors();
        EXPECT_TRUE(GoneWithin(started[0].first, kOneSecond));
        EXPECT_EQ(HiddenNames(dir), Names{});
        EXPECT_EQ(Slurp(dir / "OUT.TXT"), "old\r\n");
    }
}

// volgroup, doscmd and the program of the batch from a directory of their own, the
// stand-in as volink: ended while the first volink runs, or while the batch's program
// does, volgroup takes everything below it with it and the cycle stops.
TEST_F(SignalEnd, VolgroupEndsTheCycleDownToTheProgramOfTheBatch) {
    const fs::path bin = tree.Dir("bin");
    for (const char* program : {"volgroup", "doscmd"})
        fs::copy_file(fs::path(VOLINK_BIN_DIR) / program, bin / program);
    PlaceStandIn(bin / "volink");
    PlaceStandIn(dir / "SLEEPER");
    struct Case {
        const char* stage;
        std::vector<std::string> volinkArguments;
        std::size_t standIns;  // the processes running when the signal comes
    };
    const Case cases[] = {
        {"volink", {"wait"}, 1},
        {"the batch's program", {"batch", "@echo off\r\nSLEEPER > OUT.TXT\r\n"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        fs::remove(pids);
        fs::remove(dir / "TAVCONV.BAT");
        std::vector<std::string> argv = {(bin / "volgroup").string()};
        argv.insert(argv.end(), c.volinkArguments.begin(), c.volinkArguments.end());
        StartedProgram run(argv, dir, -1);
        const auto started = StandInPids(pids, c.standIns);
        ASSERT_EQ(started.size(), c.standIns) << run.Errors();
        if (c.standIns == 2) {
            ASSERT_FALSE(testsupport::NewHiddenName(dir).empty());
        }
        run.Signal(SIGTERM);
        EXPECT_TRUE(run.EndedBy(SIGTERM)) << run.Errors();
        // The batch's program and its doscmd (the program's parent).
        EXPECT_TRUE(GoneWithin(started.back().first, kOneSecond));
        EXPECT_TRUE(GoneWithin(started.back().second, kOneSecond));
        EXPECT_EQ(HiddenNames(dir), Names{});
        EXPECT_FALSE(fs::exists(dir / "OUT.TXT"));
    }
}

// A program that does not end on the signal is killed after the grace, so doscmd ends all
// the same.
TEST_F(SignalEnd, AProgramThatIgnoresTheSignalIsKilledAfterTheGrace) {
    PlaceStandIn(dir / "SLEEPER");
    tree.File("volink/TAVCONV.BAT", "@echo off\r\nSLEEPER > OUT.TXT\r\n");
    setenv("VOLINK_TEST_NOHUP", "1", 1);
    StartedProgram run({doscmd, "TAVCONV.BAT"}, dir, -1);
    unsetenv("VOLINK_TEST_NOHUP");
    const auto started = StandInPids(pids, 1);
    ASSERT_EQ(started.size(), 1u) << run.Errors();
    const auto signalled = std::chrono::steady_clock::now();
    run.Signal(SIGHUP);
    EXPECT_TRUE(run.EndedBy(SIGHUP)) << run.Errors();
    EXPECT_GE(std::chrono::steady_clock::now() - signalled,
              std::chrono::milliseconds(dos::kChildGraceMs));  // it was given its time
    EXPECT_TRUE(GoneWithin(started[0].first, kOneSecond));
    EXPECT_EQ(HiddenNames(dir), Names{});
}

TEST_F(SignalEnd, AKilledDoscmdsTemporaryFileIsSweptByTheNextDoscmdButALiveOnesIsKept) {
    PlaceStandIn(dir / "SLEEPER");
    tree.File("volink/KILLED.BAT", "@echo off\r\nSLEEPER > KILLED.TXT\r\n");
    tree.File("volink/LIVE.BAT", "@echo off\r\nSLEEPER > LIVE.TXT\r\n");
    tree.File("volink/NEXT.BAT", "@echo off\r\nSLEEPER say next > NEXT.TXT\r\n");

    StartedProgram killed({doscmd, "KILLED.BAT"}, dir, -1);
    const auto killedPids = StandInPids(pids, 1);
    const std::string stale = testsupport::NewHiddenName(dir);
    ASSERT_FALSE(stale.empty()) << killed.Errors();
    killed.Signal(SIGKILL);
    ASSERT_TRUE(killed.EndedBy(SIGKILL));
    kill(killedPids.at(0).first, SIGKILL);  // its program, left without its doscmd
    ASSERT_TRUE(GoneWithin(killedPids[0].first, testsupport::kSignalWait));
    EXPECT_EQ(HiddenNames(dir), Names{stale});  // what a SIGKILL leaves

    StartedProgram live({doscmd, "LIVE.BAT"}, dir, -1);
    ASSERT_EQ(StandInPids(pids, 2).size(), 2u) << live.Errors();
    const std::string held = testsupport::NewHiddenName(dir, {stale});
    ASSERT_FALSE(held.empty());

    StartedProgram next({doscmd, "NEXT.BAT"}, dir, -1);
    EXPECT_TRUE(next.ExitedWith(0)) << next.Errors();
    EXPECT_EQ(Slurp(dir / "NEXT.TXT"), "next\n");
    EXPECT_EQ(HiddenNames(dir), Names{held});

    live.Signal(SIGTERM);
    EXPECT_TRUE(live.EndedBy(SIGTERM));
    EXPECT_EQ(HiddenNames(dir), Names{});
    EXPECT_FALSE(fs::exists(dir / "KILLED.TXT"));
    EXPECT_FALSE(fs::exists(dir / "LIVE.TXT"));
}

}  // namespace
