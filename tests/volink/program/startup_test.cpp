// Start-up, the two modes, the timer and the end of a run.

#include <gtest/gtest.h>

#include "message_oracle.h"
#include "program_rig.h"

namespace {

using testsupport::FramesWithMessage;
using testsupport::ProgramRig;

// Scripts of clicks, keys and waits drive the whole program in-process through a ProgramRig, and
// the tests then inspect what the run left behind: page pixels, group settings, the loaded model
// and the kept frames. The steps left in a script tell where a run stopped: zero means it lasted
// to the final step, more than zero that it ended earlier. Files a run needs must be written
// before Run, and so must the KeepFrames call, because it installs the hook that collects the
// frames to be searched for messages.
constexpr const char* kExit = "click left 183 75\n";
// The same spot as EXIT, but with the right button. It ends a run in group-link mode without a
// question and does nothing in normal mode.
constexpr const char* kUpdate = "click right 183 75\n";
constexpr const char* kQuitQuestion = "Do you really want to quit?";
// The frame search compares the whole box, hint line included, so this question is only found when
// its own hint is passed instead of the default one.
constexpr const char* kQuitHint = "Answer 'y' if you really want to quit.";

// A file without a hierarchy: loads nothing and says nothing, so the work area shows only
// what the mode draws there.
void AddEmptyModel(ProgramRig& rig) {
    testsupport::WriteText(rig.tree.Root() / "E.TAV", "WEIGHTS\r\n");
}

// True when rows 110 to 349 of page 0 hold nothing but colour 9; a single pixel of a title or a
// box makes it false.
bool WorkAreaPlain(const ProgramRig& rig) {
    for (int y = 110; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            if (rig.Pixel(0, x, y) != 9) return false;
    return true;
}

TEST(Startup, NormalModeShowsPanelsAndTitleAndEndsOnExitYes) {
    ProgramRig rig(std::string(kExit) + "key y\n");
    rig.KeepFrames();
    EXPECT_EQ(rig.Run(), 0);
    // Both steps were used, so the run ended on the answer to the question and not on the click
    // alone.
    EXPECT_EQ(rig.host.StepsLeft(), 0u);
    EXPECT_FALSE(rig.program.Group.GroupMode);
    EXPECT_EQ(rig.program.Group.GroupParams, "DEFGROUP.GRP");
    EXPECT_EQ(rig.program.Group.UpdateRate, 10);
    EXPECT_EQ(FramesWithMessage(rig.frames, kQuitQuestion, kQuitHint), 1);
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(rig.Pixel(page, 1, 50), 15) << "command panel outline";
        EXPECT_EQ(rig.Pixel(page, 223, 50), 15) << "weights panel outline";
        EXPECT_EQ(rig.Pixel(page, 100, 15), 9) << "command panel";
        EXPECT_EQ(rig.Pixel(page, 5, 200), 9) << "work area";
    }
    // The same point is read on both pages: the button is drawn on page 0 only, while the panels
    // checked above are on both.
    EXPECT_EQ(rig.Pixel(0, 8, 22), 0) << "LOAD button";
    EXPECT_EQ(rig.Pixel(1, 8, 22), 9) << "no LOAD button on the comparison page";
    EXPECT_FALSE(WorkAreaPlain(rig)) << "the title screen";
    EXPECT_EQ(rig.Pixel(0, 320, 155), 9) << "the title leaves the space between its lines";
    EXPECT_EQ(rig.mouse.Held(1), false);
}

TEST(Startup, ExitAnsweredOtherwiseGoesOn) {
    // Three rounds of EXIT: n refuses, a click instead of a key refuses too, and a capital Y
    // accepts. The question therefore has to appear three times.
    ProgramRig rig(std::string(kExit) + "key n\n" + kExit + "click left 300 300\n" + kExit +
                   "key Y\n");
    rig.KeepFrames();
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(rig.host.StepsLeft(), 0u) << "the run went on after n and after a click";
    EXPECT_EQ(FramesWithMessage(rig.frames, kQuitQuestion, kQuitHint), 3);
}

TEST(Startup, ThreeParametersStayNormalWithTheTitleFourSwitchGroupLinkModeOn) {
    {
        ProgramRig rig(std::string(kExit) + "key y\n");
        AddEmptyModel(rig);
        EXPECT_EQ(rig.Run({"E.TAV", "30", "0"}), 0);
        EXPECT_FALSE(rig.program.Group.GroupMode);
        EXPECT_FALSE(WorkAreaPlain(rig));
    }
    {
        // Update alone is enough of a script here: group-link mode ends on it with no question to
        // answer.
        ProgramRig rig(kUpdate);
        AddEmptyModel(rig);
        EXPECT_EQ(rig.Run({"E.TAV", "30", "0", "-E", "MYGROUP.GRP"}), 0);
        EXPECT_EQ(rig.host.StepsLeft(), 0u);
        EXPECT_TRUE(rig.program.Group.GroupMode);
        EXPECT_EQ(rig.program.Group.UpdateRate, 30);
        EXPECT_EQ(rig.program.Group.PausedRate, 0);
        // The parameters from the fourth on are joined with single spaces; the file name and the
        // two rates are not part of them.
        EXPECT_EQ(rig.program.Group.GroupParams, "-E MYGROUP.GRP");
        EXPECT_TRUE(WorkAreaPlain(rig)) << "no title in group-link mode";
    }
}

TEST(Startup, GroupParametersAreKeptTo80Characters) {
    ProgramRig rig(kUpdate);
    AddEmptyModel(rig);
    std::vector<std::string> args = {"E.TAV", "0", "0"};
    // Joined with spaces the thirty names would take 229 characters: ten of 6, twenty of 7 and 29
    // spaces. That is well past the 79 that remain.
    for (int i = 0; i < 30; ++i)
        args.push_back("G" + std::to_string(i) + ".GRP");
    EXPECT_EQ(rig.Run(args), 0);
    EXPECT_EQ(rig.program.Group.GroupParams.size(), 79u);
    EXPECT_EQ(rig.program.Group.GroupParams.substr(0, 13), "G0.GRP G1.GRP");
}

TEST(Startup, RatesOutOfRangeAreReplacedBy10WithAMessage) {
    // The accepted values are 0 and the range up to 59; 59 and 60 test the upper edge. Text, an
    // empty argument, a negative number and one too large for a 32-bit int all end as 10 with one
    // message.
    struct Case {
        const char* rate;
        int expected;
        int messages;
    } cases[] = {{"5", 10, 1}, {"0", 0, 0}, {"59", 59, 0},          {"60", 10, 1},
                 {"x", 10, 1}, {"", 10, 1}, {"99999999999", 10, 1}, {"-10", 10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // A message waits for a key, so only the cases that expect one get the extra key before
        // Update.
        ProgramRig rig(std::string(c.messages ? "key x\n" : "") + kUpdate);
        rig.KeepFrames();
        AddEmptyModel(rig);
        EXPECT_EQ(rig.Run({"E.TAV", c.rate, "0", "X.GRP"}), 0);
        EXPECT_EQ(rig.program.Group.UpdateRate, c.expected);
        EXPECT_EQ(FramesWithMessage(rig.frames, "Out of range [10,59]. Using r=10."), c.messages);
    }
}

TEST(GroupLinkMode, EndsOnTheTimerOnEscAndOnUpdateButNotOnExitOrNew) {
    struct Case {
        const char* script;
        const char* rate;
        bool allApplied;
    } cases[] = {
        // EXIT and NEW do nothing; the timer of 10 seconds then ends the run.
        {"click left 183 75\nclick left 183 30\nwait 9000\nwait 1000\nwait 1\nwait 1\nwait "
         "1\nclick left 183 75",
         "10", false},
        {"key ESC", "0", true},
        {"click right 183 75", "0", true},
        // Paused: only Update, ESC (or a close) end it.
        {"wait 70000\nkey ESC", "0", true},
        // Pause (right button on SAVE) stops the timer: rate 0 after the exchange.
        {"click right 111 30\nwait 30000\nwait 30000\nclick right 183 75", "10", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ProgramRig rig(c.script);
        rig.KeepFrames();
        AddEmptyModel(rig);
        EXPECT_EQ(rig.Run({"E.TAV", c.rate, "0", "G.GRP"}), 0);
        // In the timer case the last click must remain unused, which shows that the timer ended
        // the run before it; in the others the final step is what ends it.
        EXPECT_EQ(rig.host.StepsLeft() == 0, c.allApplied);
        EXPECT_EQ(FramesWithMessage(rig.frames, kQuitQuestion, kQuitHint), 0);
    }
}

TEST(GroupLinkMode, NewDoesNothingThereAndUpdateNothingInNormalMode) {
    {
        ProgramRig rig("click left 183 30\nclick right 183 75\n");
        rig.AddExample("CAR.TAV");
        // Rate 0 keeps the timer out of it, so the run lasts until Update and the model can be
        // checked after the click on NEW.
        EXPECT_EQ(rig.Run({"CAR.TAV", "0", "0", "G.GRP"}), 0);
        EXPECT_EQ(rig.host.StepsLeft(), 0u);
        EXPECT_EQ(rig.program.Hierarchy.CurrentFileName, "CAR.TAV");
        EXPECT_EQ(rig.program.Hierarchy.CurrentModel->Alternatives().Count(), 4);
    }
    {
        // Had Update ended this run, the wait, the EXIT click and the key would be left over.
        ProgramRig rig(std::string(kUpdate) + "wait 1\n" + kExit + "key y\n");
        EXPECT_EQ(rig.Run(), 0);
        EXPECT_EQ(rig.host.StepsLeft(), 0u) << "the run went on after Update";
    }
}

TEST(GroupLinkMode, TheTimerCountsModuloOneMinute) {
    // The range message holds the start until second 55; the timer of 10 then runs out at
    // second 5 of the next minute, not before.
    for (const auto& [wait, ends] : {std::pair{9000, false}, std::pair{10000, true}}) {
        // With 9000 the clock reaches 55 + 9 = 64, second 4, and the closing Update click is still
        // needed. With 10000 it reaches 65, second 5, where the timer ends the run and leaves that
        // click unused.
        ProgramRig rig("wait 55000\nkey x\nwait " + std::to_string(wait) +
                       "\nwait 1\nwait 1\nclick right 183 75\n");
        AddEmptyModel(rig);
        EXPECT_EQ(rig.Run({"E.TAV", "5", "0", "G.GRP"}), 0);
        EXPECT_EQ(rig.program.Group.UpdateRate, 10);
        EXPECT_EQ(rig.host.StepsLeft() > 0, ends) << wait;
    }
}

TEST(GroupLinkMode, EndTurnsItOffAndExitThenAsks) {
    // The wait of 20 seconds is twice the timer's 10, so a timer still running after the first
    // click would end the run before EXIT is reached.
    ProgramRig rig("click right 183 30\nwait 20000\n" + std::string(kExit) + "key y\n");
    AddEmptyModel(rig);
    EXPECT_EQ(rig.Run({"E.TAV", "10", "0", "G.GRP"}), 0);
    EXPECT_EQ(rig.host.StepsLeft(), 0u);
    EXPECT_FALSE(rig.program.Group.GroupMode);
}

TEST(CloseWindow, AsksInNormalModeAndEndsGroupLinkModeAtOnce) {
    {
        ProgramRig rig("close\nkey y\n");
        rig.KeepFrames();
        EXPECT_EQ(rig.Run(), 0);
        EXPECT_EQ(rig.host.StepsLeft(), 0u);
        EXPECT_EQ(FramesWithMessage(rig.frames, kQuitQuestion, kQuitHint), 1);
    }
    {
        // Not quitting goes on; closing again while asked quits. The ESC a close produces
        // is no key of the user's.
        ProgramRig rig("close\nkey n\nwait 1\nclose\nclose\n");
        rig.KeepFrames();
        EXPECT_EQ(rig.Run(), 0);
        EXPECT_EQ(rig.host.StepsLeft(), 0u);
        // Two boxes for three closes: the last close answers the second question and opens none of
        // its own.
        EXPECT_EQ(FramesWithMessage(rig.frames, kQuitQuestion, kQuitHint), 2);
        EXPECT_NE(rig.program.Loop.LastKey, ui::kKeyEsc);
    }
    {
        // A dialog open when the window closes is answered with ESC first: the name typed
        // so far is not taken.
        ProgramRig rig("click left 39 30\ntype CAR\nclose\nkey y\n");
        // The file exists, so taking the typed name would load a model and change the name checked
        // below.
        rig.AddExample("CAR.TAV");
        rig.KeepFrames();
        EXPECT_EQ(rig.Run(), 0);
        EXPECT_EQ(rig.host.StepsLeft(), 0u);
        EXPECT_EQ(rig.program.Hierarchy.CurrentModel->Name(), "NoName");
    }
    {
        ProgramRig rig("close\n");
        rig.KeepFrames();
        AddEmptyModel(rig);
        // With rate 0 no timer can end the run, so it is the close that does.
        EXPECT_EQ(rig.Run({"E.TAV", "0", "0", "G.GRP"}), 0);
        EXPECT_EQ(rig.host.StepsLeft(), 0u);
        EXPECT_EQ(FramesWithMessage(rig.frames, kQuitQuestion, kQuitHint), 0);
    }
}

TEST(Installation, RefusingToRepairEndsTheRunBeforeTheLoop) {
    // The n refuses the repair and the x dismisses the message that follows. The EXIT steps are
    // there to be left over: they would be used up if the main loop started.
    ProgramRig rig("key n\nkey x\n" + std::string(kExit) + "key y\n", false);
    // The rig was told not to install, so this file is the only setting: it names a directory
    // other than the root of the drive, where the file itself lies.
    testsupport::WriteText(rig.tree.Root() / "TAVGROUP.INI", "C:\\ELSEWHERE\r\nC:\\GROUPS\r\n");
    rig.KeepFrames();
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(FramesWithMessage(rig.frames,
                                "Warning: VOLINK is not installed properly.@Set directories "
                                "to default?",
                                "Answer y(es) or n(o)."),
              1);
    EXPECT_EQ(FramesWithMessage(rig.frames, "Run VOLNKINS to reinstall VOLINK."), 1);
    EXPECT_GT(rig.host.StepsLeft(), 0u) << "the main loop never ran";
    EXPECT_FALSE(rig.gr.IsGraphicsMode());
}

TEST(Installation, MissingSettingsAreReportedAndTheRunGoesOn) {
    // No settings file is written at all. The first key dismisses the report, and the usual EXIT
    // and y then show that the main loop was reached.
    ProgramRig rig("key x\n" + std::string(kExit) + "key y\n", false);
    rig.KeepFrames();
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(rig.host.StepsLeft(), 0u);
    EXPECT_EQ(FramesWithMessage(rig.frames,
                                "VOLINK is not installed properly; cannot define group@"
                                "directory. (Run VOLNKINS)."),
              1);
    EXPECT_TRUE(rig.program.Dirs.VolinkDirectory.empty());
}

}  // namespace
