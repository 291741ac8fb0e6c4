// A soak whose program throws something unexpected ends as a failure with its replay,
// and leaves no temporary directory behind.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "../support/temp_tree.h"
#include "soak/soak_run.h"

namespace {

namespace fs = std::filesystem;

TEST(SoakRun, AnUnexpectedExceptionIsAFailureWithAReplay) {
    testsupport::TempTree tree;
    soak::Options options;
    options.examples = VOLINK_EXAMPLES;
    options.failureDir = tree.Root() / "failure";
    // The limit lies well beyond event 500, where the hook below starts to throw, so the fault
    // cuts the run short instead of meeting its normal end.
    options.events = 3000;
    options.checkEvery = 100;
    // Holds the event number the hook was given when it threw. The test is >= 500, so a call with
    // 503 after one with 498 throws at 503, and the report must name 503.
    std::uint64_t thrownAt = 0;
    options.atMainLoop = [&](std::uint64_t event) {
        if (event >= 500) {
            thrownAt = event;
            throw std::runtime_error("planted fault");
        }
    };
    std::ostringstream out;
    EXPECT_EQ(soak::RunSoak(options, out), 1);
    const std::string report = out.str();
    // The seed is not set above, so 1 here and in the README's command line is the default of
    // Options.
    EXPECT_NE(report.find("FAILURE seed 1 event " + std::to_string(thrownAt)), std::string::npos)
        << report;
    EXPECT_NE(report.find("unexpected exception: planted fault"), std::string::npos) << report;
    EXPECT_NE(report.find("replay written to"), std::string::npos) << report;
    EXPECT_TRUE(fs::exists(options.failureDir / "events.script"));
    EXPECT_TRUE(fs::exists(options.failureDir / "START.TAV"));
    std::ifstream readme(options.failureDir / "README.txt");
    const std::string text((std::istreambuf_iterator<char>(readme)), {});
    EXPECT_NE(text.find("--seed 1 --events 3000 --check-every 100"), std::string::npos) << text;
    // RunSoak was called in this same process, so getpid() gives its id too.
    EXPECT_FALSE(
        fs::exists(fs::temp_directory_path() / ("volink-soak-" + std::to_string(::getpid()))));
}

}  // namespace
