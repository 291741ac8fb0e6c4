// Running batches with a recording runner: which programs start, where, with which words,
// where their output goes, and what the batch's exit status is.

#include "doscmd/command_processor.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <cstring>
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
    // Declared first because the path members below are initialised by calls on it, and members
    // are initialised in the order of their declaration.
    testsupport::TempTree tree;
    fs::path c = tree.Dir("c");
    fs::path d = tree.Dir("d");
    fs::path bin = tree.Dir("bin");
    fs::path volinkDir = tree.Dir("c/volink");
    fs::path groupDir = tree.Dir("d/groups/g1");
    RecordingRunner runner;
    // Both streams and the runner's call list keep growing across the runs of one test, so a test
    // that loops has to clear whatever it compares exactly.
    std::ostringstream out, err;
    std::unique_ptr<dos::FileSystem> files;

    // An installed program beside doscmd.
    void Install(const std::string& name, fs::perms perms = fs::perms::owner_all) {
        // The mode is set after the file is made and defaults to owner_all, so a test can pass
        // narrower bits to plant a file that is not executable. The bin directory is the one Run
        // hands to the processor as its install directory.
        fs::path p = tree.File("bin/" + name, "#!/bin/false\n");
        fs::permissions(p, perms);
    }
    // A program in the VOLINK directory, found there by its bare name.
    void Tool(const std::string& name) { tree.File("c/volink/" + name, "#!/bin/false\n"); }
    // Made on first use and then kept: the DOS current drive and directory last as long as the
    // test, so a test can ask where a batch ended up after Run has returned.
    dos::FileSystem& Files() {
        if (!files) {
            // The host's current directory belongs to the whole process and is set before the
            // FileSystem is made. AMissingBatchIsABadCommand relies on this start, since it finds
            // a batch in the VOLINK directory without changing drive or directory first.
            fs::current_path(volinkDir);
            files = std::make_unique<dos::FileSystem>(dos::DriveMap{{{'C', c}, {'D', d}}});
        }
        return *files;
    }
    // Writes the batch over the last one and runs it under a lower-case name, so the batch itself
    // must also be found without regard to case. The processor is new each time, which starts echo
    // and exit status afresh, while the file system, runner and streams are shared.
    int Run(const std::string& batch) {
        tree.File("c/volink/TAVCONV.BAT", batch);
        // Each run starts in the VOLINK directory, whatever the last one changed to.
        Files().ChangeDrive('C');
        // The path names no drive, so it acts on the current one; the change to C: has to come
        // first.
        Files().ChangeDirectory("\\VOLINK");
        CommandProcessor processor(Files(), runner, bin, out, err);
        return processor.RunBatch("tavconv.bat");
    }
    // An absent directory counts as different. Otherwise the directories themselves are compared
    // and not their spelling, so two paths to the same place match.
    static bool Same(const std::optional<fs::path>& a, const fs::path& b) {
        return a && fs::equivalent(*a, b);
    }
};

// The runner plays both programs. The converter must run in the group directory with its output
// caught in a temporary file; that file must have become the model by the time the second program
// starts.
TEST_F(BatchRun, WorkedExampleConvertsInTheGroupDirectoryAndRestartsInTheVolinkDirectory) {
    Install("vo2tav");
    Install("volink");
    tree.File("c/volink/tavgroup.tav", "old model\r\n");
    std::string seenAtRestart;
    // Told apart by the host file name: the first call writes the new model, any other reads what
    // the target holds at that moment. The codes 0 and 7 differ so that the batch's status shows
    // which program it came from.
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

    // An assertion and not an expectation, because the lines below index both calls.
    ASSERT_EQ(runner.calls.size(), 2u) << err.str();
    const dos::ProcessRequest& convert = runner.calls[0];
    EXPECT_EQ(convert.program, bin / "vo2tav");
    EXPECT_EQ(convert.arguments, (Words{"-E", "-rC:\\VOLINK\\TAVGROUP.LOG", "@G1.GRP"}));
    EXPECT_TRUE(Same(convert.workingDirectory, groupDir));
    ASSERT_TRUE(convert.standardOutput);
    EXPECT_FALSE(convert.appendOutput);
    // The temporary file lies in the target's own directory, so it can take the target's place by
    // a rename within one file system.
    EXPECT_EQ(convert.standardOutput->parent_path(), volinkDir);
    EXPECT_EQ(convert.standardOutput->filename().string().front(), '.');  // hidden

    const dos::ProcessRequest& restart = runner.calls[1];
    EXPECT_EQ(restart.program, bin / "volink");
    EXPECT_EQ(restart.arguments, (Words{"TAVGROUP.TAV", "30", "0", "-E", "G1.GRP"}));
    EXPECT_TRUE(Same(restart.workingDirectory, volinkDir));
    EXPECT_FALSE(restart.standardOutput);

    EXPECT_EQ(seenAtRestart, "new model\r\n");
    // The target keeps its lower-case name although the batch wrote TAVGROUP.TAV: no second file
    // of another case appears, and the temporary one is gone.
    EXPECT_EQ(tree.Entries("c/volink"), (Words{"TAVCONV.BAT", "tavgroup.tav"}));
    EXPECT_EQ(status, 7);  // the restarted program's code
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "");
}

TEST_F(BatchRun, ARefusedLineIsReportedWithItsPlaceAndTheBatchGoesOn) {
    Tool("prog");
    // The first line is refused without reaching the runner, so the single recorded call is the
    // second line's.
    const int status = Run("del *.*\r\nprog a b\r\n");
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].arguments, (Words{"a", "b"}));
    EXPECT_NE(err.str().find("tavconv.bat line 1: line refused"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("'del'"), std::string::npos) << err.str();
    EXPECT_EQ(status, 0);  // the last line ran a program that succeeded
}

// A program's code, a refusal, an unknown command and a failed change of drive or directory each
// set the status, and a later one replaces an earlier one. Internal commands that succeed leave it
// alone.
TEST_F(BatchRun, TheExitStatusIsTheLastLineThatDidAnything) {
    Tool("prog");
    Tool("five");
    Tool("killed");
    Tool("broken");
    // The return type is spelled out because a braced list such as {Status::kKilled, SIGKILL}
    // gives the compiler nothing to deduce it from.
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
    // In "five, prog | more" the refused pipe turns 5 into 1, while in "nothere, five" the 1 of
    // the unknown name gives way to 5. A program killed by SIGKILL, signal 9, counts as 128 + 9 =
    // 137.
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

// Each case runs the same program twice, once into a file that exists and once into one that does
// not. For exit code 3 with "partial" written, OUT.TXT still holds "old" and NEW.TXT exists but is
// empty: the partial text is kept in neither.
TEST_F(BatchRun, AFailingProgramsOutputReplacesNoFileButMakesAMissingOne) {
    Tool("prog");
    struct Case {
        dos::ProcessOutcome outcome;
        std::string written;   // what the program writes
        std::string replaced;  // OUT.TXT afterwards, which held "old"
        std::string made;      // NEW.TXT afterwards, which did not exist
        std::string why;       // the note when OUT.TXT stays; empty: no note
    };
    const Case cases[] = {
        {Exited(0), "new", "new", "new", ""},
        // A converter whose names matched no file: the last good merge stays.
        {Exited(0), "", "old", "", "it wrote nothing"},
        {Exited(3), "partial", "old", "", "exit code 3"},
        {{Status::kKilled, SIGTERM},
         "partial",
         "old",
         "",
         "ended by signal " + std::to_string(SIGTERM)},
    };
    for (const Case& c : cases) {
        // Captures the loop's case by reference, which holds because the handler is set again in
        // each round before Run uses it.
        runner.handler = [&](const dos::ProcessRequest& r) {
            RecordingRunner::WriteOutput(r, c.written);
            return c.outcome;
        };
        // Both files go back to their starting state, since the case before may have replaced the
        // one and has made the other.
        tree.File("c/volink/OUT.TXT", "old");
        fs::remove(volinkDir / "NEW.TXT");
        err.str("");
        Run("prog > out.txt\r\nprog > NEW.TXT\r\n");
        EXPECT_EQ(Slurp(volinkDir / "OUT.TXT"), c.replaced) << c.why;
        ASSERT_TRUE(fs::exists(volinkDir / "NEW.TXT")) << c.why;
        EXPECT_EQ(Slurp(volinkDir / "NEW.TXT"), c.made) << c.why;
        // The full listing shows that a discarded output leaves no temporary file behind and that
        // out.txt did not become a second file beside OUT.TXT.
        EXPECT_EQ(tree.Entries("c/volink"), (Words{"NEW.TXT", "OUT.TXT", "TAVCONV.BAT", "prog"}))
            << c.why;
        if (c.why.empty()) {
            EXPECT_EQ(err.str(), "");
        } else {
            // The note gives the target as the batch spelled it, out.txt, and not as it is on
            // disk.
            EXPECT_NE(err.str().find("line 1: the output of prog is not kept (" + c.why +
                                     "); out.txt stays as it was"),
                      std::string::npos)
                << err.str();
        }
    }
}

// The link lies in the VOLINK directory and points to a file on the other drive. The output must
// take the place of the link, leaving the file it pointed to as it was, and a plain file that is
// replaced must keep its mode.
TEST_F(BatchRun, ReplacingReplacesALinkItselfAndKeepsTheBitsOfAFile) {
    Tool("prog");
    runner.handler = [](const dos::ProcessRequest& r) {
        RecordingRunner::WriteOutput(r, "new");
        return Exited(0);
    };
    const fs::path real = tree.File("d/real.txt", "old");
    fs::create_symlink(real, volinkDir / "LINK.TXT");
    const fs::path mode = tree.File("c/volink/MODE.TXT", "old");
    // Bits no umask makes of a new file's 0666.
    const fs::perms bits = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read;
    // Mode 0604. The output is first written to a new file, so these bits survive only if they are
    // carried over to it.
    fs::permissions(mode, bits);
    EXPECT_EQ(Run("prog > link.txt\r\nprog > mode.txt\r\n"), 0) << err.str();
    EXPECT_FALSE(fs::is_symlink(volinkDir / "LINK.TXT"));
    EXPECT_EQ(Slurp(volinkDir / "LINK.TXT"), "new");
    EXPECT_EQ(Slurp(real), "old");
    EXPECT_EQ(tree.Entries("d"), (Words{"groups", "real.txt"}));  // nothing made there
    EXPECT_EQ(Slurp(mode), "new");
    EXPECT_EQ(fs::status(mode).permissions() & fs::perms::mask, bits);
}

// The two lines fail at different stages: the first is found but the runner reports that it did
// not start, the second is not found at all. Only the first therefore counts as a call, and
// neither touches the target.
TEST_F(BatchRun, AProgramThatCannotStartLeavesTheTargetAlone) {
    Tool("prog");
    tree.File("c/volink/OUT.TXT", "old\r\n");
    runner.handler = [](const dos::ProcessRequest&) -> dos::ProcessOutcome {
        return {Status::kNotStarted, ENOEXEC};
    };
    EXPECT_EQ(Run("prog > out.txt\r\nnothere > out.txt\r\n"), 1);
    EXPECT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(Slurp(volinkDir / "OUT.TXT"), "old\r\n");
    EXPECT_EQ(tree.Entries("c/volink"), (Words{"OUT.TXT", "TAVCONV.BAT", "prog"}));
    EXPECT_NE(err.str().find("line 1: cannot run prog"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("line 2: Bad command or file name - nothere"), std::string::npos)
        << err.str();
}

TEST_F(BatchRun, ARedirectionIntoAMissingDirectoryRefusesTheLine) {
    Tool("prog");
    // Both bad targets, one in a missing directory and one with a wildcard, are turned down before
    // the program starts. The words "first", "wild" and "second" show which line reached the
    // runner; the last one succeeds, which brings the status back to 0.
    const int status =
        Run("prog first > C:\\NOWHERE\\OUT.TXT\r\nprog wild > *.TAV\r\nprog second\r\n");
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].arguments, (Words{"second"}));
    EXPECT_NE(err.str().find("line 1: line refused: cannot create the output file"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("line 2: line refused: cannot create the output file *.TAV"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(tree.Entries("c/volink"), (Words{"TAVCONV.BAT", "prog"}));
    EXPECT_EQ(status, 0);
}

// Covers refusals before the start (no calls) and failures after the runner was asked (one call).
// Each ends with status 1, even where the program itself exited with 0 but its output could not be
// put in place.
TEST_F(BatchRun, ALineWhoseOutputCannotGoWhereItSaysFailsWithItsReason) {
    Tool("prog");
    tree.File("c/volink/NEXT.BAT", "prog\r\n");
    tree.Dir("c/volink/sub");
    struct Case {
        std::string line;
        RecordingRunner::Handler handler;
        std::size_t calls;
        std::string note;
    };
    // The refused lines need no handler, as the runner is not reached. For the append case the
    // handler returns EMLINK, and the expected note is built from strerror of the same code, so
    // the text must come from the outcome.
    const Case cases[] = {
        {"next > out.txt", {}, 0, "line refused: the output of a batch file cannot be redirected"},
        {"prog > sub", {}, 0, "line refused: cannot create the output file sub"},
        {"prog >> log.txt",
         [](const dos::ProcessRequest&) -> dos::ProcessOutcome {
             return {Status::kOutputNotCreated, EMLINK};
         },
         1, "cannot create the output file log.txt: " + std::string(std::strerror(EMLINK))},
        // The temporary output gone before it could take the target's place.
        {"prog > out.txt",
         [](const dos::ProcessRequest& r) {
             RecordingRunner::WriteOutput(r, "new");
             fs::remove(*r.standardOutput);
             return Exited(0);
         },
         1, "cannot replace out.txt"},
    };
    for (const Case& c : cases) {
        // Calls and messages are compared as totals for one line, so what the last case left must
        // go first.
        runner.calls.clear();
        runner.handler = c.handler;
        err.str("");
        EXPECT_EQ(Run(c.line + "\r\n"), 1) << c.line;
        EXPECT_EQ(runner.calls.size(), c.calls) << c.line;
        EXPECT_EQ(err.str(), "doscmd: tavconv.bat line 1: " + c.note + "\n") << c.line;
        EXPECT_EQ(tree.Entries("c/volink"), (Words{"NEXT.BAT", "TAVCONV.BAT", "prog", "sub"}))
            << c.line;
    }
}

// Unlike a replacing redirection, an append hands the runner the target itself and no temporary
// file. An existing file is found whatever its case, and a new one takes the spelling of the
// batch. The first line also has no blank after the >> sign.
TEST_F(BatchRun, AppendingAddsToTheFileOfAnyCase) {
    Tool("prog");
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
    Tool("prog");
    // "echo  off" still shows, with both its blanks, because echo is on until it has run; "echo
    // on" does not show for the opposite reason. The bare "echo" reports the state, "cd" prints
    // the directory as spelled on disk, and "echo." prints an empty line.
    Run("prog one\r\n@prog two\r\necho  off\r\nprog three\r\necho Hello there\r\n"
        "echo\r\necho on\r\ncd\r\necho.\r\nbad \x1b[2J\x7f\x01\r\n");
    // A refused line's control bytes are echoed in caret notation, never raw.
    EXPECT_EQ(out.str(),
              "prog one\necho  off\nHello there\nECHO is off\ncd\nC:\\volink\necho.\n\n"
              "bad ^[[2J^?^A\n");
    // The three prog lines run whether they are shown or not; the line with the control bytes
    // starts nothing.
    EXPECT_EQ(runner.calls.size(), 3u);
}

TEST_F(BatchRun, ABadDriveOrDirectoryIsReportedAndTheRestRunsWhereItWas) {
    Tool("prog");
    // A second prog in the group directory, so that the bare name is also found after the batch
    // has moved there.
    tree.File("d/groups/g1/prog");
    // The failed drive and directory changes leave the first prog in the VOLINK directory. D: then
    // starts at its root, from which the relative "groups\G1" is reached.
    Run("@echo off\r\nQ:\r\ncd \\NOWHERE\r\nprog\r\nD:\r\ncd groups\\G1\r\nprog\r\n");
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_TRUE(Same(runner.calls[0].workingDirectory, volinkDir));
    EXPECT_TRUE(Same(runner.calls[1].workingDirectory, groupDir));
    EXPECT_NE(err.str().find("line 2: Invalid drive Q: (no VOLINK_DRIVE_Q mapping)"),
              std::string::npos);
    EXPECT_NE(err.str().find("line 3: Invalid directory"), std::string::npos);
    EXPECT_EQ(Files().CurrentDirectory(), "D:\\groups\\g1");
}

// Control does not come back after the second batch, so "prog after" is not run. NEXT is found as
// Next.Bat, and its own prog line still resolves in C:\VOLINK, because starting a batch by its
// path does not change the current directory.
TEST_F(BatchRun, ABatchNamedAsAProgramTakesOverFromTheRest) {
    Tool("prog");
    tree.File("d/groups/g1/Next.Bat", "prog in-next\r\n");
    const int status = Run("@echo off\r\nprog before\r\nD:\\GROUPS\\G1\\NEXT\r\nprog after\r\n");
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_EQ(runner.calls[0].arguments, (Words{"before"}));
    EXPECT_EQ(runner.calls[1].arguments, (Words{"in-next"}));
    EXPECT_EQ(status, 0);
}

TEST_F(BatchRun, BatchesThatOnlyHandOverToEachOtherAreStopped) {
    Tool("prog");
    tree.File("c/volink/A.BAT", "rem nothing\r\nB\r\n");
    tree.File("c/volink/B.BAT", "A\r\n");
    // TAVCONV.BAT hands over to A.BAT, which hands over to B.BAT, which hands back to A.BAT. No
    // program is started on the way, so only the processor's own guard can end it.
    EXPECT_EQ(Run("A\r\n"), 1);
    EXPECT_NE(err.str().find("without running a program"), std::string::npos) << err.str();
    // A program that cannot start ran nothing either. Should the guard miss it, the
    // 1000th attempt empties the batch so that the test ends.
    tree.File("c/volink/notexec", "no execute bit");
    tree.File("c/volink/B.BAT", "notexec\r\nB\r\n");
    int attempts = 0;
    runner.handler = [&](const dos::ProcessRequest&) -> dos::ProcessOutcome {
        if (++attempts == 1000) tree.File("c/volink/B.BAT", "");
        return {Status::kNotStarted, EACCES};
    };
    // Cleared so that the message of the first loop cannot satisfy the check on the second.
    err.str("");
    EXPECT_EQ(Run("B\r\n"), 1);
    // Below 1000 means the guard ended the loop and not the handler's emptying of the batch.
    EXPECT_LT(attempts, 1000);
    EXPECT_NE(err.str().find("without running a program"), std::string::npos) << err.str();
    // A loop that runs a program each time round is the batch's own business.
    int runs = 0;
    runner.handler = [&](const dos::ProcessRequest&) {
        // Three hundred rounds with a program started in each must not trip the guard. Emptying
        // B.BAT then ends the loop with the last program's 0.
        if (++runs == 300) tree.File("c/volink/B.BAT", "");
        return Exited(0);
    };
    tree.File("c/volink/B.BAT", "prog\r\nA\r\n");
    EXPECT_EQ(Run("A\r\n"), 0);
    EXPECT_EQ(runs, 300);
}

TEST_F(BatchRun, AMissingBatchIsABadCommand) {
    // Calls RunBatch directly, since Run would first create the batch it names.
    CommandProcessor processor(Files(), runner, bin, out, err);
    EXPECT_EQ(processor.RunBatch("NOTHERE.BAT"), 1);
    EXPECT_NE(err.str().find("Bad command or file name - NOTHERE.BAT"), std::string::npos);
    tree.File("c/volink/shortnam.bat", "");
    EXPECT_EQ(processor.RunBatch("SHORTNAM"), 0);  // ".BAT" is added to a bare name
}

TEST_F(BatchRun, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    Tool("prog");
    // A hex escape takes in every hex digit that follows it. The p here, like the @ below, is not
    // one; a line starting with a letter from a to f or a digit would need the literal split after
    // \xBF.
    tree.File("c/volink/NEXT.BAT", "\xEF\xBB\xBFprog two\r\n");
    EXPECT_EQ(Run("\xEF\xBB\xBF@echo off\r\nprog one\r\nNEXT\r\n"), 0) << err.str();
    ASSERT_EQ(runner.calls.size(), 2u) << err.str();
    EXPECT_EQ(runner.calls[0].arguments, Words{"one"});
    EXPECT_EQ(runner.calls[1].arguments, Words{"two"});
    EXPECT_EQ(out.str(), "");  // "@echo off" was read as such
}

TEST_F(BatchRun, OutputToNulIsDiscardedAndToConIsNotRedirected) {
    Tool("prog");
    // A device name counts with a directory and an extension too: C:\VOLINK\Nul.Txt goes to
    // /dev/null and makes no file. CON leaves the output where it was, and PRN refuses the line,
    // so four lines give three calls.
    Run("prog > nul\r\nprog >> C:\\VOLINK\\Nul.Txt\r\nprog > CON\r\nprog > PRN\r\n");
    ASSERT_EQ(runner.calls.size(), 3u) << err.str();
    EXPECT_EQ(runner.calls[0].standardOutput, fs::path("/dev/null"));
    EXPECT_EQ(runner.calls[1].standardOutput, fs::path("/dev/null"));
    EXPECT_FALSE(runner.calls[2].standardOutput);
    EXPECT_EQ(tree.Entries("c/volink"), (Words{"TAVCONV.BAT", "prog"}));
    EXPECT_NE(err.str().find("line 4: line refused: the device PRN cannot be written to"),
              std::string::npos)
        << err.str();
}

// Which file a program name runs.
TEST_F(BatchRun, ProgramNamesResolveOnDiskFirstThenFallBackToTheInstalledProgram) {
    Install("vo2tav");
    Install("volnkins");
    for (const char* name : {"my_prog-2", "doscmd", "volgroup", "bench_cycle"})
        Install(name);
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
    // Names without a path are looked up in the VOLINK directory. An installed program is found by
    // the last part of the name, even under a directory that does not exist, as with
    // D:\ELSEWHERE\VOLNKINS.
    const Case cases[] = {
        {"TOOL", K::kProgram, volinkDir / "Tool.Exe"},
        {"c:\\VOLINK\\tool.exe", K::kProgram, volinkDir / "Tool.Exe"},
        {"BOTH", K::kProgram, volinkDir / "both"},  // the name as written comes first
        {"Run", K::kBatch, volinkDir / "run.bat"},
        {"C:\\VOLINK\\VO2TAV", K::kInstalled, bin / "vo2tav"},
        {"vo2tav", K::kInstalled, bin / "vo2tav"},
        {"D:\\ELSEWHERE\\VOLNKINS", K::kInstalled, bin / "volnkins"},
        // Only the cycle's programs: doscmd would rewrite the batch, volgroup nest the cycle.
        {"D:\\ELSEWHERE\\MY_PROG-2", K::kNotFound, {}},
        {"DOSCMD", K::kNotFound, {}},
        {"VOLGROUP", K::kNotFound, {}},
        {"BENCH_CYCLE", K::kNotFound, {}},
        {"VO2TAV.EXE", K::kNotFound, {}},  // a file name, not an installed program name
        {"plain", K::kNotFound, {}},
        {"sh", K::kNotFound, {}},  // no PATH search
        {"..", K::kNotFound, {}},
        {"T*", K::kNotFound, {}},
    };
    for (const Case& c : cases) {
        const ProgramLookup found = FindProgram(Files(), c.name, bin);
        EXPECT_EQ(found.kind, c.kind) << c.name;
        // Compares the path itself, so the result must carry the on-disk spelling: TOOL has to
        // give Tool.Exe.
        EXPECT_EQ(found.host, c.host) << c.name;
    }
    EXPECT_EQ(FindProgram(Files(), "vo2tav", {}).kind, K::kNotFound);  // no install directory
    tree.Dir("other/vo2tav");  // a directory is no program, though it can be searched
    EXPECT_EQ(FindProgram(Files(), "vo2tav", tree.Root() / "other").kind, K::kNotFound);
}

}  // namespace
}  // namespace doscmd
