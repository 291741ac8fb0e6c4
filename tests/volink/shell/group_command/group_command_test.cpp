/*
 * Runs the group-link command and the update-rate dialog against a scripted keyboard and mouse, a
 * headless screen and a temporary directory tree standing for drives C and D. A GroupSession is
 * built from the event script, the test then sets the starting state, and GroupCommand consumes
 * the script. Afterwards the state, the boxes seen on screen and the files left in the tree are
 * compared with exact expectations. BatchFor spells out the batch file expected for a group file,
 * and RunCases drives the case tables whose group directory must stay put.
 */
#include "volink/shell/group_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "volink/group/group_rig.h"
#include "volink/shell/program.h"

namespace shell {
namespace {

using grouptest::ExpectedBox;
using testsupport::Slurp;

using BoxList = std::vector<std::vector<std::uint8_t>>;

// Second line of the box that asks whether to create a missing directory.
constexpr const char* kYesNo = "Answer y(es) or n(o).";

// volink in C:\VOLINK (the current directory) with the group directory C:\VOLINK\GRP, a
// drive D with \GRP; the environment names no restart command or converter.
struct GroupSession {
    // Steps run in a fixed order: the directories must be in the tree before ChangeDirectory can
    // enter \VOLINK, and the script must already be parsed, since the host is a member the mouse
    // and the program are built on.
    explicit GroupSession(const std::string& script)
        : host(screen, testsupport::ScreenRig::Parse(script), "test script"),
          files(grouptest::TwoDrives(tree)),
          mouse(host, files),
          program(gr, mouse, host, files) {
        // The environment belongs to the whole process, so a value set in the shell that starts
        // the tests would otherwise reach the command and change the expected batch.
        unsetenv("TAVALBAT");
        unsetenv("TAVCVEXE");
        int driver = gfx::kDetect, mode = 0;
        gr.InitGraph(driver, mode, "");
        mouse.MouseInit();
        tree.Dir("c/volink/grp");
        tree.Dir("d/grp");
        EXPECT_TRUE(files.ChangeDirectory("\\VOLINK"));
        // First the VOLINK directory, then the group directory; DirectoryCommands reads them back
        // as VolinkDirectory and GroupDirectory.
        program.Dirs = {"C:\\VOLINK", "C:\\VOLINK\\GRP"};
        // A box is gone from the screen once it has been answered, so its picture has to be taken
        // while the program waits for input. Page 0 is stored when it differs from the last stored
        // frame, which keeps repeated pumps over an unchanged screen from piling up copies.
        host.onPump = [this] {
            if (frames.empty() || frames.back() != screen.pages[0])
                frames.push_back(screen.pages[0]);
        };
    }
    // Host path of a file on drive C: C("volink/TAVCONV.BAT") is c/volink/TAVCONV.BAT in the
    // temporary tree. Case matters on a case-sensitive host.
    std::filesystem::path C(const std::string& rel) const { return tree / ("c/" + rel); }
    // Contents of the batch, or "-" when there is none, so that a missing file and an empty one
    // compare differently.
    std::string Batch() const {
        const auto p = C("volink/TAVCONV.BAT");
        return std::filesystem::exists(p) ? Slurp(p) : "-";
    }
    BoxList Boxes() const { return grouptest::Boxes(frames); }

    // Members are initialised in the order of declaration, whatever the constructor's list says:
    // the tree comes before the file system mapped onto it, the screen before the graphics and the
    // host, and the program after the four objects it is given. Keep this order when adding
    // members.
    testsupport::TempTree tree;
    gfx::Screen screen;
    gfx::Graphics gr{screen};
    testsupport::RigHost host;
    dos::FileSystem files;
    input::Mouse mouse;
    Program program;
    std::vector<gfx::Page> frames;
};

// The batch the group command writes for these parameters with rates 10 and 0.
std::string BatchFor(const std::string& params) {
    // The parameters appear twice: split up on the converter's line, whole on the restart line.
    // The second literal is a std::string because two plain literals cannot be joined with +.
    return "@echo off\r\nC:\r\ncd \\VOLINK\\GRP\r\n" + std::string("C:\\VOLINK\\VO2TAV ") +
           [&] {
               // The log option goes between the options and the file, which is the last word. "-E
               // MYGROUP.GRP" has its last blank at 2, giving the prefix "-E " and the file
               // MYGROUP.GRP, hence "-E -rC:\VOLINK\TAVGROUP.LOG @MYGROUP.GRP". "G1.GRP" has no
               // blank and gets an empty prefix. The @ is put in unconditionally, so the model
               // file case, which has none, writes its batch out in full.
               const auto blank = params.rfind(' ');
               const std::string prefix =
                   blank == std::string::npos ? "" : params.substr(0, blank + 1);
               const std::string file = params.substr(prefix.size());
               return prefix + "-rC:\\VOLINK\\TAVGROUP.LOG @" + file;
           }() +
           " > C:\\VOLINK\\TAVGROUP.TAV\r\nC:\r\ncd \\VOLINK\r\nVOLINK TAVGROUP.TAV 10 0 " +
           params + "\r\n";
}

// Plain text for the parameters: GCC 12 at -O3 takes the strings of nested aggregates in
// a case table for uninitialised.
struct State {
    bool groupMode;
    // A rate of 0 means paused, and the second number then keeps the rate to resume with: 30 and 0
    // become 0 and 30 on /p, and change back on the next one.
    std::int16_t rate, paused;
    const char* params;
};

struct Case {
    const char* name;
    State before;
    std::string script;
    State after;
    // The boxes expected, in order of appearance; an empty list demands that none was shown.
    BoxList boxes;
    std::string batch;  // "-": none written
};

// A new session for each case means a new tree, so a batch found at the end was written by that
// case. The starting state is set after construction and before the command, and the last check
// holds the group directory to its initial value, which is why the commands that change it have
// their own loop.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupSession s(c.script);
        s.program.Group.GroupMode = c.before.groupMode;
        s.program.Group.UpdateRate = c.before.rate;
        s.program.Group.PausedRate = c.before.paused;
        s.program.Group.GroupParams = c.before.params;
        GroupCommand(s.program.dialogs, s.program.Dirs, s.program.Group);
        EXPECT_EQ(s.program.Group.GroupMode, c.after.groupMode);
        EXPECT_EQ(s.program.Group.UpdateRate, c.after.rate);
        EXPECT_EQ(s.program.Group.PausedRate, c.after.paused);
        EXPECT_EQ(s.program.Group.GroupParams, c.after.params);
        EXPECT_EQ(s.Boxes(), c.boxes);
        EXPECT_EQ(s.Batch(), c.batch);
        EXPECT_EQ(s.program.Dirs.GroupDirectory, "C:\\VOLINK\\GRP");
    }
}

// A typed name takes the place of the last word of the parameters and gets .GRP if it has no
// extension; a typed option takes the place of the options and leaves the file. Whatever is
// accepted also switches group-link mode on and writes the batch, while empty input and ESC do
// neither.
TEST(GroupCommand, GroupNamesAndConverterOptions) {
    // Shown for -EXTRAS, seven characters, which is cut to the five of -EXTR; typing -EXTR itself
    // brings no box. The extra "key x" in that script answers the warning.
    const auto suspicious = ExpectedBox("Warning: Suspicious parameter (too long).");
    RunCases({
        {"group name keeps the options",
         {false, 10, 0, "-E OLD.GRP"},
         "type MYGROUP\nkey ENTER",
         {true, 10, 0, "-E MYGROUP.GRP"},
         {},
         BatchFor("-E MYGROUP.GRP")},
        {"group file name",
         {false, 10, 0, "-E OLD.GRP"},
         "type NEW.GRP\nkey ENTER",
         {true, 10, 0, "-E NEW.GRP"},
         {},
         BatchFor("-E NEW.GRP")},
        {"default parameters",
         {false, 10, 0, "DEFGROUP.GRP"},
         "type G1\nkey ENTER",
         {true, 10, 0, "G1.GRP"},
         {},
         BatchFor("G1.GRP")},
        {"options without a file get a blank",
         {false, 10, 0, "-E"},
         "type G1\nkey ENTER",
         {true, 10, 0, "-E G1.GRP"},
         {},
         BatchFor("-E G1.GRP")},
        {"model files replace the last one",
         {false, 10, 0, "A.MOD B.MOD"},
         "type C.MOD\nkey ENTER",
         {true, 10, 0, "A.MOD C.MOD"},
         {},
         "@echo off\r\nC:\r\ncd \\VOLINK\\GRP\r\nC:\\VOLINK\\VO2TAV A.MOD "
         "-rC:\\VOLINK\\TAVGROUP.LOG C.MOD > C:\\VOLINK\\TAVGROUP.TAV\r\nC:\r\ncd "
         "\\VOLINK\r\nVOLINK TAVGROUP.TAV 10 0 A.MOD C.MOD\r\n"},
        {"'-' drops the options",
         {false, 10, 0, "-E OLD.GRP"},
         "type -\nkey ENTER",
         {true, 10, 0, "OLD.GRP"},
         {},
         BatchFor("OLD.GRP")},
        // Nothing would be left to convert, and the restart would come up in normal mode.
        {"'-' without a file changes nothing",
         {false, 10, 0, "-E"},
         "type -\nkey ENTER",
         {false, 10, 0, "-E"},
         {},
         "-"},
        {"an option before the file",
         {false, 10, 0, "OLD.GRP"},
         "type -E\nkey ENTER",
         {true, 10, 0, "-E OLD.GRP"},
         {},
         BatchFor("-E OLD.GRP")},
        {"an option replaces the options",
         {true, 10, 0, "-X -Y OLD.GRP"},
         "type -E\nkey ENTER",
         {true, 10, 0, "-E OLD.GRP"},
         {},
         BatchFor("-E OLD.GRP")},
        {"a long option is cut after the warning",
         {false, 10, 0, "OLD.GRP"},
         "type -EXTRAS\nkey ENTER\nkey x",
         {true, 10, 0, "-EXTR OLD.GRP"},
         {suspicious},
         BatchFor("-EXTR OLD.GRP")},
        {"five characters are no warning",
         {false, 10, 0, "OLD.GRP"},
         "type -EXTR\nkey ENTER",
         {true, 10, 0, "-EXTR OLD.GRP"},
         {},
         BatchFor("-EXTR OLD.GRP")},
        {"the rates travel",
         {false, 0, 30, "OLD.GRP"},
         "type G2\nkey ENTER",
         {true, 0, 30, "G2.GRP"},
         {},
         "@echo off\r\nC:\r\ncd \\VOLINK\\GRP\r\nC:\\VOLINK\\VO2TAV -rC:\\VOLINK\\TAVGROUP.LOG "
         "@G2.GRP > C:\\VOLINK\\TAVGROUP.TAV\r\nC:\r\ncd \\VOLINK\r\nVOLINK TAVGROUP.TAV 0 30 "
         "G2.GRP\r\n"},
        {"empty input", {false, 10, 0, "OLD.GRP"}, "key ENTER", {false, 10, 0, "OLD.GRP"}, {}, "-"},
        {"ESC", {false, 10, 0, "OLD.GRP"}, "type G2\nkey ESC", {false, 10, 0, "OLD.GRP"}, {}, "-"},
    });
}

// The command must be refused as a whole: mode, parameters and the batch of the previous cycle all
// stay as they were, whether the excess length comes from the typed name or was already in the
// parameters.
TEST(GroupCommand, RefusedBatchChangesNothing) {
    const std::string old = "@echo off\r\nold cycle\r\n";
    // 65 characters, 69 once .GRP is added, which brings the converter line to 140.
    const std::string longName = std::string(65, 'G');
    // Either way the parameters become "-E " + longName + ".GRP": a converter line of
    // 17 + 3 + 25 + 1 + 69 + 25 characters.
    struct {
        const char* name;
        std::string params, typed;
    } cases[] = {
        {"group name", "-E OLD.GRP", longName},
        {"option", "-X " + longName + ".GRP", "-E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GroupSession s("type " + c.typed + "\nkey ENTER\nkey x");
        // Planted after the session is built, because its constructor makes the directory. A
        // refusal that came after the file had been opened for writing would show up as lost
        // contents.
        s.tree.File("c/volink/TAVCONV.BAT", old);
        s.program.Group.GroupParams = c.params;
        GroupCommand(s.program.dialogs, s.program.Dirs, s.program.Group);
        EXPECT_FALSE(s.program.Group.GroupMode);
        EXPECT_EQ(s.program.Group.GroupParams, c.params);
        EXPECT_EQ(s.Boxes(), BoxList{ExpectedBox("Argument rejected (too long).")});
        EXPECT_EQ(s.Batch(), old);
    }
}

// Characters the command processor would take for a redirection, a pipe or a variable:
// refused in the window, before group-link mode or any file changes.
TEST(GroupCommand, ParametersTheBatchCannotCarryAreRefusedAtTheDoor) {
    const auto illegal = ExpectedBox("Argument rejected (illegal character).");
    const std::string old = "@echo off\r\nold cycle\r\n";
    // "->X" begins like an option and "%G%" like a name, so both kinds of input are covered. The
    // last case starts in group-link mode, to show that a refusal does not switch it off either.
    const struct {
        const char* typed;
        bool groupMode;
    } cases[] = {
        {"A>B.GRP", false}, {"G<1", false}, {"G|1", false},
        {"%G%", false},     {"->X", false}, {"A>B", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        GroupSession s(std::string("type ") + c.typed + "\nkey ENTER\nkey x");
        s.tree.File("c/volink/TAVCONV.BAT", old);
        s.program.Group.GroupMode = c.groupMode;
        s.program.Group.GroupParams = "-E OLD.GRP";
        GroupCommand(s.program.dialogs, s.program.Dirs, s.program.Group);
        EXPECT_EQ(s.program.Group.GroupMode, c.groupMode);
        EXPECT_EQ(s.program.Group.GroupParams, "-E OLD.GRP");
        EXPECT_EQ(s.Boxes(), BoxList{illegal});
        EXPECT_EQ(s.Batch(), old);
        // The full listing catches stray files too, for example a TAVGROUP.INI or something
        // created under part of a refused name.
        EXPECT_EQ(s.tree.Entries("c/volink"), (std::vector<std::string>{"TAVCONV.BAT", "grp"}));
    }
}

// Commands starting with a slash act on the rates and the mode at once: none of them writes a
// batch or touches the parameters. A rate given while paused goes to the paused rate, so the
// display stays paused. /r0 is ignored silently, whereas /r5 and /r without a number fall back to
// 10 with a box. Letters are case-sensitive, so /E is undefined.
TEST(GroupCommand, SlashCommands) {
    const auto range = ExpectedBox("Out of range [10,59]. Using r=10.");
    const auto undefined = ExpectedBox("Undefined sequence.");
    const State start{true, 30, 0, "-E OLD.GRP"};
    RunCases({
        {"/r0 changes nothing", start, "type /r0\nkey ENTER", start, {}, "-"},
        {"/r5 is out of range",
         start,
         "type /r5\nkey ENTER\nkey x",
         {true, 10, 0, "-E OLD.GRP"},
         {range},
         "-"},
        {"/r alone", start, "type /r\nkey ENTER\nkey x", {true, 10, 0, "-E OLD.GRP"}, {range}, "-"},
        {"/r30 sets the rate",
         {true, 10, 0, "-E OLD.GRP"},
         "type /r30\nkey ENTER",
         {true, 30, 0, "-E OLD.GRP"},
         {},
         "-"},
        {"/r30 while paused sets the paused rate",
         {true, 0, 20, "-E OLD.GRP"},
         "type /r 30\nkey ENTER",
         {true, 0, 30, "-E OLD.GRP"},
         {},
         "-"},
        {"/p pauses", start, "type /p\nkey ENTER", {true, 0, 30, "-E OLD.GRP"}, {}, "-"},
        {"/p resumes",
         {true, 0, 30, "-E OLD.GRP"},
         "type /p\nkey ENTER",
         {true, 30, 0, "-E OLD.GRP"},
         {},
         "-"},
        {"/e ends group-link mode",
         start,
         "type /e\nkey ENTER",
         {false, 30, 0, "-E OLD.GRP"},
         {},
         "-"},
        {"/x", start, "type /x\nkey ENTER\nkey x", start, {undefined}, "-"},
        {"/ alone", start, "type /\nkey ENTER\nkey x", start, {undefined}, "-"},
        {"upper case", start, "type /E\nkey ENTER\nkey x", start, {undefined}, "-"},
    });
}

// A directory is recognised with or without /d in front. It is kept as typed apart from a trailing
// backslash, so \GRP gains no drive letter. Declining to create it selects the VOLINK directory,
// while an incorrect name such as the relative GRP keeps the group directory as it was.
TEST(GroupCommand, DirectoryCommands) {
    const auto create = [](const std::string& dir) {
        return ExpectedBox("Directory '" + dir + "'@does not exist. Create?", kYesNo);
    };
    struct DirCase {
        const char* name;
        std::string script;
        std::string dir;
        BoxList boxes;
        const char* made;  // a directory created below the host's drive C, or ""
    } cases[] = {
        {"/d \\GRP created",
         "type /d \\GRP\nkey ENTER\nwait 1\nkey y",
         "\\GRP",
         {create("\\GRP")},
         "GRP"},
        {"\\GRP declined",
         "type \\GRP\nkey ENTER\nwait 1\nkey n\nwait 1\nkey x",
         "C:\\VOLINK",
         {create("\\GRP"), ExpectedBox("Group directory is set to default.")},
         ""},
        {"D:\\GRP exists", "type D:\\GRP\nkey ENTER", "D:\\GRP", {}, ""},
        {"/d alone is the VOLINK directory", "type /d\nkey ENTER", "C:\\VOLINK", {}, ""},
        {"/d\\volink\\grp", "type /d\\volink\\grp\\\nkey ENTER", "\\volink\\grp", {}, ""},
        {"invalid",
         "type /d GRP\nkey ENTER\nkey x",
         "C:\\VOLINK\\GRP",
         {ExpectedBox("Directory name incorrect.")},
         ""},
    };
    for (const DirCase& c : cases) {
        SCOPED_TRACE(c.name);
        GroupSession s(c.script);
        // Mode and parameters are set to values the command could disturb; the checks at the end
        // of the loop show that choosing a directory leaves them alone and writes no batch.
        s.program.Group.GroupMode = true;
        s.program.Group.GroupParams = "-E OLD.GRP";
        GroupCommand(s.program.dialogs, s.program.Dirs, s.program.Group);
        EXPECT_EQ(s.program.Dirs.GroupDirectory, c.dir);
        EXPECT_EQ(s.program.Dirs.VolinkDirectory, "C:\\VOLINK");
        EXPECT_EQ(s.Boxes(), c.boxes);
        // The VOLINK directory and the group directory, a line each. The file is expected in every
        // case, even after an incorrect name, when it repeats the unchanged directory.
        EXPECT_EQ(Slurp(s.C("volink/TAVGROUP.INI")), "C:\\VOLINK\r\n" + c.dir + "\r\n");
        // The session itself makes GRP only under \VOLINK and on drive D, so a GRP directly below
        // drive C can come from nothing but the answer y.
        if (*c.made)
            EXPECT_TRUE(std::filesystem::is_directory(s.C(c.made)));
        else
            EXPECT_FALSE(std::filesystem::exists(s.C("GRP")));
        EXPECT_TRUE(s.program.Group.GroupMode);
        EXPECT_EQ(s.program.Group.GroupParams, "-E OLD.GRP");
        EXPECT_EQ(s.Batch(), "-");
    }
}

// Keys 1 to 5 are multiplied by ten, so 3 gives 30. ESC and a left click leave the rate alone
// without a word; a right click or another key, including 0 and 6, also leaves it alone but brings
// a second box, which the final "key x" answers.
TEST(TimerDialog, AskUpdateRateAnswers) {
    const auto question = [](int rate) {
        return ExpectedBox(
            "Give updating rate (" + std::to_string(rate) + ") in multiples of 10 seconds.",
            "Give a number between 1 and 5 or press ESC.");
    };
    const auto unchanged = [](int rate) {
        return ExpectedBox("Updating rate was not changed from " + std::to_string(rate) + "!");
    };
    struct TimerCase {
        const char* script;
        std::int16_t before, after;
        bool complained;
    } cases[] = {
        {"key 1", 20, 10, false},
        {"key 3", 20, 30, false},
        {"key 5", 0, 50, false},
        {"key ESC", 20, 20, false},
        {"click left 5 5", 20, 20, false},
        {"click right 5 5\nwait 1\nkey x", 20, 20, true},
        {"key 6\nwait 1\nkey x", 20, 20, true},
        {"key 0\nwait 1\nkey x", 40, 40, true},
        {"key F1\nwait 1\nkey x", 20, 20, true},
        {"key ENTER\nwait 1\nkey x", 20, 20, true},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.script);
        grouptest::GroupRig rig(c.script);
        std::int16_t rate = c.before;
        AskUpdateRate(rig.dialogs, rate);
        EXPECT_EQ(rate, c.after);
        // The question is drawn before the answer arrives, so it shows the old rate even when the
        // key changes it.
        BoxList expected{question(c.before)};
        if (c.complained) expected.push_back(unchanged(c.before));
        EXPECT_EQ(grouptest::Boxes(rig), expected);
        EXPECT_TRUE(rig.Restored());
    }
}

}  // namespace
}  // namespace shell
