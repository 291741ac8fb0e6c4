// A request to end the run (SIGINT, SIGTERM, SIGHUP) ends it as EXIT answered 'y' does,
// without asking, wherever the program is; in group-link mode it empties the batch, so the
// group cycle stops instead of starting volink again.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "message_oracle.h"
#include "program_rig.h"

namespace {

using testsupport::FramesWithMessage;
using testsupport::ProgramRig;
using testsupport::Slurp;

constexpr const char* kQuitQuestion = "Do you really want to quit?";
constexpr const char* kQuitHint = "Answer 'y' if you really want to quit.";
constexpr const char* kOldBatch = "old batch\r\n";

struct Case {
    const char* name;
    const char* what;
    std::string script;  // run before the request comes
    std::vector<std::string> args;
    int questionsBefore;  // quit questions the script itself brought up
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class EndRequest : public ::testing::TestWithParam<Case> {};

TEST_P(EndRequest, EndsTheRunAtOnceWithAnEmptyBatch) {
    const Case& c = GetParam();
    ProgramRig rig(c.script);
    rig.AddExample("CAR.TAV");
    testsupport::WriteText(rig.tree.Root() / "TAVCONV.BAT", kOldBatch);
    std::vector<gfx::Page> frames;
    std::uint64_t generation = 0;
    int queriesAfter = 0;
    rig.host.onPump = [&] {
        if (frames.empty() || rig.screen.generation != generation) {
            frames.push_back(rig.screen.pages[rig.screen.visualPage]);
            generation = rig.screen.generation;
        }
        if (rig.host.StepsLeft() == 0 && !rig.host.EndRequested()) rig.host.RequestEnd();
        if (rig.host.EndRequested()) ++queriesAfter;
    };
    EXPECT_EQ(rig.Run(c.args), 0) << c.what;
    EXPECT_LT(queriesAfter, 50) << c.what << ": the program kept asking for input";
    EXPECT_EQ(FramesWithMessage(frames, kQuitQuestion, kQuitHint), c.questionsBefore) << c.what;
    EXPECT_EQ(Slurp(rig.tree.Root() / "TAVCONV.BAT"), "") << c.what;
    EXPECT_EQ(rig.program.Hierarchy.CurrentFileName, c.args.empty() ? "" : "CAR.TAV") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Volink, EndRequest,
    ::testing::Values(
        Case{"Idle", "idle on the hierarchy page", "wait 1\n", {"CAR.TAV"}, 0},
        Case{"WhileExitAsks", "while EXIT asks", "click left 183 75\n", {"CAR.TAV"}, 1},
        Case{"InADialog", "with a file name half typed", "click left 39 30\ntype CAR\n", {}, 0},
        Case{"GroupLinkMode",
             "in group-link mode",
             "wait 1\n",
             {"CAR.TAV", "30", "0", "-E", "G1.GRP"},
             0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(EndRequest, IsNotWhatAClosedWindowIs) {
    // The control: closed in group-link mode, the window is Update, and the cycle goes on.
    ProgramRig rig("wait 1\nclose\n");
    rig.AddExample("CAR.TAV");
    testsupport::WriteText(rig.tree.Root() / "TAVCONV.BAT", kOldBatch);
    EXPECT_EQ(rig.Run({"CAR.TAV", "30", "0", "-E", "G1.GRP"}), 0);
    const std::string batch = Slurp(rig.tree.Root() / "TAVCONV.BAT");
    EXPECT_NE(batch.find("VOLINK TAVGROUP.TAV 30 0 -E G1.GRP"), std::string::npos) << batch;
}

}  // namespace
