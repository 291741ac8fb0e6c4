// Every file volink replaces, written under a disk that fills up, a full disk and a
// read-only directory, through the real commands: the outcome is the message or the fatal
// report, the old file stays byte for byte, and no temporary file is left beside it. Each
// case also runs with no fault, as the control: the file is then written as it should be.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "volink/model/tav_reader.h"
#include "volink/model/tav_writer.h"
#include "volink_rig.h"

namespace failure {
namespace {

using testsupport::ProgramRig;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

constexpr const char* kSave = "click left 111 30\n";
constexpr const char* kQuit = "click left 183 75\nkey y\n";
constexpr const char* kGroup = "click right 39 30\n";  // the group command (right on LOAD)
constexpr const char* kUpdate = "click right 183 75\n";

// The expected outcome of one fault, and the names below the tree that may change.
struct Expected {
    std::string outcome;
    Names changed;
};

// One file replaced by one command: the rig prepared by `prepare`, the script up to the
// fault and the steps under it, and for each fault what must come of it. With `file` the
// disk faults are run once more with no old file: the outcome must be the same, and the
// file is made only where the changes name it. The same run with no fault is the control:
// it must replace the file (`file`, or `written` where the case has no `file`) with
// `holds`, since a command that never wrote would keep every old file under every fault.
struct SaveCase {
    std::string what;
    std::vector<std::string> args = {};
    std::string before = "", tail;
    std::string dir = "";  // made read-only, relative to the tree ("" for its root)
    rlim_t room;           // what a disk that fills up still takes
    std::vector<std::string> messages = {};
    std::function<void(ProgramRig&)> prepare;
    std::function<std::string(ProgramRig&)> state = {};
    Expected fillsUp, full, readOnly;
    std::string file = "";  // relative to the tree
    Expected none = {};
    std::string holds = "";
    std::string written = "";
};

void Check(const SaveCase& c, Fault fault, bool oldFile) {
    SCOPED_TRACE(c.what + ", " + FaultName(fault) + (oldFile ? "" : ", no old file"));
    ProgramRig rig(c.before + c.tail);
    // As volink writes it back, so that the rewrite at start-up changes nothing.
    testsupport::WriteText(rig.tree / "TAVGROUP.INI", "C:\r\nC:\\GROUPS\r\n");
    if (c.prepare) c.prepare(rig);
    if (!oldFile) fs::remove(rig.tree / c.file);
    std::optional<ReadOnlyDirectory> locked;
    if (fault == Fault::kReadOnly) {
        locked.emplace(rig.tree.Root(), rig.tree.Root() / c.dir);
        if (!locked->WhyNot().empty()) {
            GTEST_SKIP() << "no read-only directory: " << locked->WhyNot();
        }
    }
    const auto before = Snapshot(rig.tree.Root());
    std::function<std::string()> state;
    if (c.state) state = [&] { return c.state(rig); };
    const std::string outcome =
        RunWithFault(rig, c.args, {fault, c.room, c.tail}, c.messages, state);
    const Expected& want = fault == Fault::kDiskFillsUp ? c.fillsUp
                           : fault == Fault::kDiskFull  ? c.full
                           : fault == Fault::kReadOnly  ? c.readOnly
                                                        : c.none;
    EXPECT_EQ(outcome, want.outcome);
    locked.reset();
    EXPECT_EQ(Changes(before, Snapshot(rig.tree.Root())), want.changed);
    EXPECT_EQ(HiddenFiles(rig.tree.Root()), Names{});
    if (fault == Fault::kNone) {
        EXPECT_EQ(testsupport::Slurp(rig.tree / (c.written.empty() ? c.file : c.written)), c.holds);
    }
}

void Check(const SaveCase& c) {
    Check(c, Fault::kNone, true);
    for (Fault fault : kFaults)
        Check(c, fault, true);
    if (!c.file.empty())
        for (Fault fault : {Fault::kDiskFillsUp, Fault::kDiskFull})
            Check(c, fault, false);
}

std::string Model(ProgramRig& rig) {
    return "model " + rig.program.Hierarchy.CurrentFileName + " with " +
           std::to_string(rig.program.Hierarchy.CurrentModel->Alternatives().Count()) +
           " alternatives";
}

const std::string kOldModel = "HIERARCHY\r\nthe old model, kept as it was\r\n";

TEST(VolinkSaves, TheModelSavedWithSave) {
    // The example in memory is saved over OLD.TAV, a short file of other content.
    const auto prepare = [](ProgramRig& rig) {
        rig.AddExample("CAR.TAV");
        testsupport::WriteText(rig.tree / "OLD.TAV", kOldModel);
    };
    const std::string opening = "Error in opening file 'OLD.TAV'.";
    const std::string writing = "Error in writing file 'OLD.TAV'.";
    const std::string kept = "; model CAR.TAV with 4 alternatives";
    // The control: the example in memory, saved under its new name.
    const std::string saved = model::FormatTav(
        *model::ReadTav(testsupport::Slurp(fs::path(VOLINK_EXAMPLES) / "CAR.TAV"), "CAR.TAV"),
        "OLD.TAV");
    Check({.what = "SAVE over a model",
           .args = {"CAR.TAV"},
           .before = std::string(kSave) + "type OLD\n",
           .tail = "key ENTER\nkey x\n" + std::string(kQuit),
           .room = 512,  // the model takes about 1,500 bytes
           .messages = {opening, writing},
           .prepare = prepare,
           .state = Model,
           .fillsUp = {"exit 0; shown: " + writing + kept, {"TAVCONV.BAT"}},
           .full = {"exit 0; shown: " + writing + kept, {"TAVCONV.BAT"}},
           // The installation directory itself is read-only: the end of the run cannot
           // empty the batch, which is the fatal report.
           .readOnly = {"status 5: Runtime error 5 (file access denied) in file TAVCONV.BAT; "
                        "shown: " +
                            opening + kept,
                        {}},
           .file = "OLD.TAV",
           .none = {"exit 0; model OLD.TAV with 4 alternatives", {"OLD.TAV", "TAVCONV.BAT"}},
           .holds = saved});
}

TEST(VolinkSaves, TheGroupLogWrittenBesideAModelSavedInGroupLinkMode) {
    // Group-link mode with the timer paused; the converter's report is large, so the model
    // fits where the log does not. The log is the fatal report; the model is saved by then.
    const std::string report = "file ANNA.MOD\r\n" + std::string(8000, 'r') + "\r\n";
    const auto prepare = [&](ProgramRig& rig) {
        rig.AddExample("CAR.TAV");
        testsupport::WriteText(rig.tree / "TAVGROUP.LOG", report);
        testsupport::WriteText(rig.tree / "CAR.LOG", "the old log\r\n");
    };
    // Without room for the model its save is the message and the run goes on to the
    // update, where the batch is the fatal report.
    Check({.what = "group log",
           .args = {"CAR.TAV", "0", "0", "G1.GRP"},
           .before = std::string(kSave) + "type CAR\n",
           .tail = "key ENTER\nkey x\n" + std::string(kUpdate),
           .room = 4096,
           .messages = {"Error in writing file 'CAR.TAV'.", "Error in opening file 'CAR.TAV'."},
           .prepare = prepare,
           .fillsUp = {"status 101: Runtime error 101 (disk write error) in file CAR.LOG",
                       {"CAR.TAV"}},
           .full = {"status 101: Runtime error 101 (disk write error) in file TAVCONV.BAT; "
                    "shown: Error in writing file 'CAR.TAV'.",
                    {}},
           .readOnly = {"status 5: Runtime error 5 (file access denied) in file TAVCONV.BAT; "
                        "shown: Error in opening file 'CAR.TAV'.",
                        {}},
           .file = "CAR.LOG",
           .none = {"exit 0", {"CAR.LOG", "CAR.TAV", "TAVCONV.BAT"}},
           .holds = "group directory:\r\nC:\\GROUPS\r\ngroup linking filter:\r\nG1.GRP\r\n\r\n"
                    "VO2TAV group linking comments:\r\n" +
                    report});
}

TEST(VolinkSaves, TheWeightsFile) {
    // In a directory of its own, so that a read-only one leaves the run to end as usual.
    const auto prepare = [](ProgramRig& rig) {
        rig.AddExample("CAR.TAV");
        rig.tree.File("OUT/W.TXT", "the old weights\r\n");
    };
    const std::string opening = "Error in opening file '\\OUT\\W.TXT'.";
    const std::string writing = "Error in writing file '\\OUT\\W.TXT'.";
    Check({.what = "weights file",
           .args = {"CAR.TAV"},
           .before = "click right 400 50\ntype \\OUT\\W.TXT\n",
           .tail = "key ENTER\nkey x\n" + std::string(kQuit),
           .dir = "OUT",
           .room = 64,  // the four lines take about 180 bytes
           .messages = {opening, writing},
           .prepare = prepare,
           .state = Model,
           .fillsUp = {"exit 0; shown: " + writing + "; model CAR.TAV with 4 alternatives",
                       {"TAVCONV.BAT"}},
           .full = {"exit 0; shown: " + writing + "; model CAR.TAV with 4 alternatives",
                    {"TAVCONV.BAT"}},
           .readOnly = {"exit 0; shown: " + opening + "; model CAR.TAV with 4 alternatives",
                        {"TAVCONV.BAT"}},
           .file = "OUT/W.TXT",
           .none = {"exit 0; model CAR.TAV with 4 alternatives", {"OUT/W.TXT", "TAVCONV.BAT"}},
           .holds = "Car A\t 1.9844599845E-01\t 3.9802296965E-01\r\n"
                    "Car B\t 1.5087328131E-01\t 3.2214640198E-01\r\n"
                    "Car C\t 1.7119565217E-01\t 3.7641509434E-01\r\n"
                    "Car D\t 1.4841269841E-01\t 3.1094877662E-01\r\n"});
}

TEST(VolinkSaves, TheSettingsWrittenByTheDirectoryCheckAtStartUp) {
    // The check rewrites TAVGROUP.INI at every start; here with an old file of other
    // content, so that a replacement would show.
    const auto prepare = [](ProgramRig& rig) {
        testsupport::WriteText(rig.tree / "TAVGROUP.INI", "C:\\\r\nC:\\GROUPS\\\r\n");
    };
    Check({.what = "TAVGROUP.INI at start-up",
           .tail = "key x\n" + std::string(kQuit),
           .room = 2,  // the two lines take 14 bytes, or 4 when there are no settings to read
           .prepare = prepare,
           .fillsUp = {"exit 0", {"TAVCONV.BAT"}},
           .full = {"exit 0", {"TAVCONV.BAT"}},
           .readOnly = {"status 5: Runtime error 5 (file access denied) in file TAVCONV.BAT", {}},
           .file = "TAVGROUP.INI",
           .none = {"exit 0", {"TAVCONV.BAT", "TAVGROUP.INI"}},
           .holds = "C:\r\nC:\\GROUPS\r\n"});
}

TEST(VolinkSaves, TheSettingsWrittenByTheGroupDirectoryCommandKeepTheModel) {
    // "/d" in the middle of a session, with a model in memory that is not saved.
    const auto prepare = [](ProgramRig& rig) { rig.AddExample("CAR.TAV"); };
    const std::string kept = "model CAR.TAV with 4 alternatives";
    Check(
        {.what = "TAVGROUP.INI by /d",
         .args = {"CAR.TAV"},
         .before = std::string(kGroup) + "type /d\n",
         .tail = "key ENTER\n" + std::string(kQuit),
         .room = 4,  // the new settings take 8 bytes
         .prepare = prepare,
         .state = Model,
         .fillsUp = {"exit 0; " + kept, {"TAVCONV.BAT"}},
         .full = {"exit 0; " + kept, {"TAVCONV.BAT"}},
         .readOnly = {"status 5: Runtime error 5 (file access denied) in file TAVCONV.BAT; " + kept,
                      {}},
         .none = {"exit 0; " + kept, {"TAVCONV.BAT", "TAVGROUP.INI"}},
         .holds = "C:\r\nC:\r\n",  // the group directory is the VOLINK directory again
         .written = "TAVGROUP.INI"});
}

TEST(VolinkSaves, TheGroupFileComposedWithTab) {
    // Two members in the group directory and an old group file naming another; Insert
    // marks all, Select writes the file.
    const auto prepare = [](ProgramRig& rig) {
        rig.AddExample("CAR.TAV");
        rig.tree.File("GROUPS/ANNA.MOD", "member");
        rig.tree.File("GROUPS/BEN.MOD", "member");
        rig.tree.File("GROUPS/G1.GRP", "OLD.MOD\r\n");
    };
    const std::string denied = "Access to G1.GRP denied.";
    const std::string kept = "model CAR.TAV with 4 alternatives";
    Check({.what = "group file",
           .args = {"CAR.TAV"},
           .before = std::string(kGroup) + "type G1\nkey TAB\nkey INSERT\n",
           .tail = "click right 300 10\nkey x\nkey ESC\n" + std::string(kQuit),
           .dir = "GROUPS",
           .room = 10,  // the three entries take 24 bytes
           .messages = {denied},
           .prepare = prepare,
           .state = Model,
           .fillsUp = {"exit 0; shown: " + denied + "; " + kept, {"TAVCONV.BAT"}},
           .full = {"exit 0; shown: " + denied + "; " + kept, {"TAVCONV.BAT"}},
           .readOnly = {"exit 0; shown: " + denied + "; " + kept, {"TAVCONV.BAT"}},
           .file = "GROUPS/G1.GRP",
           .none = {"exit 0; " + kept, {"GROUPS/G1.GRP", "TAVCONV.BAT"}},
           .holds = "ANNA.MOD\r\nBEN.MOD\r\nOLD.MOD\r\n"});
}

const std::string kOldBatch = "@echo off\r\nthe previous cycle's batch\r\n";
// The batch of the cycle for G1.GRP, with the timer it restarts volink with.
std::string GroupBatch(const std::string& timer) {
    return "@echo off\r\nC:\r\ncd \\GROUPS\r\nC:\\VO2TAV -rC:\\TAVGROUP.LOG @G1.GRP > "
           "C:\\TAVGROUP.TAV\r\nC:\r\ncd \\\r\nVOLINK TAVGROUP.TAV " +
           timer + " 0 G1.GRP\r\n";
}

TEST(VolinkSaves, TheUpdateBatchAtTheEndOfAGroupLinkRun) {
    const auto prepare = [](ProgramRig& rig) {
        rig.AddExample("CAR.TAV");
        testsupport::WriteText(rig.tree / "TAVCONV.BAT", kOldBatch);
    };
    const std::string fatal =
        "status 101: Runtime error 101 (disk write error) in file TAVCONV.BAT";
    Check({.what = "TAVCONV.BAT at the end of a group-link run",
           .args = {"CAR.TAV", "0", "0", "G1.GRP"},
           .before = "wait 1\n",
           .tail = kUpdate,
           .room = 64,  // the seven lines take about 150 bytes
           .prepare = prepare,
           .fillsUp = {fatal, {}},
           .full = {fatal, {}},
           .readOnly = {"status 5: Runtime error 5 (file access denied) in file TAVCONV.BAT", {}},
           .file = "TAVCONV.BAT",
           .none = {"exit 0", {"TAVCONV.BAT"}},
           .holds = GroupBatch("0")});
}

TEST(VolinkSaves, TheUpdateBatchWhenTheGroupCommandSwitchesGroupLinkModeOn) {
    const auto prepare = [](ProgramRig& rig) {
        rig.AddExample("CAR.TAV");
        testsupport::WriteText(rig.tree / "TAVCONV.BAT", kOldBatch);
    };
    const std::string fatal =
        "status 101: Runtime error 101 (disk write error) in file TAVCONV.BAT";
    Check({.what = "TAVCONV.BAT by the group command",
           .args = {"CAR.TAV"},
           .before = std::string(kGroup) + "type G1\n",
           .tail = "key ENTER\n" + std::string(kUpdate),
           .room = 64,
           .prepare = prepare,
           .fillsUp = {fatal, {}},
           .full = {fatal, {}},
           .readOnly = {"status 5: Runtime error 5 (file access denied) in file TAVCONV.BAT", {}},
           .file = "TAVCONV.BAT",
           .none = {"exit 0", {"TAVCONV.BAT"}},
           // The timer's default: the run was not started in group-link mode.
           .holds = GroupBatch("10")});
}

TEST(VolinkSaves, TheEmptyBatchAtTheEndOfANormalRun) {
    // An empty file takes no room, so only a read-only directory keeps it from being made.
    const auto prepare = [](ProgramRig& rig) {
        testsupport::WriteText(rig.tree / "TAVCONV.BAT", kOldBatch);
    };
    Check({.what = "empty TAVCONV.BAT",
           .before = "key x\n",
           .tail = kQuit,
           .room = 0,
           .prepare = prepare,
           .fillsUp = {"exit 0", {"TAVCONV.BAT"}},
           .full = {"exit 0", {"TAVCONV.BAT"}},
           .readOnly = {"status 5: Runtime error 5 (file access denied) in file TAVCONV.BAT", {}},
           .file = "TAVCONV.BAT",
           .none = {"exit 0", {"TAVCONV.BAT"}},
           .holds = ""});
}

TEST(VolinkSaves, TheMousePositionSavedWhenAGroupLinkRunOpensAPage) {
    // The old position names no element, so the start-up opens nothing and keeps it.
    const std::string old("\x01\x00\x70\x00", 4);
    const auto prepare = [&](ProgramRig& rig) {
        rig.AddExample("CAR.TAV");
        testsupport::WriteText(rig.tree / "mousepos.pos", old);
    };
    const std::string fatal =
        "status 101: Runtime error 101 (disk write error) in file mousepos.pos";
    Check({.what = "mousepos.pos",
           .args = {"CAR.TAV", "0", "0", "G1.GRP"},
           .before = "wait 1\n",
           .tail = "click left 230 272\nwait 1\nkey ESC\n",
           .room = 2,  // the position takes 4 bytes
           .prepare = prepare,
           .fillsUp = {fatal, {}},
           .full = {fatal, {}},
           // A file that cannot be created is refused; only a failed write is 101.
           .readOnly = {"status 5: Runtime error 5 (file access denied) in file mousepos.pos", {}},
           .file = "mousepos.pos",
           // The pointer's place on the page that opened.
           .none = {"exit 0", {"TAVCONV.BAT", "mousepos.pos"}},
           .holds = std::string("\xD2\x00\x10\x01", 4)});
}

}  // namespace
}  // namespace failure
