/*
 * Tests the batch file that updates a group and the log kept beside a saved model.
 * UpdateBatchLines is checked purely as text, built from directories, parameters, rates and a
 * BatchEnvironment; WriteUpdateBatch, ClearUpdateBatch and WriteGroupLog then act on real files in
 * the drive tree of a GroupRig. Those file tests start from Volink, which makes C:\VOLINK the
 * current directory and unsets the two environment variables that could change the batch. Refused
 * input must end in a message box with the old file intact, while a file that cannot be created
 * must surface as dos::IoError.
 */
#include "volink/group/update_batch.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/io_error.h"
#include "volink/group/group_rig.h"

namespace group {
namespace {

using grouptest::Boxes;
using grouptest::ExpectedBox;
using grouptest::GroupRig;
using testsupport::Slurp;

using Lines = std::vector<std::string>;
using BoxList = std::vector<std::vector<std::uint8_t>>;

// The fixtures lie in the cycle folder below VOLINK_TEST_DATA. Tests compare them with written
// files as whole strings, so a changed line ending in a fixture fails a test.
std::string Fixture(const std::string& name) {
    return Slurp(std::filesystem::path(VOLINK_TEST_DATA) / "cycle" / name);
}

// Sets (or, with nullptr, unsets) a variable for the test's lifetime.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before setenv or unsetenv runs, because the
        // pointer from getenv may not stay valid after the environment changes.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Nested instances for one variable unwind correctly because scopes end in reverse order: each
    // puts back what it found, which may be the value set by an outer instance.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly after another instance had set it,
    // so copying is ruled out.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    // Empty optional means the variable was not set at all, which differs from being set to an
    // empty string; the destructor needs to tell the two apart.
    std::optional<std::string> old_;
};

// Keeps values from the shell that runs the tests out of the expected batch lines. Both variables
// come back when the object is destroyed.
struct NoBatchEnvironment {
    ScopedEnv alBat{"TAVALBAT", nullptr};
    ScopedEnv cvExe{"TAVCVEXE", nullptr};
};

// The VOLINK directory comes first, the group directory second. They sit on different drives so
// that the expected lines show both drive changes.
const Directories kExampleDirs{"C:\\VOLINK", "D:\\GROUPS\\G1"};

// In DOS, cd does not switch drives, so each directory change takes two lines. The converter runs
// from the group directory, where the bare name G1.GRP resolves, and therefore its log and output
// need full paths. The last lines go back to the VOLINK directory, so the restart can name
// TAVGROUP.TAV without a path.
const Lines kExample{
    "@echo off",
    "D:",
    "cd \\GROUPS\\G1",
    "C:\\VOLINK\\VO2TAV -E -rC:\\VOLINK\\TAVGROUP.LOG @G1.GRP > C:\\VOLINK\\TAVGROUP.TAV",
    "C:",
    "cd \\VOLINK",
    "VOLINK TAVGROUP.TAV 30 0 -E G1.GRP",
};

// The example with other lines 4 and 7.
Lines Example(const std::string& converterLine, const std::string& restartLine) {
    // Works on a copy, so the shared example stays as it is for the other cases. Indexes count
    // from 0: 3 is the converter line, 6 the restart line.
    Lines lines = kExample;
    lines[3] = converterLine;
    lines[6] = restartLine;
    return lines;
}

// Each case changes a few inputs of the worked example. In the last one the 83 characters of
// parameters are cut to 80, which removes XYZ and leaves 76 letters plus .MOD; its converter line
// then has 126 characters, just within the limit of 127.
TEST(UpdateBatchLines, ExampleAndItsVariants) {
    const std::string v = "C:\\VOLINK\\";
    const std::string tail = " > " + v + "TAVGROUP.TAV";
    // Designated initializers must follow the order of these members, and a case that leaves one
    // out gets the worked example's value. A new member therefore needs a default that suits the
    // existing cases.
    struct Case {
        const char* name;
        Directories dirs = kExampleDirs;
        std::string params = "-E G1.GRP";
        int rate = 30, paused = 0;
        BatchEnvironment env = {};
        Lines expected;
    } cases[] = {
        {.name = "worked example", .expected = kExample},
        {.name = "group file alone",
         .params = "G1.GRP",
         .expected = Example(v + "VO2TAV -r" + v + "TAVGROUP.LOG @G1.GRP" + tail,
                             "VOLINK TAVGROUP.TAV 30 0 G1.GRP")},
        {.name = "lower-case group file",
         .params = "g1.grp",
         .expected = Example(v + "VO2TAV -r" + v + "TAVGROUP.LOG @g1.grp" + tail,
                             "VOLINK TAVGROUP.TAV 30 0 g1.grp")},
        {.name = "model files: the prefix before -r",
         .params = "A.MOD B.MOD",
         .expected = Example(v + "VO2TAV A.MOD -r" + v + "TAVGROUP.LOG B.MOD" + tail,
                             "VOLINK TAVGROUP.TAV 30 0 A.MOD B.MOD")},
        {.name = "both directories empty",
         .dirs = {"", ""},
         .expected = {"@echo off", "", "cd .",
                      ".\\VO2TAV -E -r.\\TAVGROUP.LOG @G1.GRP > .\\TAVGROUP.TAV", "", "cd .",
                      "VOLINK TAVGROUP.TAV 30 0 -E G1.GRP"}},
        {.name = "VOLINK directory a drive's root",
         .dirs = {"C:", "D:"},
         .expected = {"@echo off", "D:", "cd \\",
                      "C:\\VO2TAV -E -rC:\\TAVGROUP.LOG @G1.GRP > C:\\TAVGROUP.TAV", "C:", "cd \\",
                      "VOLINK TAVGROUP.TAV 30 0 -E G1.GRP"}},
        {.name = "no drives",
         .dirs = {"\\VOLINK", "\\VOLINK\\GRP"},
         .expected =
             {"@echo off", "", "cd \\VOLINK\\GRP",
              "\\VOLINK\\VO2TAV -E -r\\VOLINK\\TAVGROUP.LOG @G1.GRP > \\VOLINK\\TAVGROUP.TAV", "",
              "cd \\VOLINK", "VOLINK TAVGROUP.TAV 30 0 -E G1.GRP"}},
        {.name = "paused group",
         .rate = 0,
         .paused = 30,
         .expected = Example(kExample[3], "VOLINK TAVGROUP.TAV 0 30 -E G1.GRP")},
        {.name = "environment",
         .env = {"RUNGRP", "CONV2"},
         .expected = Example(v + "CONV2 -E -r" + v + "TAVGROUP.LOG @G1.GRP" + tail,
                             "RUNGRP TAVGROUP.TAV 30 0 -E G1.GRP")},
        {.name = "params cut to 80",
         .dirs = {"C:", "C:"},
         .params = std::string(76, 'A') + ".MODXYZ",
         .rate = 10,
         .expected = {"@echo off", "C:", "cd \\",
                      "C:\\VO2TAV -rC:\\TAVGROUP.LOG " + std::string(76, 'A') +
                          ".MOD > C:\\TAVGROUP.TAV",
                      "C:", "cd \\", "VOLINK TAVGROUP.TAV 10 0 " + std::string(76, 'A') + ".MOD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = UpdateBatchLines(c.dirs, c.params, c.rate, c.paused, c.env);
        // The result must be checked before it is dereferenced, since a refusal returns no lines.
        // A failure here leaves the test, so later cases do not run.
        ASSERT_TRUE(lines);
        EXPECT_EQ(*lines, c.expected);
    }
}

TEST(UpdateBatchLines, LinesOfAtMost127Characters) {
    const BatchEnvironment plain;
    // Line 4 is 68 characters besides the group file's name.
    for (std::size_t length : {127u, 128u}) {
        SCOPED_TRACE("converter line of " + std::to_string(length));
        // 68 fixed characters plus 4 for .GRP leave 55 letters for a line of 127, and 56 for one
        // of 128, the first length to be refused.
        const std::string params = std::string(length - 68 - 4, 'G') + ".GRP";
        const auto lines = UpdateBatchLines(kExampleDirs, params, 30, 0, plain);
        if (length == 127) {
            ASSERT_TRUE(lines);
            EXPECT_EQ((*lines)[3].size(), 127u);
        } else {
            EXPECT_FALSE(lines);
        }
    }
    // Line 7 with the longest restart command: 80 + " TAVGROUP.TAV 30 0 " + params.
    const BatchEnvironment longCommand{std::string(80, 'R'), "VO2TAV"};
    // The fixed part is 80 + 19 = 99 characters, and "-E " with .GRP adds 7. That leaves 21
    // letters for 127 and 22 for 128.
    for (std::size_t length : {127u, 128u}) {
        SCOPED_TRACE("restart line of " + std::to_string(length));
        const std::string params = "-E " + std::string(length - 99 - 7, 'G') + ".GRP";
        const auto lines = UpdateBatchLines(kExampleDirs, params, 30, 0, longCommand);
        if (length == 127) {
            ASSERT_TRUE(lines);
            EXPECT_EQ((*lines)[6].size(), 127u);
            // The converter line has only 96 characters here, so the refusal one letter later can
            // come only from the restart line.
            EXPECT_LT((*lines)[3].size(), 127u);
        } else {
            EXPECT_FALSE(lines);
        }
    }
    // The rates count too.
    const std::string params = "-E " + std::string(127 - 99 - 7, 'G') + ".GRP";
    EXPECT_FALSE(UpdateBatchLines(kExampleDirs, params, 30, 10, longCommand));
}

// A CR or LF would start a new line in the batch, so DEL X would run as a command of its own. The
// character 1A is the DOS end-of-file mark, at which a text file can end early. The strings from
// the environment are held to the same rule as the parameters.
TEST(UpdateBatchLines, NoLineBreakReachesTheBatch) {
    const BatchEnvironment plain;
    EXPECT_FALSE(UpdateBatchLines(kExampleDirs, "-E G1.GRP\r\nDEL X", 30, 0, plain));
    EXPECT_FALSE(UpdateBatchLines(kExampleDirs, "-E\nX G1.GRP", 30, 0, plain));
    EXPECT_FALSE(UpdateBatchLines(kExampleDirs, "-E G1.GRP\x1A", 30, 0, plain));
    EXPECT_FALSE(UpdateBatchLines(kExampleDirs, "G1.GRP", 30, 0, {"VOLINK\nDEL X", "VO2TAV"}));
    EXPECT_FALSE(UpdateBatchLines(kExampleDirs, "G1.GRP", 30, 0, {"VOLINK", "VO2TAV\rX"}));
}

TEST(BatchEnvironment, VariablesWithTheirDefaults) {
    {
        NoBatchEnvironment none;
        const BatchEnvironment env = BatchEnvironment::FromEnvironment();
        EXPECT_EQ(env.restartCommand, "VOLINK");
        EXPECT_EQ(env.converter, "VO2TAV");
    }
    {
        // A variable that is set but empty counts as unset, so the defaults apply again.
        ScopedEnv a("TAVALBAT", ""), c("TAVCVEXE", "");
        const BatchEnvironment env = BatchEnvironment::FromEnvironment();
        EXPECT_EQ(env.restartCommand, "VOLINK");
        EXPECT_EQ(env.converter, "VO2TAV");
    }
    {
        // 84 characters go in and the first 80 come out: a long value is cut, not refused. 80 is
        // also the command length that the restart line test uses as its longest.
        const std::string longValue = std::string(80, 'X') + "TAIL";
        ScopedEnv a("TAVALBAT", "RUNGRP"), c("TAVCVEXE", longValue.c_str());
        const BatchEnvironment env = BatchEnvironment::FromEnvironment();
        EXPECT_EQ(env.restartCommand, "RUNGRP");
        EXPECT_EQ(env.converter, std::string(80, 'X'));
    }
}

// Drive C holds \VOLINK, the current directory.
struct Volink {
    // The directory is created in lower case and entered in upper case, so lookup has to ignore
    // case as DOS does. Tests that expect a message box pass a script with a key; the others leave
    // it empty.
    explicit Volink(const std::string& script = "") : rig(script) {
        rig.tree.Dir("c/volink");
        EXPECT_TRUE(rig.files.ChangeDirectory("\\VOLINK"));
    }
    // This is a path on the host, where case can matter. It fits a batch that was created under
    // the upper-case name, not one that already existed in lower case.
    std::filesystem::path Batch() const { return rig.C("volink/TAVCONV.BAT"); }
    // Declared before the rig, so the variables are already unset when the rig is built and are
    // restored only after it is gone.
    NoBatchEnvironment env;
    GroupRig rig;
};

TEST(WriteUpdateBatch, WritesSevenCrLfLines) {
    Volink in;
    in.rig.tree.File("c/volink/tavconv.bat", "old batch\r\n");
    EXPECT_TRUE(WriteUpdateBatch(in.rig.dialogs, kExampleDirs, "-E G1.GRP", 30, 0));
    // The existing file is replaced whatever its letter case.
    EXPECT_EQ(in.rig.tree.Entries("c/volink"), std::vector<std::string>{"tavconv.bat"});
    // Read under the lower-case name, because the replaced file keeps the name it had.
    EXPECT_EQ(Slurp(in.rig.C("volink/tavconv.bat")), Fixture("example_TAVCONV.BAT"));
    EXPECT_TRUE(Boxes(in.rig).empty());
    EXPECT_TRUE(in.rig.Restored());
}

TEST(WriteUpdateBatch, ReadsTheEnvironmentEachTime) {
    Volink in;
    {
        ScopedEnv c("TAVCVEXE", "CONV2");
        EXPECT_TRUE(WriteUpdateBatch(in.rig.dialogs, kExampleDirs, "-E G1.GRP", 30, 0));
        // The leading line break in the search text proves that the converter's path starts a
        // line, and so is the command itself.
        EXPECT_NE(Slurp(in.Batch()).find("\r\nC:\\VOLINK\\CONV2 -E "), std::string::npos);
    }
    // The inner scope has ended, so TAVCVEXE is unset again and the default converter must return.
    // A value remembered from the first call would fail the comparison.
    EXPECT_TRUE(WriteUpdateBatch(in.rig.dialogs, kExampleDirs, "-E G1.GRP", 30, 0));
    EXPECT_EQ(Slurp(in.Batch()), Fixture("example_TAVCONV.BAT"));
}

// Length and characters are refused with different messages. The first case has 60 characters of
// parameters, which with the 68 fixed ones make 128.
TEST(WriteUpdateBatch, RefusalLeavesTheOldBatch) {
    const struct {
        std::string params, box;
    } cases[] = {
        {std::string(56, 'G') + ".GRP", "Argument rejected (too long)."},  // line 4 of 128
        // Parameters from volink's own command line: the batch would split the word at the
        // TAB, end the line at the CR, and refuse the line with the "%" or the DEL.
        {"A.MOD\tB.MOD", "Argument rejected (illegal character)."},
        {"G1.GRP\r\nDEL X", "Argument rejected (illegal character)."},
        {"%G%.GRP", "Argument rejected (illegal character)."},
        {"G1\x7F.GRP", "Argument rejected (illegal character)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        Volink in("key x");
        // The old batch ends in an end-of-file mark, so comparing the whole content also shows
        // that the tail was left alone.
        const std::string old = "@echo off\r\nVOLINK TAVGROUP.TAV 10 0 OLD.GRP\r\n\x1A";
        in.rig.tree.File("c/volink/TAVCONV.BAT", old);
        EXPECT_FALSE(WriteUpdateBatch(in.rig.dialogs, kExampleDirs, c.params, 30, 0));
        EXPECT_EQ(Slurp(in.Batch()), old);
        // The directory listing shows that a refusal leaves no temporary or second file behind.
        EXPECT_EQ(in.rig.tree.Entries("c/volink"), std::vector<std::string>{"TAVCONV.BAT"});
        EXPECT_EQ(Boxes(in.rig), BoxList{ExpectedBox(c.box)});
        EXPECT_TRUE(in.rig.Restored());
    }
}

TEST(WriteUpdateBatch, DirectoriesTheBatchCannotCarryAreRefused) {
    // TAVGROUP.INI edited by hand: the cd line or the converter's paths would redirect.
    const Directories cases[] = {
        {"C:\\VOLINK", "D:\\G>1"}, {"C:\\VOL|INK", "D:\\G1"}, {"C:\\VOLINK", "D:\\G\t1"}};
    for (const Directories& dirs : cases) {
        SCOPED_TRACE(dirs.VolinkDirectory + " " + dirs.GroupDirectory);
        Volink in("key x");
        const std::string old = "@echo off\r\nVOLINK TAVGROUP.TAV 10 0 OLD.GRP\r\n\x1A";
        in.rig.tree.File("c/volink/TAVCONV.BAT", old);
        EXPECT_FALSE(WriteUpdateBatch(in.rig.dialogs, dirs, "G1.GRP", 30, 0));
        EXPECT_EQ(Slurp(in.Batch()), old);
        EXPECT_EQ(Boxes(in.rig), BoxList{ExpectedBox("Argument rejected (illegal character).")});
    }
}

TEST(WriteUpdateBatch, ABatchThatCannotBeCreatedIsFatal) {
    Volink in;
    // A directory that already has the batch's name makes creating the file fail with access
    // denied.
    in.rig.tree.Dir("c/volink/TAVCONV.BAT");
    try {
        WriteUpdateBatch(in.rig.dialogs, kExampleDirs, "-E G1.GRP", 30, 0);
        // Reached only if the call returns, whether with true or false: this failure must be
        // thrown, not reported as a refusal.
        ADD_FAILURE() << "no error";
    } catch (const dos::IoError& e) {
        EXPECT_EQ(e.Code(), dos::kAccessDenied);
        EXPECT_EQ(e.FileName(), "TAVCONV.BAT");
    }
}

TEST(ClearUpdateBatch, EmptiesTheBatch) {
    Volink in;
    in.rig.tree.File("c/volink/TAVCONV.BAT", Fixture("example_TAVCONV.BAT"));
    ClearUpdateBatch(in.rig.files);
    EXPECT_EQ(Slurp(in.Batch()), "");
    // And creates it when there is none.
    std::filesystem::remove(in.Batch());
    ClearUpdateBatch(in.rig.files);
    EXPECT_TRUE(std::filesystem::is_regular_file(in.Batch()));
    EXPECT_EQ(Slurp(in.Batch()), "");

    // The file from the step above has to go first, since a directory cannot be made while a file
    // holds its name.
    std::filesystem::remove(in.Batch());
    in.rig.tree.Dir("c/volink/TAVCONV.BAT");
    EXPECT_THROW(ClearUpdateBatch(in.rig.files), dos::IoError);
}

// Exactly 100 bytes: the group directory, the parameters as given, and a heading. The report
// follows directly, so an empty report gives a log of the header alone.
const std::string kLogHeader =
    "group directory:\r\nD:\\GROUPS\\G1\r\ngroup linking filter:\r\n-E G1.GRP\r\n\r\n"
    "VO2TAV group linking comments:\r\n";

TEST(WriteGroupLog, HeaderThenTheReportUnchanged) {
    for (const char* report : {"file G1.GRP\r\n3 members\r\n", ""}) {
        Volink in;
        in.rig.tree.File("c/volink/TAVGROUP.LOG", report);
        // The old log has more than 500 bytes and the new one at most 124, so any bytes left over
        // from the old one would show up in the comparison.
        in.rig.tree.File("c/volink/MODEL.LOG",
                         "an older log, longer than the new one\r\n" + std::string(500, 'x'));
        WriteGroupLog(in.rig.dialogs, kExampleDirs, "-E G1.GRP", "MODEL.TAV");
        EXPECT_EQ(Slurp(in.rig.C("volink/MODEL.LOG")), kLogHeader + report);
        EXPECT_EQ(Slurp(in.rig.C("volink/TAVGROUP.LOG")), report);
        EXPECT_TRUE(Boxes(in.rig).empty());
    }
    {
        SCOPED_TRACE("odd bytes");
        Volink in;
        const std::string odd = Fixture("odd_report.log");
        // Makes sure that the fixture really holds a zero byte. Without one, a copy that stops at
        // the end of a C string would pass unnoticed.
        ASSERT_NE(odd.find('\0'), std::string::npos);
        in.rig.tree.File("c/volink/tavgroup.log", odd);
        WriteGroupLog(in.rig.dialogs, kExampleDirs, "-E G1.GRP", "X.TAV");
        EXPECT_EQ(Slurp(in.rig.C("volink/X.LOG")), kLogHeader + odd);
    }
}

// The log's name is the saved name with its last three characters replaced by LOG, whatever they
// are: MODEL.ABCDEF loses DEF and becomes MODEL.ABCLOG. A name of fewer than three characters
// loses them all, which leaves just LOG. A directory in the name is kept.
TEST(WriteGroupLog, NamesOfTheLog) {
    struct Case {
        const char* saved;
        const char* log;  // below C:\VOLINK
    } cases[] = {
        {"MODEL.TAV", "MODEL.LOG"},
        {"MODEL.ABCDEF", "MODEL.ABCLOG"},
        {"AB", "LOG"},
        {"", "LOG"},
        {"\\VOLINK\\SUB\\M.TAV", "SUB/M.LOG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        Volink in;
        in.rig.tree.Dir("c/volink/SUB");
        in.rig.tree.File("c/volink/TAVGROUP.LOG", "r\r\n");
        WriteGroupLog(in.rig.dialogs, kExampleDirs, "-E G1.GRP", c.saved);
        EXPECT_EQ(Slurp(in.rig.C("volink/") / c.log), kLogHeader + "r\r\n");
    }
}

// Each of these names would turn into TAVGROUP.LOG in C:\VOLINK, the very report that is to be
// copied. The comparison has to see through letter case, another extension and a path in front;
// TavGroup.XYZ, for instance, also ends up as TavGroup.LOG.
TEST(WriteGroupLog, RefusesTheConvertersReport) {
    for (const char* saved : {"TAVGROUP.TAV", "tavgroup.tav", "TavGroup.XYZ", ".\\TAVGROUP.TAV",
                              "C:\\VOLINK\\TAVGROUP.TAV"}) {
        SCOPED_TRACE(saved);
        Volink in("key x");
        in.rig.tree.File("c/volink/TAVGROUP.LOG", "report\r\n");
        WriteGroupLog(in.rig.dialogs, kExampleDirs, "-E G1.GRP", saved);
        EXPECT_EQ(Slurp(in.rig.C("volink/TAVGROUP.LOG")), "report\r\n");
        EXPECT_EQ(in.rig.tree.Entries("c/volink"), std::vector<std::string>{"TAVGROUP.LOG"});
        EXPECT_EQ(Boxes(in.rig), BoxList{ExpectedBox("No logfile written (illegal file name).")});
        EXPECT_TRUE(in.rig.Restored());
    }
}

// Without a report in C:\VOLINK the user gets a message and an existing MODEL.LOG is kept, so the
// report has to be found before the log is opened for writing.
TEST(WriteGroupLog, NeedsAReport) {
    Volink in("key x");
    in.rig.tree.File("c/volink/MODEL.LOG", "kept\r\n");
    in.rig.tree.File("c/TAVGROUP.LOG", "r\r\n");  // a report elsewhere does not count
    WriteGroupLog(in.rig.dialogs, kExampleDirs, "-E G1.GRP", "MODEL.TAV");
    EXPECT_EQ(Slurp(in.rig.C("volink/MODEL.LOG")), "kept\r\n");
    EXPECT_EQ(Boxes(in.rig), BoxList{ExpectedBox("Update before you SAVE in group linking mode.")});
    EXPECT_TRUE(in.rig.Restored());
}

TEST(WriteGroupLog, ALogThatCannotBeCreatedIsFatal) {
    Volink in;
    // The report must exist, or the call would stop at the message about updating first and never
    // try to create the log.
    in.rig.tree.File("c/volink/TAVGROUP.LOG", "report\r\n");
    try {
        WriteGroupLog(in.rig.dialogs, kExampleDirs, "-E G1.GRP", "NOSUCH\\MODEL.TAV");
        ADD_FAILURE() << "no error";
    } catch (const dos::IoError& e) {
        EXPECT_EQ(e.Code(), dos::kPathNotFound);
        // The error carries the derived log name with its directory, not the saved name that was
        // passed in.
        EXPECT_EQ(e.FileName(), "NOSUCH\\MODEL.LOG");
    }
    in.rig.tree.Dir("c/volink/MODEL.LOG");
    EXPECT_THROW(WriteGroupLog(in.rig.dialogs, kExampleDirs, "-E G1.GRP", "MODEL.TAV"),
                 dos::IoError);
}

}  // namespace
}  // namespace group
