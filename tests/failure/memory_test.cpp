// Memory that runs out. A model naming a million goals is read under an address-space limit
// of 2 GiB (it needed 4.7 GB and aborted), and under one it cannot fit in: then volink, in
// batch mode and at a LOAD in the window, vo2tav and doscmd end or go on as they say, and
// never abort. A sparse file many times the limit is read as what it holds.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fault.h"
#include "support/address_limit.h"
#include "volink/model/model_files.h"
#include "volink/program/message_oracle.h"
#include "volink/program/program_rig.h"

namespace failure {
namespace {

using testsupport::Ending;
using testsupport::kMiB;
using testsupport::RunUnderAddressLimit;

const std::string kBin = VOLINK_BIN_DIR;

// A top goal with a million goals named as its subgoals (all but 13 only named), 6.9 MB.
void WriteMillionGoals(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    out << "HIERARCHY\nM\nTOPGOAL\nT\nALTERNATIVES\nA\n400 150\nB\n400 250\nEND\n"
           "GOAL\nT\n100 150\nSUBGOALS\n";
    for (int k = 0; k < 1000000; ++k)
        out << k << '\n';
    out << "END\nEND\nEND\n";
}

// A file of `size` bytes that holds none of them: one hole.
void WriteSparse(const fs::path& file, off_t size, const std::string& tail = "") {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, size), 0);
    if (!tail.empty()) {
        ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), size), static_cast<ssize_t>(tail.size()));
    }
    close(fd);
}

std::string Describe(const Ending& e) {
    return "exit " + std::to_string(e.exitCode) + ", signal " + std::to_string(e.signal) +
           ", stderr [" + e.err + "]";
}

class MemoryLimit : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testsupport::kAddressLimitsWork) GTEST_SKIP() << testsupport::kNoAddressLimits;
        std::filesystem::copy_file(fs::path(VOLINK_EXAMPLES) / "CAR.TAV", tree / "CAR.TAV");
    }
    testsupport::TempTree tree;
};

TEST_F(MemoryLimit, VolinkPrintsTheWeightsOfAMillionGoalsOrSaysItHasNoMemory) {
    WriteMillionGoals(tree / "MILLION.TAV");
    const struct {
        const char* model;
        rlim_t limit;
        int exitCode;
        const char* err;
    } cases[] = {
        // Some 230 MB now: the million goals fit well within 2 GiB.
        {"MILLION.TAV", 2048 * kMiB, 0, ""},
        // The control for the limit below: the program itself fits in it.
        {"CAR.TAV", 128 * kMiB, 0, ""},
        {"MILLION.TAV", 128 * kMiB, 8, "volink: insufficient memory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " within " + std::to_string(c.limit / kMiB) + " MiB");
        const Ending e = RunUnderAddressLimit(
            tree.Root(), {kBin + "/volink", "--print-weights", c.model}, c.limit);
        EXPECT_EQ(e.signal, 0) << Describe(e);
        EXPECT_EQ(e.exitCode, c.exitCode) << Describe(e);
        EXPECT_EQ(e.err, c.err);
        if (c.exitCode == 0) {
            EXPECT_NE(e.out, "");
        }
    }
}

TEST(SparseModel, AModelFarLargerThanTheLimitIsReadAsWhatItHolds) {
    // 30 GiB of which only the hierarchy at the end is stored; the reader once reserved the
    // whole size before reading a byte. (Sanitized, the program runs without the limit.)
    testsupport::TempTree tree;
    WriteSparse(tree / "SPARSE.TAV", off_t{30} << 30,
                "\nHIERARCHY\nS\nTOPGOAL\nT\nALTERNATIVES\nA\n0 0\nEND\nEND\n");
    WriteSparse(tree / "EMPTY.TAV", off_t{30} << 30);
    const rlim_t limit = testsupport::kAddressLimitsWork ? 2048 * kMiB : RLIM_INFINITY;
    const Ending loaded = RunUnderAddressLimit(
        tree.Root(), {kBin + "/volink", "--print-weights", "SPARSE.TAV"}, limit);
    EXPECT_EQ(loaded.exitCode, 0) << Describe(loaded);
    EXPECT_EQ(loaded.out, "A\t 1.0000000000E+00\t 1.0000000000E+00\r\n");
    const Ending none = RunUnderAddressLimit(
        tree.Root(), {kBin + "/volink", "--print-weights", "EMPTY.TAV"}, limit);
    EXPECT_EQ(none.exitCode, 1) << Describe(none);
    EXPECT_EQ(none.err, "File \"EMPTY.TAV\" holds no hierarchy.\n");
}

TEST_F(MemoryLimit, TheConverterAndTheCommandProcessorSayTheyHaveNoMemory) {
    // Both read their input whole: a sparse file of 1 GiB cannot be held in 128 MiB.
    WriteSparse(tree / "HUGE.MOD", off_t{1} << 30);
    WriteSparse(tree / "HUGE.BAT", off_t{1} << 30);
    std::filesystem::copy_file(fs::path(VOLINK_EXAMPLES) / "group" / "ANNA.MOD", tree / "ANNA.MOD");
    std::ofstream(tree / "SMALL.BAT", std::ios::binary) << "@echo off\r\n";
    const struct {
        std::vector<std::string> argv;
        int exitCode;
        const char* err;
    } cases[] = {
        {{kBin + "/vo2tav", "-rREPORT.LOG", "ANNA.MOD"}, 0, ""},
        {{kBin + "/vo2tav", "-rREPORT.LOG", "HUGE.MOD"}, 8, "vo2tav: insufficient memory\r\n"},
        {{kBin + "/doscmd", "SMALL.BAT"}, 0, ""},
        {{kBin + "/doscmd", "HUGE.BAT"}, 8, "doscmd: insufficient memory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv[0] + " " + c.argv.back());
        const Ending e = RunUnderAddressLimit(tree.Root(), c.argv, 128 * kMiB);
        EXPECT_EQ(e.signal, 0) << Describe(e);
        EXPECT_EQ(e.exitCode, c.exitCode) << Describe(e);
        EXPECT_EQ(e.err, c.err);
    }
    // The report of the failed run ends with it: the one before it would read as a success.
    EXPECT_EQ(testsupport::Slurp(tree / "REPORT.LOG"), "vo2tav: insufficient memory\r\n");
}

// LOAD of the million goals in the window with room for the sample model but not for them:
// the message, and the sample model, its file name and the screen as they were.
TEST(MemoryLimitInTheWindow, ALoadThatCannotBeHeldKeepsTheCurrentModel) {
    if (!testsupport::kAddressLimitsWork) GTEST_SKIP() << testsupport::kNoAddressLimits;
    const std::string load = "click left 39 30\ntype MILLION\nkey ENTER\n";
    const std::string quit = "click left 183 75\nkey y\n";
    testsupport::ProgramRig rig("wait 10\n" + load + "key x\nwait 10\n" + quit);
    rig.AddExample("CAR.TAV");
    WriteMillionGoals(rig.tree / "MILLION.TAV");
    const std::string outcome = InChild([&] {
        if (!testsupport::LimitAddressSpaceGrowth(96 * kMiB)) return std::string("no limit");
        rig.KeepFrames();
        const model::AhpHierarchy* before = nullptr;
        gfx::Page shown{}, after{};
        const std::size_t loadSteps = testsupport::ScreenRig::Parse(load + "key x\n").size();
        const std::size_t quitSteps = testsupport::ScreenRig::Parse(quit).size();
        const auto keep = rig.host.onPump;
        rig.host.onPump = [&] {
            keep();
            // Before LOAD is clicked, and once the message is gone, before EXIT.
            if (rig.host.StepsLeft() == loadSteps + quitSteps + 1 && !before) {
                before = rig.program.Hierarchy.CurrentModel.get();
                shown = rig.screen.pages[rig.screen.visualPage];
            }
            if (rig.host.StepsLeft() == quitSteps) after = rig.screen.pages[rig.screen.visualPage];
        };
        std::string text = "exit " + std::to_string(rig.Run({"CAR.TAV"}));
        text += "; message " + std::to_string(testsupport::FramesWithMessage(
                                   rig.frames, "Insufficient memory for 'MILLION.TAV'."));
        text += std::string("; same model ") +
                (before && rig.program.Hierarchy.CurrentModel.get() == before ? "yes" : "no");
        text += "; file " + rig.program.Hierarchy.CurrentFileName;
        text += "; alternatives " +
                std::to_string(rig.program.Hierarchy.CurrentModel->Alternatives().Count());
        text += std::string("; screen ") + (shown == after ? "as it was" : "changed");
        return text;
    });
    EXPECT_EQ(outcome,
              "exit 0; message 1; same model yes; file CAR.TAV; alternatives 4; screen as it was");
}

}  // namespace
}  // namespace failure
