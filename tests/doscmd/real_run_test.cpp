// The real programs: doscmd running a batch of the worked example's shape with the real
// converter on the example group, doscmd ended by a signal, and volgroup passing on
// volink's exit code.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/dos/process.h"
#include "support/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Slurp;

// Runs the built programs as real processes in a temporary tree and checks exit codes, output
// files and what is left on disk. Most tests go through Run, which sends standard output to a
// file; the signal test forks by itself because it needs the process id and a process group of its
// own. Drive letters reach the programs through environment variables set in the test process.
class BatchRealRun : public ::testing::Test {
  protected:
    testsupport::TempTree tree;
    fs::path volinkDir = tree.Dir("volink");
    fs::path groupDir = tree.Dir("groups/cars");
    dos::HostProcessRunner runner;

    dos::ProcessOutcome Run(const fs::path& program, std::vector<std::string> args,
                            const fs::path& dir, const fs::path& output) {
        dos::ProcessRequest request;
        request.program = program;
        request.arguments = std::move(args);
        request.workingDirectory = dir;
        request.standardOutput = output;
        return runner.Run(request);
    }
};

TEST_F(BatchRealRun, TheExampleGroupIsConvertedIntoTheVolinkDirectoryAndVolinkRestarts) {
    for (const char* name : {"ANNA.MOD", "BEN.MOD", "CLARA.MOD", "CARS.GRP"})
        fs::copy_file(fs::path(VOLINK_EXAMPLES) / "group" / name, groupDir / name);
    // The programs read the drive mapping from the environment they inherit.
    setenv("VOLINK_DRIVE_V", volinkDir.c_str(), 1);
    // With this mapping G:\CARS is groups/cars in the tree, the directory that received the
    // example members.
    setenv("VOLINK_DRIVE_G", (tree.Root() / "groups").c_str(), 1);
    tree.File("volink/TAVGROUP.INI", "V:\r\nG:\\CARS\r\n");
    tree.File("volink/S.SCR", "key ESC\n");
    // Old content that must be gone afterwards, so a merge that never happened cannot pass.
    tree.File("volink/TAVGROUP.TAV", "stale\r\n");
    tree.File("volink/TAVCONV.BAT",
              "@echo off\r\nG:\r\ncd \\CARS\r\n"
              "V:\\VO2TAV -rV:\\TAVGROUP.LOG @CARS.GRP > V:\\TAVGROUP.TAV\r\n"
              "V:\r\ncd \\\r\nVOLINK --headless --script S.SCR TAVGROUP.TAV 30 0 CARS.GRP\r\n");

    const dos::ProcessOutcome ran = Run(fs::path(VOLINK_BIN_DIR) / "doscmd", {"TAVCONV.BAT"},
                                        volinkDir, tree.Root() / "doscmd.out");
    // The status comes first because code is an exit code only for a program that exited.
    EXPECT_EQ(ran.status, dos::ProcessOutcome::Status::kExited);
    EXPECT_EQ(ran.code, 0) << Slurp(tree.Root() / "doscmd.out");
    EXPECT_EQ(Slurp(tree.Root() / "doscmd.out"), "");

    // The same conversion run by hand in the group directory.
    Run(fs::path(VOLINK_BIN_DIR) / "vo2tav", {"@CARS.GRP"}, groupDir, tree.Root() / "direct.tav");
    const std::string merged = Slurp(volinkDir / "TAVGROUP.TAV");
    // rfind from position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(merged.rfind("HIERARCHY", 0), 0u) << merged;
    EXPECT_EQ(merged, Slurp(tree.Root() / "direct.tav"));
    EXPECT_EQ(Slurp(volinkDir / "TAVGROUP.LOG"),
              "file ANNA.MOD\r\nfile BEN.MOD\r\nfile CLARA.MOD\r\n");
    for (const auto& e : fs::directory_iterator(volinkDir))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();  // no temporary left
}

TEST_F(BatchRealRun, DoscmdCopiesForTheInstaller) {
    // Here V is the tree's root, so V:\SRC is src; the last argument 1 overwrites a value set
    // earlier.
    setenv("VOLINK_DRIVE_V", tree.Root().c_str(), 1);
    tree.File("src/README.TXT", "read me\r\n");
    tree.Dir("inst");
    const fs::path doscmd = fs::path(VOLINK_BIN_DIR) / "doscmd";
    const fs::path out = tree.Root() / "copy.out";
    // The switch, the command and the file name each vary in case, yet the copy must arrive as
    // README.TXT.
    dos::ProcessOutcome ran =
        Run(doscmd, {"/c", "COPY", "V:\\SRC\\readme.txt", "V:\\INST"}, tree.Root(), out);
    EXPECT_EQ(ran.code, 0);
    EXPECT_EQ(Slurp(out), "        1 file(s) copied\n");
    EXPECT_EQ(Slurp(tree.Root() / "inst" / "README.TXT"), "read me\r\n");
    ran = Run(doscmd, {"/C", "copy", "V:\\SRC\\NONE.TXT", "V:\\INST"}, tree.Root(), out);
    EXPECT_EQ(ran.code, 1);
    ran = Run(doscmd, {}, tree.Root(), out);  // neither a batch nor /C: the usage
    EXPECT_EQ(ran.code, 1);
}

// The hidden temporary file of a "> FILE" whose program is still writing, if any.
std::optional<fs::path> HiddenFileWithOutput(const fs::path& dir) {
    // With an error code, a directory that cannot be opened yields an empty loop and so no file,
    // not an exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().front() == '.' && e.file_size(ec) > 0) return e.path();
    return std::nullopt;
}

TEST_F(BatchRealRun, ASignalThatEndsDoscmdTakesThePendingTemporaryFileWithIt) {
    // The script writes at once and then sleeps, which leaves a window in which the redirected
    // output is pending but not empty.
    const fs::path slow = tree.File("volink/slow", "#!/bin/sh\necho x\nsleep 5\n");
    fs::permissions(slow, fs::perms::owner_all);
    tree.File("volink/TAVCONV.BAT", "@echo off\r\nSLOW > OUT.TXT\r\n");
    const std::string doscmd = (fs::path(VOLINK_BIN_DIR) / "doscmd").string();
    const std::string log = (tree.Root() / "doscmd.log").string();
    struct Case {
        int signal;
        bool group;  // to the whole process group, as Ctrl+C at a terminal
    };
    for (const Case c : {Case{SIGTERM, false}, Case{SIGHUP, false}, Case{SIGINT, true}}) {
        // Each round starts from the old content, which must survive the interrupted redirection.
        tree.File("volink/OUT.TXT", "old\r\n");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A group of its own keeps the signal sent to the whole group away from the test
            // program.
            setpgid(0, 0);
            // An ignored signal stays ignored across exec, so a test started with SIGHUP ignored
            // would otherwise pass that on to doscmd.
            for (int s : {SIGINT, SIGTERM, SIGHUP})
                signal(s, SIG_DFL);
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            // _exit skips the exit handlers and buffered output that the child inherited from the
            // test process.
            if (fd < 0 || chdir(volinkDir.c_str()) != 0) _exit(127);
            dup2(fd, 1);
            dup2(fd, 2);
            execl(doscmd.c_str(), doscmd.c_str(), "TAVCONV.BAT", static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(pid, pid);  // whichever of the two gets there first
        std::optional<fs::path> temp;
        // Polls for at most 500 times 10 ms, about 5 seconds, and stops as soon as the temporary
        // file holds output.
        for (int i = 0; i < 500 && !temp; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            temp = HiddenFileWithOutput(volinkDir);
        }
        // A negative id addresses the whole process group, a positive one doscmd alone.
        kill(c.group ? -pid : pid, c.signal);
        int status = 0;
        waitpid(pid, &status, 0);
        kill(-pid, SIGKILL);  // the script, when only doscmd got the signal
        // Checked only after the kill and the wait, so that a failed assertion leaves no child
        // behind.
        ASSERT_TRUE(temp) << "no output appeared; " << Slurp(log);
        // doscmd must die of the signal itself: exiting with a code such as 143 for SIGTERM would
        // not count.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
            << c.signal << ": " << status << "; " << Slurp(log);
        EXPECT_FALSE(fs::exists(*temp)) << c.signal;
        EXPECT_EQ(tree.Entries("volink"),
                  (std::vector<std::string>{"OUT.TXT", "TAVCONV.BAT", "slow"}))
            << c.signal;
        EXPECT_EQ(Slurp(volinkDir / "OUT.TXT"), "old\r\n") << c.signal;
    }
}

TEST_F(BatchRealRun, VolgroupPassesOnTheCodeOfAVolinkThatFails) {
    // The unknown option is meant for volink, whose code 2 differs from the 1 that RunGroupCycle
    // returns when volink cannot be started.
    const dos::ProcessOutcome ran = Run(fs::path(VOLINK_BIN_DIR) / "volgroup", {"--no-such-option"},
                                        volinkDir, tree.Root() / "volgroup.out");
    EXPECT_EQ(ran.status, dos::ProcessOutcome::Status::kExited);
    EXPECT_EQ(ran.code, 2);  // volink's usage error
}

}  // namespace
