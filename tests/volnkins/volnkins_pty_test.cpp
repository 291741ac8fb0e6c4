// The real volnkins on a pseudo-terminal: typed step by step and in one burst, the terminal
// closed under it, its keys from a file that ends, started outside every drive, and its
// outputs into a pipe that nobody reads.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "installer_rig.h"
#include "support/pty_session.h"
#include "support/started_program.h"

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

std::string HelpLine(int i) {
    return (i < 10 ? "Help line 0" : "Help line ") + std::to_string(i);
}

// The help's lines first..last from the top row down, blank rows below.
std::vector<std::string> HelpScreen(int first, int last) {
    std::vector<std::string> rows;
    for (int i = first; i <= last; ++i)
        rows.push_back(HelpLine(i));
    rows.resize(25);
    return rows;
}

struct Step {
    std::string waitFor;  // on the screen before the keys go
    std::string send;
    std::vector<std::string> screen = {};  // when not empty, all 25 rows before the keys go
    std::pair<int, int> cursor = {};       // when set, where the cursor is then
};

struct Scenario {
    std::string name;
    std::function<void(Scene&)> setup;  // fixture files, when set
    std::vector<Step> steps;
    std::string shown;          // in the transcript
    Names changes;              // of the tree, besides the fixture
    std::string settings;       // C:\INST\TAVGROUP.INI, when the install goes there
    std::string lastRow;        // a row of the screen at the closing key
    std::string notShown = {};  // never in the transcript, when not empty
};

class VolnkinsOnPty : public ::testing::Test {
  protected:
    testsupport::TempTree tree;

    PtySession Start(Scene& scene, testsupport::PtyOptions options = {}) {
        if (options.directory.empty()) options.directory = scene / "c/SRC";
        return PtySession({kVolnkins}, options);
    }
};

TEST_F(VolnkinsOnPty, InstallsAsTypedStepByStepOrInOneBurst) {
    const Names copied = {"c/INST", "c/INST/TAVGROUP.INI", "c/INST/VO2TAV", "c/INST/VOLINK"};
    const Scenario scenarios[] = {
        {"step by step",
         {},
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
         {},
         {{"install VOLINK?", "C:\\INST\r\rYyNn "}},
         "VOLINK was installed to 'C:\\INST'.",
         copied,
         "C:\\INST\r\nC:\\INST\r\n",
         CopiedRow("VO2TAV")},
        // Without a drive for the install directory the group's drive is not taken.
        {"group with a drive, install directory without",
         {},
         {{"install VOLINK?", "\\INST\r"},
          {"(optional):", "D:\\GRP\r"},
          {"installing (y/n)?", "y"},
          {"directory (y/n)?", "n"},
          {"exit VOLNKINS.", " "}},
         "VOLINK was installed to '\\INST'.",
         copied,
         "\\INST\r\n\\INST\r\n",
         CopiedRow("VO2TAV")},
        {"listed names: letter case ignored, a blank counts",
         [](Scene& s) { s.File("c/SRC/VOLNKINS.INI", "volink\r\nVO2TAV \r\n"); },
         {{"install VOLINK?", "C:\\INST\r\ry"}, {"exit VOLNKINS.", " "}},
         "The following files are missing:\nVO2TAV \nVOLINK was NOT installed.",
         {},
         "",
         "VOLINK was NOT installed.",
         "Copying"},
        // Named to come first, so the package falls on the last, overwritten entry.
        {"a hundred files",
         [](Scene& s) {
             for (int i = 0; i < 97; ++i)
                 s.File("c/SRC/A" + std::to_string(1000 + i));
         },
         {{"install VOLINK?", "C:\\INST\r\ry"}, {"exit VOLNKINS.", " "}},
         "There are too many extra files to be copied.\nCan copy only the necessary files.\n",
         copied,
         "C:\\INST\r\nC:\\INST\r\n",
         CopiedRow("VO2TAV"),
         "not necessary"},
        {"an existing install directory",
         [](Scene& s) { s.File("c/INST/VOLINK", "old"); },
         {{"install VOLINK?", "C:\\INST\r\ry"},
          {"directory (y/n)?", "n"},
          {"already exists or can not create.", "y"},
          {"exit VOLNKINS.", " "}},
         "Directory 'C:\\INST' already exists or can not create.\n"
         "Do you want to continue with installing (y/n)?\n",
         {"c/INST/TAVGROUP.INI", "c/INST/VO2TAV", "c/INST/VOLINK"},
         "C:\\INST\r\nC:\\INST\r\n",
         "VOLINK was installed to 'C:\\INST'."},
        // The space bar gives one more line, any other key a further page of 25.
        {"help pages, then the current directory",
         [](Scene& s) {
             std::string help;
             for (int i = 1; i <= 60; ++i)
                 help += HelpLine(i) + "\r\n";
             s.File("c/SRC/VOLNKINS.HLP", help);
         },
         {{"install VOLINK?", "?\r"},
          {"Help line 25", " ", HelpScreen(1, 25)},
          {"Help line 26", "x", HelpScreen(2, 26)},
          {"Help line 51", "x", HelpScreen(27, 51)},
          {"Help line 60", "k", HelpScreen(37, 60), {80, 25}},
          {"install VOLINK?", "\\SRC\r\ry "}},
         "VOLINK was installed to '\\SRC'.",
         {"c/SRC/TAVGROUP.INI"},
         "",
         "VOLINK was installed to '\\SRC'."},
    };
    int n = 0;
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Scene scene(tree.Dir("run" + std::to_string(n++)));
        if (s.setup) s.setup(scene);
        const auto before = Snapshot(scene.Root());
        PtySession pty = Start(scene);
        for (const Step& step : s.steps) {
            ASSERT_TRUE(pty.WaitFor(step.waitFor)) << step.waitFor << "\n" << pty.Snapshot().Text();
            if (!step.screen.empty()) {
                EXPECT_TRUE(pty.WaitUntil([&] { return pty.Screen() == step.screen; }))
                    << pty.Snapshot().Text();
            }
            if (step.cursor != std::pair<int, int>{}) {
                EXPECT_TRUE(pty.WaitUntil([&] { return pty.Cursor() == step.cursor; }))
                    << pty.Cursor().first << "," << pty.Cursor().second;
            }
            if (step.waitFor == "exit VOLNKINS.") {
                EXPECT_TRUE(pty.Snapshot().Shows(s.lastRow)) << pty.Snapshot().Text();
            }
            ASSERT_TRUE(pty.Send(step.send));
        }
        const testsupport::ProgramEnd end = pty.WaitExit();
        EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
        const std::string transcript = pty.Transcript();
        EXPECT_NE(transcript.find(s.shown), std::string::npos) << transcript;
        if (!s.notShown.empty()) {
            EXPECT_EQ(transcript.find(s.notShown), std::string::npos) << transcript;
        }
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
            testsupport::WithoutLeakCheckAtExit(options);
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

TEST_F(VolnkinsOnPty, StartedOutsideEveryDriveItSaysSoAndTouchesNothing) {
    // Drive C: is mapped below the tree, and the program starts beside it. Its root holds a
    // list that a wrong source would take and install from.
    Scene scene(tree.Root());
    scene.File("c/VOLNKINS.INI", "VOLNKINS.INI\r\n");
    const fs::path keys = scene.File("keys.txt", "C:\\INST\r\ry ");
    const auto before = Snapshot(scene.Root());
    testsupport::PtyOptions options;
    options.directory = scene.Root();
    options.input = keys;
    PtySession pty = Start(scene, options);
    const testsupport::ProgramEnd end = pty.WaitExit();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
    const std::string said = "volnkins: stopped: the current directory " + scene.Root().string() +
                             " is on no drive; set VOLINK_DRIVE_X";
    EXPECT_TRUE(pty.WaitUntil([&] {
        std::string shown = pty.Transcript();
        std::erase(shown, '\n');  // wrapped at the last column
        return shown.find(said) != std::string::npos;
    })) << pty.Transcript();
    EXPECT_EQ(pty.Transcript().find("install VOLINK?"), std::string::npos);  // no dialogue
    EXPECT_EQ(Changes(before, Snapshot(scene.Root())), Names{});
    const auto modes = pty.Modes();
    ASSERT_TRUE(modes);
    EXPECT_TRUE(Cooked(*modes));
}

// Runs volnkins in `dir` with its keys from `keys` and both outputs into a pipe whose
// reader is gone, with SIGPIPE as a shell leaves it; how it ended.
testsupport::ProgramEnd RunIntoAClosedPipe(const fs::path& dir, const fs::path& keys) {
    testsupport::ProgramEnd end;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return end;
    close(pipeFds[0]);
    const std::string dirText = dir.string(), keysText = keys.string();
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGPIPE, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int in = open(keysText.c_str(), O_RDONLY);
        if (in < 0 || chdir(dirText.c_str()) != 0 || dup2(in, STDIN_FILENO) < 0 ||
            dup2(pipeFds[1], STDOUT_FILENO) < 0 || dup2(pipeFds[1], STDERR_FILENO) < 0)
            _exit(126);
        if (in != STDIN_FILENO) close(in);
        execl(kVolnkins.c_str(), kVolnkins.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    if (child < 0) return end;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kPtyTimeout;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            end.timedOut = true;
            return end;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

// Ended by a signal while a copy runs, the installer ends the copier first; the terminal
// is back as it was. The copier is a stand-in (COMSPEC) that waits for a signal. It ignores
// hang-ups: the terminal's session here ends with the installer, and its hang-up would end
// a copier that a shell's session, living on, would have left running.
TEST_F(VolnkinsOnPty, ASignalDuringACopyEndsTheCopierToo) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        Scene scene(tree.Dir(std::string("run") + sigabbrev_np(sig)));
        fs::create_directories(scene / "c/BIN");
        fs::copy_file(VOLINK_STAND_IN, scene / "c/BIN/COPIER");
        const fs::path pids = scene / "pids.txt";
        testsupport::PtyOptions options;
        options.environment = {{"COMSPEC", "C:\\BIN\\COPIER"},
                               {"VOLINK_TEST_PIDS", pids.string()},
                               {"VOLINK_TEST_NOHUP", "1"}};
        PtySession pty = Start(scene, options);
        for (const auto& [prompt, keys] :
             {std::pair{"install VOLINK?", "C:\\INST\r"}, std::pair{"(optional):", "\r"},
              std::pair{"installing (y/n)?", "y"}, std::pair{"directory (y/n)?", "y"}}) {
            ASSERT_TRUE(pty.WaitFor(prompt)) << pty.Snapshot().Text();
            ASSERT_TRUE(pty.Send(keys));
        }
        const auto copier = testsupport::StandInPids(pids, 1);
        ASSERT_EQ(copier.size(), 1u) << pty.Snapshot().Text();
        pty.Signal(sig);  // to the installer alone
        const testsupport::ProgramEnd end = pty.WaitExit();
        EXPECT_EQ(end.signal, sig) << end.Describe();
        EXPECT_TRUE(testsupport::GoneWithin(copier[0].first, std::chrono::seconds(1)));
        const auto modes = pty.Modes();
        ASSERT_TRUE(modes);
        EXPECT_TRUE(Cooked(*modes));
        EXPECT_EQ(testsupport::Entries(scene / "c/INST"), Names{});
    }
}

TEST_F(VolnkinsOnPty, ABrokenPipeForItsReportStillEndsWithExitCodeZero) {
    // The keys end after the closing prompt: the stop report goes to standard error. And
    // started outside every drive, it has only that line to write.
    Scene scene(tree.Root());
    const fs::path keys = scene.File("keys.txt", "C:\\INST\r\ryn");
    for (const fs::path& dir : {scene / "c/SRC", scene.Root()}) {
        SCOPED_TRACE(dir);
        const testsupport::ProgramEnd end = RunIntoAClosedPipe(dir, keys);
        EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
    }
    EXPECT_TRUE(fs::exists(scene / "c/INST/TAVGROUP.INI"));  // it did run to the end
}

}  // namespace
}  // namespace volnkins::testing
