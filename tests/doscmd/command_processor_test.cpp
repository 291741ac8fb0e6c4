// Running batches with a recording runner: which programs start, where, with which words,
// where their output goes, and what the batch's exit status is.

#include "doscmd/command_processor.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <sstream>

#include "doscmd/program_lookup.h"
#include "recording_runner.h"
#include "support/temp_tree.h"

namespace doscmd {
namespace {

namespace fs = std::filesystem;
using testing::Exited;
using testing::RecordingRunner;
using testsupport::Slurp;
using Status = dos::ProcessOutcome::Status;
using Words = std::vector<std::string>;

// The VOLINK directory is C:\VOLINK and the group directory D:\GROUPS\G1; on disk both
// are spelled in lower case, so every name of the batch resolves without regard to case.
class BatchRun : public ::testing::Test {
  protected:
    testsupport::TempTree tree;
    fs::path c = tree.Dir("c");
    fs::path d = tree.Dir("d");
    fs::path bin = tree.Dir("bin");
    fs::path volinkDir = tree.Dir("c/volink");
    fs::path groupDir = tree.Dir("d/groups/g1");
    RecordingRunner runner;
    std::ostringstream out, err;
    std::unique_ptr<dos::FileSystem> files;

    void Install(const std::string& name, fs::perms perms = fs::perms::owner_all) {
        fs::path p = tree.File("bin/" + name, "#!/bin/false\n");
        fs::permissions(p, perms);
    }
    dos::FileSystem& Files() {
        if (!files) {
            fs::current_path(volinkDir);
            files = std::make_unique<dos::FileSystem>(dos::DriveMap{{{'C', c}, {'D', d}}});
        }
        return *files;
    }
    int Run(const std::string& batch) {
        tree.File("c/volink/TAVCONV.BAT", batch);
        // Each run starts in the VOLINK directory, whatever the last one changed to.
        Files().ChangeDrive('C');
        Files().ChangeDirectory("\\VOLINK");
        CommandProcessor processor(Files(), runner, bin, out, err);
        return processor.RunBatch("tavconv.bat");
    }
    static bool Same(const std::optional<fs::path>& a, const fs::path& b) {
        return a && fs::equivalent(*a, b);
    }
};

TEST_F(BatchRun, WorkedExampleConvertsInTheGroupDirectoryAndRestartsInTheVolinkDirectory) {
    Install("vo2tav");
    Install("volink");
    tree.File("c/volink/tavgroup.tav", "old model\r\n");
    std::string seenAtRestart;
    runner.handler = [&](const dos::ProcessRequest& r) {
        if (r.program.filename() == "vo2tav") {
            RecordingRunner::WriteOutput(r, "new model\r\n");
            // The old model stays in place while the converter writes.
            EXPECT_EQ(Slurp(volinkDir / "tavgroup.tav"), "old model\r\n");
            return Exited(0);
        }
        seenAtRestart = Slurp(volinkDir / "tavgroup.tav");
        return Exited(7);
    };
    const int status = Run(
        "@echo off\r\nD:\r\ncd \\GROUPS\\G1\r\n"
        "C:\\VOLINK\\VO2TAV -E -rC:\\VOLINK\\TAVGROUP.LOG @G1.GRP > C:\\VOLINK\\TAVGROUP.TAV\r\n"
        "C:\r\ncd \\VOLINK\r\nVOLINK TAVGROUP.TAV 30 0 -E G1.GRP\r\n");

    ASSERT_EQ(runner.calls.size(), 2u) << err.str();
    const dos::ProcessRequest& convert = runner.calls[0];
    EXPECT_EQ(convert.program, bin / "vo2tav");
    EXPECT_EQ(convert.arguments, (Words{"-E", "-rC:\\VOLINK\\TAVGROUP.LOG", "@G1.GRP"}));
    EXPECT_TRUE(Same(convert.workingDirectory, groupDir));
    ASSERT_TRUE(convert.standardOutput);
    EXPECT_FALSE(convert.appendOutput);
    EXPECT_EQ(convert.standardOutput->parent_path(), volinkDir);
    EXPECT_EQ(convert.standardOutput->filename().string().front(), '.');  // hidden

    const dos::ProcessRequest& restart = runner.calls[1];
    EXPECT_EQ(restart.program, bin / "volink");
    EXPECT_EQ(restart.arguments, (Words{"TAVGROUP.TAV", "30", "0", "-E", "G1.GRP"}));
    EXPECT_TRUE(Same(restart.workingDirectory, volinkDir));
    EXPECT_FALSE(restart.standardOutput);

    EXPECT_EQ(seenAtRestart, "new model\r\n");
    EXPECT_EQ(tree.Entries("c/volink"), (Words{"TAVCONV.BAT", "tavgroup.tav"}));
    EXPECT_EQ(status, 7);  // the restarted program's code
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "");
}

TEST_F(BatchRun, ARefusedLineIsReportedWithItsPlaceAndTheBatchGoesOn) {
    Install("prog");
    const int status = Run("del *.*\r\nprog a b\r\n");
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].arguments, (Words{"a", "b"}));
    EXPECT_NE(err.str().find("tavconv.bat line 1: line refused"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("'del'"), std::string::npos) << err.str();
    EXPECT_EQ(status, 0);  // the last line ran a program that succeeded
}

TEST_F(BatchRun, TheExitStatusIsTheLastLineThatDidAnything) {
    Install("prog");
    Install("five");
    Install("killed");
    Install("broken");
    runner.handler = [](const dos::ProcessRequest& r) -> dos::ProcessOutcome {
        std::string name = r.program.filename().string();
        if (name == "five") return Exited(5);
        if (name == "killed") return {Status::kKilled, SIGKILL};
        if (name == "broken") return {Status::kNotStarted, ENOEXEC};
        return Exited(0);
    };
    struct Case {
        std::string batch;
        int status;
    };
    const Case cases[] = {
        {"", 0},
        {"@echo off\r\nrem nothing\r\n\r\ncd \\\r\n", 0},
        {"five\r\n", 5},
        {"five\r\necho done\r\ncd \\\r\n", 5},  // internal commands keep the code
        {"prog\r\nfive\r\n", 5},
        {"five\r\nprog\r\n", 0},
        {"five\r\nprog | more\r\n", 1},
        {"prog\r\nnothere\r\n", 1},
        {"nothere\r\nfive\r\n", 5},
        {"killed\r\n", 128 + SIGKILL},
        {"broken\r\n", 1},
        {"prog\r\ncd \\NOWHERE\r\n", 1},
        {"prog\r\nQ:\r\n", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.batch), c.status) << c.batch;
    }
}

TEST_F(BatchRun, AFailingProgramsOutputReplacesNoFileButMakesAMissingOne) {
    Install("prog");
    runner.handler = [](const dos::ProcessRequest& r) {
        RecordingRunner::WriteOutput(r, "partial");
        return Exited(3);
    };
    // A good file stays: the cycle's restart shows the last good merge.
    tree.File("c/volink/OUT.TXT", "old\r\n");
    EXPECT_EQ(Run("prog > out.txt\r\n"), 3);
    EXPECT_EQ(Slurp(volinkDir / "OUT.TXT"), "old\r\n");
    EXPECT_EQ(tree.Entries("c/volink"), (Words{"OUT.TXT", "TAVCONV.BAT"}));
    EXPECT_NE(err.str().find("line 1: the output of prog is not kept (exit code 3)"),
              std::string::npos)
        << err.str();
    // Nothing to replace: the file is made with what the program wrote.
    EXPECT_EQ(Run("prog > new.txt\r\n"), 3);
    EXPECT_EQ(Slurp(volinkDir / "new.txt"), "partial");
}

TEST_F(BatchRun, AProgramThatCannotStartLeavesTheTargetAlone) {
    Install("prog");
    tree.File("c/volink/OUT.TXT", "old\r\n");
    runner.handler = [](const dos::ProcessRequest&) -> dos::ProcessOutcome {
        return {Status::kNotStarted, ENOEXEC};
    };
    EXPECT_EQ(Run("prog > out.txt\r\nnothere > out.txt\r\n"), 1);
    EXPECT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(Slurp(volinkDir / "OUT.TXT"), "old\r\n");
    EXPECT_EQ(tree.Entries("c/volink"), (Words{"OUT.TXT", "TAVCONV.BAT"}));
    EXPECT_NE(err.str().find("line 1: cannot run prog"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("line 2: Bad command or file name - nothere"), std::string::npos)
        << err.str();
}

TEST_F(BatchRun, ARedirectionIntoAMissingDirectoryRefusesTheLine) {
    Install("prog");
    const int status = Run("prog first > C:\\NOWHERE\\OUT.TXT\r\nprog second\r\n");
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].arguments, (Words{"second"}));
    EXPECT_NE(err.str().find("line 1: line refused: cannot create the output file"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(status, 0);
}

TEST_F(BatchRun, AppendingAddsToTheFileOfAnyCase) {
    Install("prog");
    tree.File("d/log.txt", "one\r\n");
    runner.handler = [](const dos::ProcessRequest& r) {
        RecordingRunner::WriteOutput(r, "two\r\n");
        return Exited(0);
    };
    EXPECT_EQ(Run("prog >>D:\\LOG.TXT\r\nprog >> D:\\NEW.TXT\r\n"), 0);
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_TRUE(runner.calls[0].appendOutput);
    EXPECT_EQ(runner.calls[0].standardOutput, d / "log.txt");
    EXPECT_EQ(Slurp(d / "log.txt"), "one\r\ntwo\r\n");
    EXPECT_EQ(Slurp(d / "NEW.TXT"), "two\r\n");
}

TEST_F(BatchRun, EchoShowsTheLinesThatRunUnlessTurnedOffOrMarked) {
    Install("prog");
    Run("prog one\r\n@prog two\r\necho  off\r\nprog three\r\necho Hello there\r\n"
        "echo\r\necho on\r\ncd\r\n");
    EXPECT_EQ(out.str(), "prog one\necho  off\nHello there\nECHO is off\ncd\nC:\\volink\n");
    EXPECT_EQ(runner.calls.size(), 3u);
}

TEST_F(BatchRun, ABadDriveOrDirectoryIsReportedAndTheRestRunsWhereItWas) {
    Install("prog");
    Run("@echo off\r\nQ:\r\ncd \\NOWHERE\r\nprog\r\nD:\r\ncd groups\\G1\r\nprog\r\n");
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_TRUE(Same(runner.calls[0].workingDirectory, volinkDir));
    EXPECT_TRUE(Same(runner.calls[1].workingDirectory, groupDir));
    EXPECT_NE(err.str().find("line 2: Invalid drive specification"), std::string::npos);
    EXPECT_NE(err.str().find("line 3: Invalid directory"), std::string::npos);
    EXPECT_EQ(Files().CurrentDirectory(), "D:\\groups\\g1");
}

TEST_F(BatchRun, ABatchNamedAsAProgramTakesOverFromTheRest) {
    Install("prog");
    tree.File("d/groups/g1/Next.Bat", "prog in-next\r\n");
    const int status = Run("@echo off\r\nprog before\r\nD:\\GROUPS\\G1\\NEXT\r\nprog after\r\n");
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_EQ(runner.calls[0].arguments, (Words{"before"}));
    EXPECT_EQ(runner.calls[1].arguments, (Words{"in-next"}));
    EXPECT_EQ(status, 0);
}

TEST_F(BatchRun, BatchesThatOnlyHandOverToEachOtherAreStopped) {
    Install("prog");
    tree.File("c/volink/A.BAT", "rem nothing\r\nB\r\n");
    tree.File("c/volink/B.BAT", "A\r\n");
    EXPECT_EQ(Run("A\r\n"), 1);
    EXPECT_NE(err.str().find("without running a program"), std::string::npos) << err.str();
    // A loop that runs a program each time round is the batch's own business.
    int runs = 0;
    runner.handler = [&](const dos::ProcessRequest&) {
        if (++runs == 300) tree.File("c/volink/B.BAT", "");
        return Exited(0);
    };
    tree.File("c/volink/B.BAT", "prog\r\nA\r\n");
    EXPECT_EQ(Run("A\r\n"), 0);
    EXPECT_EQ(runs, 300);
}

TEST_F(BatchRun, AMissingBatchIsABadCommand) {
    CommandProcessor processor(Files(), runner, bin, out, err);
    EXPECT_EQ(processor.RunBatch("NOTHERE.BAT"), 1);
    EXPECT_NE(err.str().find("Bad command or file name - NOTHERE.BAT"), std::string::npos);
    tree.File("c/volink/shortnam.bat", "");
    EXPECT_EQ(processor.RunBatch("SHORTNAM"), 0);  // ".BAT" is added to a bare name
}

// Which file a program name runs.
TEST_F(BatchRun, ProgramNamesResolveOnDiskFirstThenFallBackToTheInstalledProgram) {
    Install("vo2tav");
    Install("my_prog-2");
    Install("plain", fs::perms::owner_read | fs::perms::owner_write);  // not executable
    tree.File("c/volink/Tool.Exe", "");
    tree.File("c/volink/run.bat", "");
    tree.File("c/volink/both", "");
    tree.File("c/volink/both.com", "");
    tree.Dir("c/volink/vo2tav.exe");  // a directory is no program
    using K = ProgramLookup::Kind;
    struct Case {
        std::string name;
        K kind;
        fs::path host;
    };
    const Case cases[] = {
        {"TOOL", K::kProgram, volinkDir / "Tool.Exe"},
        {"c:\\VOLINK\\tool.exe", K::kProgram, volinkDir / "Tool.Exe"},
        {"BOTH", K::kProgram, volinkDir / "both"},  // the name as written comes first
        {"Run", K::kBatch, volinkDir / "run.bat"},
        {"C:\\VOLINK\\VO2TAV", K::kInstalled, bin / "vo2tav"},
        {"vo2tav", K::kInstalled, bin / "vo2tav"},
        {"D:\\ELSEWHERE\\MY_PROG-2", K::kInstalled, bin / "my_prog-2"},
        {"VO2TAV.EXE", K::kNotFound, {}},  // a file name, not an installed program name
        {"plain", K::kNotFound, {}},
        {"sh", K::kNotFound, {}},  // no PATH search
        {"..", K::kNotFound, {}},
        {"T*", K::kNotFound, {}},
    };
    for (const Case& c : cases) {
        const ProgramLookup found = FindProgram(Files(), c.name, bin);
        EXPECT_EQ(found.kind, c.kind) << c.name;
        EXPECT_EQ(found.host, c.host) << c.name;
    }
    EXPECT_EQ(FindProgram(Files(), "vo2tav", {}).kind, K::kNotFound);  // no install directory
}

}  // namespace
}  // namespace doscmd
