/*
 * Runs a small helper program through HostProcessRunner and checks what comes back: the status,
 * the code, and the output in a file or a captured string. Each test fills a ProcessRequest,
 * mostly with Helper, and may change and reuse it for a second run. The helper's first argument
 * selects its behaviour, so the expected texts and codes here must agree with process_helper.cpp.
 */
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/process.h"
#include "support/temp_tree.h"

namespace dos {
namespace {

using testsupport::Slurp;
using testsupport::TempTree;
using Status = ProcessOutcome::Status;

// The remaining fields keep their defaults; a test sets the output file, the working directory or
// the capture string afterwards as it needs them.
ProcessRequest Helper(std::vector<std::string> arguments) {
    ProcessRequest request;
    request.program = DOS_PROCESS_HELPER;
    request.arguments = std::move(arguments);
    return request;
}

TEST(HostProcessRunner, PassesArgumentsAsTheyStandWithoutAShell) {
    TempTree t;
    HostProcessRunner runner;
    ProcessRequest request = Helper({"args", "-E", "G1.GRP", "two words", "*.MOD", "$(id)", "a;b",
                                     "'q'", "", ">x", "C:\\VOLINK\\VO2TAV"});
    request.standardOutput = t / "out.txt";
    ProcessOutcome outcome = runner.Run(request);
    EXPECT_EQ(outcome.status, Status::kExited);
    EXPECT_EQ(outcome.code, 0);
    // One line per argument shows that none was split, joined or dropped: the empty one is the
    // blank line after 'q'. A shell would have expanded *.MOD and $(id) and taken the quotes away.
    EXPECT_EQ(Slurp(t / "out.txt"),
              "-E\nG1.GRP\ntwo words\n*.MOD\n$(id)\na;b\n'q'\n\n>x\nC:\\VOLINK\\VO2TAV\n");
    EXPECT_FALSE(std::filesystem::exists(t / "x"));
}

TEST(HostProcessRunner, ReplacesOrAppendsTheOutputAndRunsInTheGivenDirectory) {
    TempTree t;
    // Longer than the "one" that replaces it, so a file overwritten without being emptied would
    // show the rest of this text.
    t.File("out.txt", "old text that is longer\n");
    t.Dir("work");
    HostProcessRunner runner;
    ProcessRequest request = Helper({"args", "one"});
    request.standardOutput = t / "out.txt";
    ASSERT_EQ(runner.Run(request).status, Status::kExited);
    EXPECT_EQ(Slurp(t / "out.txt"), "one\n");
    request.appendOutput = true;
    request.arguments = {"cwd"};
    request.workingDirectory = t / "work";
    ASSERT_EQ(runner.Run(request).status, Status::kExited);
    // getcwd in the helper gives a path without symbolic links, so the expected one must be
    // resolved too, in case the temporary directory is reached through a link.
    EXPECT_EQ(Slurp(t / "out.txt"),
              "one\n" + (std::filesystem::canonical(t / "work")).string() + "\n");
}

TEST(HostProcessRunner, ReportsHowTheProgramEnded) {
    TempTree t;
    HostProcessRunner runner;
    std::string captured;
    struct Case {
        ProcessRequest request;
        Status status;
        // Its meaning follows the status: the exit code for kExited, the signal number for
        // kKilled, and an errno value when the program or its output could not be set up.
        int code;
    } cases[] = {
        {Helper({"exit", "3"}), Status::kExited, 3},
        {Helper({"exit", "255"}), Status::kExited, 255},
        {Helper({"signal"}), Status::kKilled, SIGTERM},
        // Reaped while its output is read.
        {ProcessRequest{DOS_PROCESS_HELPER, {"signal"}, {}, false, {}, &captured}, Status::kKilled,
         SIGTERM},
        {ProcessRequest{DOS_PROCESS_HELPER, {"exit", "3"}, {}, false, {}, &captured},
         Status::kExited, 3},
        {ProcessRequest{t / "missing", {}, {}, false, {}, nullptr}, Status::kNotStarted, ENOENT},
        {ProcessRequest{t.File("plain.txt", "not a program"), {}, {}, false, {}, nullptr},
         Status::kNotStarted, EACCES},
        {ProcessRequest{
             DOS_PROCESS_HELPER, {"exit", "0"}, t / "no/such/dir/out", false, {}, nullptr},
         Status::kOutputNotCreated, ENOENT},
        {ProcessRequest{DOS_PROCESS_HELPER, {"exit", "0"}, {}, false, t / "no/such/dir", nullptr},
         Status::kNotStarted, ENOENT},
    };
    for (auto& c : cases) {
        ProcessOutcome outcome = runner.Run(c.request);
        EXPECT_EQ(outcome.status, c.status) << c.request.program;
        EXPECT_EQ(outcome.code, c.code) << c.request.program;
    }
}

TEST(HostProcessRunner, CapturesBothOutputsAndKeepsTheKeyboardAway) {
    HostProcessRunner runner;
    std::string output = "stale";
    ProcessRequest both = Helper({"both"});
    both.capturedOutput = &output;
    ProcessOutcome outcome = runner.Run(both);
    EXPECT_EQ(outcome.status, Status::kExited);
    EXPECT_EQ(outcome.code, 4);
    // The old content is replaced, not appended to. The order of the lines is certain only because
    // the helper flushes its standard output before it writes to standard error.
    EXPECT_EQ(output, "to out\nto err\n");

    ProcessRequest input = Helper({"stdin"});
    input.capturedOutput = &output;
    runner.Run(input);
    EXPECT_EQ(output, "read 0\n");  // /dev/null: at its end at once

    // A program that writes without end is still run to its end, its output cut.
    ProcessRequest flood = Helper({"flood", std::to_string(3 * kMaxCapturedOutput)});
    flood.capturedOutput = &output;
    // Run has to go on reading past the limit and throw the excess away. If it merely stopped
    // reading, the helper would block on a full pipe; if it closed the pipe, SIGPIPE would end the
    // helper and the status would be kKilled.
    outcome = runner.Run(flood);
    EXPECT_EQ(outcome.status, Status::kExited);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(output, std::string(kMaxCapturedOutput, 'x'));

    // Output still in the pipe when the program has ended is kept.
    flood.arguments = {"flood", std::to_string(kMaxCapturedOutput / 2)};
    EXPECT_EQ(runner.Run(flood).status, Status::kExited);
    EXPECT_EQ(output, std::string(kMaxCapturedOutput / 2, 'x'));
}

// The program ends at once; what it left running keeps the output open for 30 s.
TEST(HostProcessRunner, CapturingEndsWhenTheProgramDoesNotWhenItsBackgroundProgramDoes) {
    HostProcessRunner runner;
    std::string output;
    ProcessRequest request = Helper({"background"});
    request.capturedOutput = &output;
    // The forked child inherits the pipe's writing end, so waiting for end of file would take the
    // full 30 s; the end of the direct child has to be enough.
    const ProcessOutcome outcome = runner.Run(request);
    EXPECT_EQ(outcome.status, Status::kExited);
    EXPECT_EQ(outcome.code, 0);
    int left = 0;
    ASSERT_EQ(std::sscanf(output.c_str(), "background %d\n", &left), 1) << output;
    ASSERT_GT(left, 1) << output;  // a process id, never a group for kill()
    EXPECT_EQ(output, "background " + std::to_string(left) + "\n");
    // Still running: Run did not wait for it.
    EXPECT_EQ(kill(left, 0), 0);
    // It is a grandchild, which this process cannot wait for, so it is only killed to keep it from
    // outliving the test.
    kill(left, SIGKILL);
}

}  // namespace
}  // namespace dos
