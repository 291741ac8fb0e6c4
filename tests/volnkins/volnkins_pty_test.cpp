// The real volnkins on a pseudo-terminal: typed step by step and in one burst, the terminal
// closed under it, and its keys from a file that ends.

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include "installer_rig.h"
#include "support/pty_session.h"

namespace volnkins::testing {
namespace {

using Names = std::vector<std::string>;
using testsupport::PtySession;
using testsupport::Slurp;

const std::string kVolnkins = VOLINK_BIN_DIR "/volnkins";

bool Cooked(const termios& t) {
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_iflag & ICRNL);
}

std::string Repeat(const std::string& s, int n) {
    std::string all;
    for (int i = 0; i < n; ++i)
        all += s;
    return all;
}

// A file's line of the copy report: its name, and doscmd's words from column 15.
std::string CopiedRow(const std::string& name) {
    return name + std::string(14 - name.size(), ' ') + "        1 file(s) copied";
}

struct Step {
    std::string waitFor;  // on the screen before the keys go
    std::string send;
};

struct Scenario {
    std::string name;
    std::string help;  // VOLNKINS.HLP in the source directory, when not empty
    std::vector<Step> steps;
    std::string shown;     // in the transcript
    Names changes;         // of the tree, besides the help file
    std::string settings;  // C:\INST\TAVGROUP.INI, when the install goes there
    std::string lastRow;   // a row of the screen at the closing key
};

class VolnkinsOnPty : public ::testing::Test {
  protected:
    testsupport::TempTree tree;

    PtySession Start(Scene& scene, testsupport::PtyOptions options = {}) {
        options.directory = scene / "c/SRC";
        return PtySession({kVolnkins}, options);
    }
};

TEST_F(VolnkinsOnPty, InstallsAsTypedStepByStepOrInOneBurst) {
    const Scenario scenarios[] = {
        {"step by step",
         "",
         {{"install VOLINK?", "C:\\INST\r"},
          {"(optional):", "D:\\GRP\r"},
          {"installing (y/n)?", "y"},
          {"directory (y/n)?", "y"},
          {"exit VOLNKINS.", " "}},
         "VOLINK was installed to 'C:\\INST'.",
         {"c/INST", "c/INST/TAVGROUP.INI", "c/INST/VO2TAV", "c/INST/VOLINK", "c/INST/VOLNKINS.INI"},
         "C:\\INST\r\nD:\\GRP\r\n",
         CopiedRow("VOLNKINS.INI")},
        // Typed ahead: the copies in between must not eat the keys; upper case is ignored.
        {"burst",
         "",
         {{"install VOLINK?", "C:\\INST\r\rYyNn "}},
         "VOLINK was installed to 'C:\\INST'.",
         {"c/INST", "c/INST/TAVGROUP.INI", "c/INST/VO2TAV", "c/INST/VOLINK"},
         "C:\\INST\r\nC:\\INST\r\n",
         CopiedRow("VO2TAV")},
        {"empty answer",
         "",
         {{"install VOLINK?", "\r\ry"}, {"exit VOLNKINS.", "x"}},
         "VOLINK was NOT installed.",
         {},
         "",
         "VOLINK was NOT installed."},
        {"help, then the current directory",
         "Help line one\r\n",
         {{"install VOLINK?", "?\r"}, {"Help line one", "k"}, {"install VOLINK?", "\\SRC\r\ry "}},
         "VOLINK was installed to '\\SRC'.",
         {"c/SRC/TAVGROUP.INI"},
         "",
         "VOLINK was installed to '\\SRC'."},
    };
    int n = 0;
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Scene scene(tree.Dir("run" + std::to_string(n++)));
        if (!s.help.empty()) scene.File("c/SRC/VOLNKINS.HLP", s.help);
        const auto before = Snapshot(scene.Root());
        PtySession pty = Start(scene);
        for (const Step& step : s.steps) {
            ASSERT_TRUE(pty.WaitFor(step.waitFor)) << step.waitFor << "\n" << pty.Snapshot().Text();
            if (step.waitFor == "exit VOLNKINS.") {
                EXPECT_TRUE(pty.Snapshot().Shows(s.lastRow)) << pty.Snapshot().Text();
            }
            ASSERT_TRUE(pty.Send(step.send));
        }
        const testsupport::ProgramEnd end = pty.WaitExit();
        EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
        const std::string transcript = pty.Transcript();
        EXPECT_NE(transcript.find(s.shown), std::string::npos) << transcript;
        // The banner's line drawn with its box-drawing glyph.
        EXPECT_NE(transcript.find(Repeat("\u2500", 80)), std::string::npos);
        EXPECT_TRUE(pty.Snapshot().Oddities().empty());
        const auto modes = pty.Modes();
        ASSERT_TRUE(modes);
        EXPECT_TRUE(Cooked(*modes));
        EXPECT_EQ(Changes(before, Snapshot(scene.Root())), s.changes);
        if (!s.settings.empty()) {
            EXPECT_EQ(Slurp(scene / "c/INST/TAVGROUP.INI"), s.settings);
            EXPECT_EQ(Slurp(scene / "c/INST/VOLINK"), "volink program");
        }
    }
}

TEST_F(VolnkinsOnPty, ClosingTheTerminalEndsItWithNothingWrittenOutsideTheInstallDirectory) {
    const std::vector<Step> steps = {{"install VOLINK?", "C:\\INST\r"},
                                     {"(optional):", "\r"},
                                     {"installing (y/n)?", "y"},
                                     {"directory (y/n)?", "y"},
                                     {"exit VOLNKINS.", ""}};
    for (const bool nohup : {false, true})
        for (std::size_t closeAt = 1; closeAt <= steps.size(); ++closeAt) {
            SCOPED_TRACE(steps[closeAt - 1].waitFor + (nohup ? " under nohup" : ""));
            Scene scene(tree.Dir("run" + std::to_string(closeAt) + (nohup ? "n" : "")));
            const auto before = Snapshot(scene.Root());
            testsupport::PtyOptions options;
            if (nohup) options.ignoredSignals = {SIGHUP};
            PtySession pty = Start(scene, options);
            for (std::size_t i = 0; i < closeAt; ++i) {
                ASSERT_TRUE(pty.WaitFor(steps[i].waitFor)) << pty.Snapshot().Text();
                if (i + 1 < closeAt) {
                    ASSERT_TRUE(pty.Send(steps[i].send));
                }
            }
            pty.CloseTerminal();
            const testsupport::ProgramEnd end = pty.WaitExit();
            // The hang-up, or with it ignored the keyboard's end, stops it with exit code 0.
            EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
            for (const std::string& changed : Changes(before, Snapshot(scene.Root()))) {
                EXPECT_TRUE(changed == "c/INST" || changed.starts_with("c/INST/")) << changed;
                EXPECT_EQ(changed.find("/."), std::string::npos) << changed;
            }
            const bool installed = closeAt == steps.size();
            EXPECT_EQ(fs::exists(scene / "c/INST/TAVGROUP.INI"), installed);
            if (installed) {
                EXPECT_EQ(Slurp(scene / "c/INST/TAVGROUP.INI"), "C:\\INST\r\nC:\\INST\r\n");
            }
        }
}

TEST_F(VolnkinsOnPty, KeysFromAFileThatEndsStopItWithExitCodeZeroAndAReason) {
    Scene scene(tree.Root());
    const fs::path keys = scene.File("keys.txt", "C:\\INST\r\r");
    const auto before = Snapshot(scene.Root());
    testsupport::PtyOptions options;
    options.input = keys;
    PtySession pty = Start(scene, options);
    const testsupport::ProgramEnd end = pty.WaitExit();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
    EXPECT_TRUE(pty.WaitForTranscript("volnkins: stopped: the keyboard input ended"))
        << pty.Transcript();
    EXPECT_NE(pty.Transcript().find("installing (y/n)?"), std::string::npos);
    EXPECT_EQ(Changes(before, Snapshot(scene.Root())), Names{});
    const auto modes = pty.Modes();
    ASSERT_TRUE(modes);
    EXPECT_TRUE(Cooked(*modes));
}

}  // namespace
}  // namespace volnkins::testing
