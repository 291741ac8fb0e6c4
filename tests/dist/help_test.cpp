// Every program answers --help with its usage on standard output and exit code 0, and keeps
// its usage on standard error and its exit code for a wrong command line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_tree.h"

namespace {

using testsupport::RunResult;

RunResult RunProgram(const testsupport::TempTree& tree, const std::string& commandLine) {
    return testsupport::RunIn(tree.Root(), "'" VOLINK_BIN_DIR "/" + commandLine + " </dev/null");
}

struct HelpCase {
    const char* program;
    const char* usage;  // the first line of the usage that --help prints
};

class HelpOption : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpOption, PrintsTheProgramsOwnUsageAndExitsZero) {
    const HelpCase& c = GetParam();
    testsupport::TempTree tree;
    const RunResult r = RunProgram(tree, std::string(c.program) + "' --help");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find(c.usage), 0u) << r.out;
    EXPECT_EQ(r.err, "");
    // Nothing ran: no installer screen, no files left behind but the outputs.
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(testsupport::Entries(tree.Root()), (std::vector<std::string>{"err.txt", "out.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, HelpOption,
    ::testing::Values(HelpCase{"volink", "usage: volink "}, HelpCase{"gfxdemo", "usage: gfxdemo "},
                      HelpCase{"vo2tav", "vo2tav: convert VORAN 3+ models to tavin format\r\n"},
                      HelpCase{"doscmd", "usage: doscmd FILE.BAT\n"},
                      HelpCase{"volgroup", "usage: volgroup "},
                      HelpCase{"volnkins", "usage: volnkins\n"}),
    [](const auto& info) { return std::string(info.param.program); });

// --help prints the very usage a wrong command line gives, which stays where it was.
TEST(HelpOption, IsTheUsageThatAWrongCommandLineGivesOnStandardError) {
    struct Misuse {
        const char* program;
        const char* arguments;
        int status;
    };
    for (const Misuse& m :
         {Misuse{"vo2tav", "", 2}, Misuse{"doscmd", "", 1}, Misuse{"doscmd", " A.BAT B.BAT", 1}}) {
        testsupport::TempTree tree;
        const RunResult wrong = RunProgram(tree, std::string(m.program) + "'" + m.arguments);
        const RunResult help = RunProgram(tree, std::string(m.program) + "' --help");
        EXPECT_EQ(wrong.status, m.status) << m.program << m.arguments;
        EXPECT_EQ(wrong.out, "") << m.program << m.arguments;
        EXPECT_FALSE(wrong.err.empty()) << m.program << m.arguments;
        EXPECT_EQ(wrong.err, help.out) << m.program << m.arguments;
    }
}

}  // namespace
