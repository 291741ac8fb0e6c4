// The group cycle with the real programs (doscmd running TAVCONV.BAT, the real vo2tav,
// volink restarted headless) under faults: a member file cut off inside an element while
// its owner saves it, a disk that fills up or is full, and a read-only VOLINK directory.
// The last good merge stays in TAVGROUP.TAV whatever fails, and the cycle picks the member
// up again once it is whole. A member cut at an element boundary is a complete member
// file by the format's rules and is merged as it stands.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fault.h"
#include "platform/dos/process.h"

namespace failure {
namespace {

using Names = std::vector<std::string>;
using testsupport::Slurp;

// The restarted volink runs headless on CYCLE.SCR of the VOLINK directory.
constexpr const char* kRestart = "VOLINK --headless --script CYCLE.SCR";
// The group command on the group CARS; the timer (10 s) ends the run.
constexpr const char* kSwitchOn = "click right 39 30\ntype CARS\nkey ENTER\nwait 11000\n";
constexpr const char* kTimer = "wait 11000\n";

std::string Crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

const std::string kBatch = Crlf({
    "@echo off",
    "G:",
    "cd \\G1",
    "V:\\VO2TAV -rV:\\TAVGROUP.LOG @CARS.GRP > V:\\TAVGROUP.TAV",
    "V:",
    "cd \\",
    std::string(kRestart) + " TAVGROUP.TAV 10 0 CARS.GRP",
});

struct Ran {
    int status = -1;     // the exit code; -1 when the program did not exit by itself
    std::string output;  // standard output and standard error together
};

// An installation on drive V (the VOLINK directory V:\), the group G:\G1 holding the
// bundled members and CARS.GRP, and a first run that switched group-link mode on and a
// first cycle that merged the group.
class CycleFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        volink = tree.Dir("volink");
        group = tree.Dir("groups/g1");
        // The programs run from a copy inside the tree, which a read-only fault hands to
        // the unprivileged user: the build tree may lie where that user cannot go. doscmd
        // runs the cycle's other programs from its own directory.
        bin = tree.Dir("bin");
        for (const char* program : {"doscmd", "volink", "vo2tav"})
            fs::copy_file(fs::path(VOLINK_BIN_DIR) / program, bin / program);
        for (const auto& e : fs::directory_iterator(fs::path(VOLINK_EXAMPLES) / "group"))
            fs::copy_file(e.path(), group / e.path().filename());
        Write("TAVGROUP.INI", "V:\r\nG:\\G1\r\n");
        setenv("VOLINK_DRIVE_V", volink.c_str(), 1);
        setenv("VOLINK_DRIVE_G", (tree.Root() / "groups").c_str(), 1);
        setenv("TAVALBAT", kRestart, 1);

        Write("FIRST.SCR", kSwitchOn);
        const Ran first = Run("volink", {"--headless", "--script", "FIRST.SCR"});
        ASSERT_EQ(first.status, 0) << first.output;
        ASSERT_EQ(Read("TAVCONV.BAT"), kBatch);
        const Ran cycle = Cycle(kTimer);
        ASSERT_EQ(cycle.status, 0) << cycle.output;
        good = Read("TAVGROUP.TAV");
        ASSERT_EQ(good.rfind("HIERARCHY", 0), 0u) << good;
        ASSERT_EQ(Read("TAVGROUP.LOG"), "file ANNA.MOD\r\nfile BEN.MOD\r\nfile CLARA.MOD\r\n");
    }
    void TearDown() override {
        for (const char* name : {"VOLINK_DRIVE_V", "VOLINK_DRIVE_G", "TAVALBAT"})
            unsetenv(name);
    }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(volink / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const { return Slurp(volink / name); }

    // A program of the build (its copy), run in the VOLINK directory.
    Ran Run(const std::string& program, const std::vector<std::string>& args) const {
        dos::HostProcessRunner runner;
        dos::ProcessRequest request;
        request.program = bin / program;
        request.arguments = args;
        request.workingDirectory = volink;
        Ran ran;
        request.capturedOutput = &ran.output;
        const dos::ProcessOutcome outcome = runner.Run(request);
        if (outcome.status == dos::ProcessOutcome::Status::kExited) ran.status = outcome.code;
        return ran;
    }
    // One cycle: doscmd runs TAVCONV.BAT; the restarted volink follows `script`.
    Ran Cycle(const std::string& script) const {
        Write("CYCLE.SCR", script);
        return Run("doscmd", {"TAVCONV.BAT"});
    }

    // What the converter makes of the group as it stands, run by hand.
    std::string Merged() const {
        dos::HostProcessRunner runner;
        dos::ProcessRequest request;
        request.program = bin / "vo2tav";
        request.arguments = {"@CARS.GRP"};
        request.workingDirectory = group;
        request.standardOutput = tree.Root() / "direct.tav";
        runner.Run(request);
        return Slurp(tree.Root() / "direct.tav");
    }

    testsupport::TempTree tree;
    fs::path volink, group, bin;
    std::string good;  // the merge of the first cycle
};

TEST_F(CycleFaults, AMemberCutOffInsideAnElementKeepsTheLastMergeUntilItIsWholeAgain) {
    const std::string clara = Slurp(group / "CLARA.MOD");
    const std::size_t midLine = clara.find("comp( 2 3 2") + 8;  // the Price goal's judgments
    ASSERT_LT(midLine, clara.size());
    struct Cut {
        const char* what;
        std::size_t keep;
        std::string message;  // the converter's report after the "file" lines
    } cuts[] = {
        {"in the middle of a line", midLine, "vo2tav: error in comp list in Price Price"},
        {"to nothing", 0, "vo2tav: CLARA.MOD is not a VORAN model file\r\n"},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        std::ofstream(group / "CLARA.MOD", std::ios::binary) << clara.substr(0, cut.keep);
        const Ran r = Cycle(kTimer);
        // volink's restart ended the cycle as usual; doscmd said why the output went.
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("the output of V:\\VO2TAV is not kept (exit code 3); "
                                "V:\\TAVGROUP.TAV stays as it was"),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(Read("TAVGROUP.LOG"),
                  "file ANNA.MOD\r\nfile BEN.MOD\r\nfile CLARA.MOD\r\n" + cut.message);
        EXPECT_EQ(Read("TAVGROUP.TAV"), good);
        EXPECT_EQ(Read("TAVCONV.BAT"), kBatch);  // the cycle goes on
        EXPECT_EQ(HiddenFiles(tree.Root()), Names{});
    }

    // Clara saves again, whole and with a new mind about the price; the next cycle has it.
    std::string changed = clara;
    changed.replace(changed.find("comp( 2 3 2 5 3 1 )"), 19, "comp( 9 9 9 9 9 9 )");
    std::ofstream(group / "CLARA.MOD", std::ios::binary) << changed;
    const Ran r = Cycle(kTimer);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Read("TAVGROUP.LOG"), "file ANNA.MOD\r\nfile BEN.MOD\r\nfile CLARA.MOD\r\n");
    EXPECT_NE(Read("TAVGROUP.TAV"), good);
    EXPECT_EQ(Read("TAVGROUP.TAV"), Merged());
    EXPECT_EQ(Read("TAVCONV.BAT"), kBatch);
    EXPECT_EQ(HiddenFiles(tree.Root()), Names{});
}

TEST_F(CycleFaults, AMemberCutAtAnElementBoundaryIsMergedAsTheFileItIs) {
    // A member ends after any element, and its scale may follow the element list: cut
    // there, it is a whole member file by the format's rules, not a fault, and the cycle
    // merges it as the converter merges the cut file by hand.
    const std::string clara = Slurp(group / "CLARA.MOD");
    const std::size_t afterElement = clara.find("comp( 2 3 2 5 3 1 ) ]") + 21;
    const std::size_t afterList = clara.find("\n)") + 2;
    ASSERT_LT(afterElement, clara.size());
    ASSERT_LT(afterList, clara.find("cmpscale"));
    struct Cut {
        const char* what;
        std::size_t keep;
    } cuts[] = {{"just after the Price goal's ]", afterElement},
                {"after the element list's ), before the scale", afterList}};
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        std::ofstream(group / "CLARA.MOD", std::ios::binary) << clara.substr(0, cut.keep);
        const Ran r = Cycle(kTimer);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("is not kept"), std::string::npos) << r.output;
        EXPECT_EQ(Read("TAVGROUP.LOG"), "file ANNA.MOD\r\nfile BEN.MOD\r\nfile CLARA.MOD\r\n");
        EXPECT_NE(Read("TAVGROUP.TAV"), good);
        EXPECT_EQ(Read("TAVGROUP.TAV"), Merged());
        EXPECT_EQ(Read("TAVCONV.BAT"), kBatch);
        EXPECT_EQ(HiddenFiles(tree.Root()), Names{});
    }
}

// One cycle in a child under the fault: doscmd's exit code and what the programs said.
std::string CycleUnder(Fault fault, rlim_t room, const std::function<Ran()>& cycle) {
    return InChild([&] {
        if (!Inject(fault, room)) return std::string("no fault");
        const Ran r = cycle();
        return "exit " + std::to_string(r.status) + "\n" + r.output;
    });
}

TEST_F(CycleFaults, ADiskThatFillsUpOrIsFullKeepsEveryFileOfTheLastCycle) {
    // The merge takes 1,453 bytes, the batch about 200, the report 45.
    struct Case {
        const char* what;
        rlim_t room;
        int status;  // doscmd's: the restarted volink's
        std::vector<std::string> said;
        Names changed;
        std::string log;  // TAVGROUP.LOG afterwards
    } cases[] = {
        {.what = "no room for the merge",
         .room = 1024,
         .status = 0,
         .said = {"Runtime error 101 (disk write error)",
                  "the output of V:\\VO2TAV is not kept (exit code 101); V:\\TAVGROUP.TAV stays as "
                  "it was"},
         .changed = {"volink/TAVGROUP.LOG"},
         // The report says how the run ended; before, it read as a success.
         .log = "file ANNA.MOD\r\nfile BEN.MOD\r\nfile CLARA.MOD\r\nRuntime error 101 (disk write "
                "error)\r\n"},
        {.what = "no room at all",
         .room = 0,
         .status = 101,
         .said = {"Runtime error 101 (disk write error)",
                  "Runtime error 101 (disk write error) in file TAVCONV.BAT"},
         .changed = {},
         .log = ""},
    };
    Write("CYCLE.SCR", kTimer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = Snapshot(tree.Root());
        const std::string log = Read("TAVGROUP.LOG");
        const std::string outcome =
            CycleUnder(Fault::kDiskFillsUp, c.room, [&] { return Run("doscmd", {"TAVCONV.BAT"}); });
        EXPECT_EQ(outcome.substr(0, outcome.find('\n')), "exit " + std::to_string(c.status))
            << outcome;
        for (const std::string& s : c.said)
            EXPECT_NE(outcome.find(s), std::string::npos) << s << "\n" << outcome;
        EXPECT_EQ(Changes(before, Snapshot(tree.Root())), c.changed);
        EXPECT_EQ(Read("TAVGROUP.LOG"), c.log.empty() ? log : c.log);
        EXPECT_EQ(Read("TAVGROUP.TAV"), good);
        EXPECT_EQ(Read("TAVCONV.BAT"), kBatch);
        EXPECT_EQ(HiddenFiles(tree.Root()), Names{});
    }
}

TEST_F(CycleFaults, AReadOnlyVolinkDirectoryStopsTheCycleWithTheFatalReport) {
    Write("CYCLE.SCR", kTimer);
    std::optional<ReadOnlyDirectory> locked;
    locked.emplace(tree.Root(), volink);
    if (!locked->WhyNot().empty()) GTEST_SKIP() << "no read-only directory: " << locked->WhyNot();
    const auto before = Snapshot(tree.Root());
    const std::string outcome =
        CycleUnder(Fault::kReadOnly, 0, [&] { return Run("doscmd", {"TAVCONV.BAT"}); });
    locked.reset();
    // doscmd cannot make the redirection, so the converter does not run; the restarted
    // volink cannot write the next batch, which is the fatal report and its exit code.
    EXPECT_EQ(outcome.substr(0, outcome.find('\n')), "exit 5") << outcome;
    for (const char* said : {"cannot create the output file V:\\TAVGROUP.TAV",
                             "Runtime error 5 (file access denied) in file TAVCONV.BAT"})
        EXPECT_NE(outcome.find(said), std::string::npos) << said << "\n" << outcome;
    EXPECT_EQ(Changes(before, Snapshot(tree.Root())), Names{});
    EXPECT_EQ(HiddenFiles(tree.Root()), Names{});
}

}  // namespace
}  // namespace failure
