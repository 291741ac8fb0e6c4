// The cycle runner's loop with a runner that plays volink and doscmd.

#include "doscmd/group_cycle.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "recording_runner.h"
#include "support/temp_tree.h"

namespace doscmd {
namespace {

namespace fs = std::filesystem;
using testing::Exited;
using testing::RecordingRunner;
using Words = std::vector<std::string>;

class Cycle : public ::testing::Test {
  protected:
    testsupport::TempTree tree;
    fs::path dir = tree.Dir("volink");
    RecordingRunner runner;
    std::ostringstream err;
    CycleSettings settings{"/bin/volink-stand-in", "/bin/doscmd-stand-in", {"--headless", "A.TAV"}};

    int Run() {
        fs::current_path(dir);
        dos::FileSystem files(dos::DriveMap{{{'C', tree.Root()}}});
        return RunGroupCycle(files, runner, settings, err);
    }
    // The batch volink writes: renamed into place, as the DOS layer writes it.
    void WriteBatch(const std::string& content) {
        tree.File("volink/.new", content);
        fs::rename(dir / ".new", dir / "tavconv.bat");
    }
    Words Programs() const {
        Words names;
        for (const auto& call : runner.calls)
            names.push_back(call.program.filename().string());
        return names;
    }
};

TEST_F(Cycle, RunsTheBatchUntilVolinkLeavesItEmpty) {
    int volinkRuns = 0;
    // Every run ends with a volink run (the first alone, the others restarted by the
    // batch); the first two end in group-link mode, the third in normal mode.
    runner.handler = [&](const dos::ProcessRequest&) {
        ++volinkRuns;
        WriteBatch(volinkRuns < 3 ? "@echo off\r\nVOLINK\r\n" : "");
        return Exited(0);
    };
    EXPECT_EQ(Run(), 0) << err.str();
    EXPECT_EQ(Programs(), (Words{"volink-stand-in", "doscmd-stand-in", "doscmd-stand-in"}));
    EXPECT_EQ(runner.calls[0].arguments, (Words{"--headless", "A.TAV"}));
    EXPECT_EQ(runner.calls[1].arguments, (Words{"TAVCONV.BAT"}));
    for (const auto& call : runner.calls)
        EXPECT_TRUE(call.workingDirectory && fs::equivalent(*call.workingDirectory, dir));
    EXPECT_EQ(err.str(), "");
}

TEST_F(Cycle, StopsAtOnceWithoutABatchOrWithAnEmptyOne) {
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Programs(), Words{"volink-stand-in"});
    WriteBatch("");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Programs(), (Words{"volink-stand-in", "volink-stand-in"}));
}

TEST_F(Cycle, ABatchThatNoRunRewritesStopsTheCycle) {
    runner.handler = [&](const dos::ProcessRequest& r) {
        if (r.program == settings.volink) WriteBatch("@echo off\r\nrem no VOLINK line\r\n");
        return Exited(0);
    };
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Programs(), (Words{"volink-stand-in", "doscmd-stand-in"}));
    EXPECT_NE(err.str().find("TAVCONV.BAT was not rewritten"), std::string::npos) << err.str();
}

TEST_F(Cycle, AnEarlierSessionsBatchThatTheFirstRunLeftAloneIsNotRun) {
    // Volink ran without entering group-link mode (or its batch was refused): the batch
    // on disk is a stale one, whatever it says.
    WriteBatch("@echo off\r\nVOLINK TAVGROUP.TAV 30 0 G1.GRP\r\n");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Programs(), Words{"volink-stand-in"});
    EXPECT_EQ(err.str(), "");
    // The same batch written afresh by the first run is run.
    runner.calls.clear();
    runner.handler = [&](const dos::ProcessRequest& r) {
        if (r.program == settings.volink) WriteBatch("@echo off\r\nVOLINK\r\n");
        if (r.program == settings.doscmd) WriteBatch("");
        return Exited(0);
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Programs(), (Words{"volink-stand-in", "doscmd-stand-in"}));
}

TEST_F(Cycle, ANonZeroCodeIsPassedOnWithAMessage) {
    struct Case {
        dos::ProcessOutcome volink, doscmd;
        int status;
        std::size_t runs;
        std::string message;
    };
    using S = dos::ProcessOutcome::Status;
    const Case cases[] = {
        {.volink = Exited(3),
         .doscmd = Exited(0),
         .status = 3,
         .runs = 1,
         .message = "volink ended with exit code 3"},
        {.volink = {S::kKilled, SIGSEGV},
         .doscmd = Exited(0),
         .status = 128 + SIGSEGV,
         .runs = 1,
         .message = "volink was ended by signal"},
        {.volink = {S::kNotStarted, ENOENT},
         .doscmd = Exited(0),
         .status = 1,
         .runs = 1,
         .message = "cannot run /bin/volink-stand-in"},
        {.volink = Exited(0),
         .doscmd = Exited(106),
         .status = 106,
         .runs = 2,
         .message = "TAVCONV.BAT ended with exit code 106"},
    };
    for (const Case& c : cases) {
        WriteBatch("@echo off\r\nVOLINK\r\n");
        runner.calls.clear();
        err.str("");
        runner.handler = [&](const dos::ProcessRequest& r) {
            WriteBatch("@echo off\r\nVOLINK\r\n");  // rewritten: only the code stops it
            return r.program == settings.volink ? c.volink : c.doscmd;
        };
        EXPECT_EQ(Run(), c.status) << c.message;
        EXPECT_EQ(runner.calls.size(), c.runs) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

}  // namespace
}  // namespace doscmd
