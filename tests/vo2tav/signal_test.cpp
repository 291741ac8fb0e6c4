// The real vo2tav ended by a signal in the middle of its report: caught at the moment its
// output waits for a pipe that nobody reads, after the report file was begun. No report is
// put in place (the old one stays), no temporary file stays; one that a SIGKILL left is swept
// by the next vo2tav writing there, while that of a vo2tav still running is kept.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/started_program.h"
#include "support/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using testsupport::HiddenNames;
using testsupport::NewHiddenName;
using testsupport::Slurp;
using testsupport::StartedProgram;
using Names = std::vector<std::string>;

// A pipe already full: a program writing its output there waits until it is ended.
class FullPipe {
  public:
    FullPipe() {
        if (pipe2(fds_, O_CLOEXEC) != 0) return;
        fcntl(fds_[1], F_SETFL, O_NONBLOCK);
        const std::string chunk(4096, 'p');
        while (write(fds_[1], chunk.data(), chunk.size()) > 0) {
        }
        fcntl(fds_[1], F_SETFL, 0);
    }
    ~FullPipe() {
        close(fds_[0]);
        close(fds_[1]);
    }
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;
    int WriteEnd() const { return fds_[1]; }

  private:
    int fds_[2] = {-1, -1};
};

class Vo2tavSignal : public ::testing::Test {
  protected:
    Vo2tavSignal() {
        for (const char* name : {"ANNA.MOD", "BEN.MOD"})
            fs::copy_file(fs::path(VOLINK_EXAMPLES) / "group" / name, dir / name);
    }
    std::vector<std::string> Args(const std::string& report) const {
        return {VOLINK_BIN_DIR "/vo2tav", "-r" + report, "ANNA.MOD", "BEN.MOD"};
    }

    testsupport::TempTree tree;
    fs::path dir = tree.Dir("g");
};

TEST_F(Vo2tavSignal, EndedMidReportItLeavesTheOldReportAndNoTemporaryFile) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        tree.File("g/REP.LOG", "old report\r\n");
        FullPipe output;
        StartedProgram run(Args("REP.LOG"), dir, output.WriteEnd());
        ASSERT_FALSE(NewHiddenName(dir).empty()) << run.Errors();
        run.Signal(sig);
        EXPECT_TRUE(run.EndedBy(sig)) << run.Errors();
        EXPECT_EQ(HiddenNames(dir), Names{});
        EXPECT_EQ(Slurp(dir / "REP.LOG"), "old report\r\n");
    }
}

TEST_F(Vo2tavSignal, TheNextRunSweepsWhatAKilledRunLeftButNotWhatARunningOneHolds) {
    FullPipe output;
    StartedProgram killed(Args("KILLED.LOG"), dir, output.WriteEnd());
    const std::string stale = NewHiddenName(dir);
    ASSERT_FALSE(stale.empty()) << killed.Errors();
    killed.Signal(SIGKILL);
    ASSERT_TRUE(killed.EndedBy(SIGKILL));
    EXPECT_EQ(HiddenNames(dir), Names{stale});

    StartedProgram running(Args("RUNNING.LOG"), dir, output.WriteEnd());
    const std::string held = NewHiddenName(dir, {stale});
    ASSERT_FALSE(held.empty()) << running.Errors();

    StartedProgram next(Args("NEXT.LOG"), dir);
    EXPECT_TRUE(next.ExitedWith(0)) << next.Errors();
    EXPECT_EQ(Slurp(dir / "NEXT.LOG"), "file ANNA.MOD\r\nfile BEN.MOD\r\n");
    EXPECT_EQ(HiddenNames(dir), Names{held});

    running.Signal(SIGTERM);
    EXPECT_TRUE(running.EndedBy(SIGTERM));
    EXPECT_EQ(HiddenNames(dir), Names{});
    EXPECT_FALSE(fs::exists(dir / "KILLED.LOG"));
    EXPECT_FALSE(fs::exists(dir / "RUNNING.LOG"));
}

}  // namespace
