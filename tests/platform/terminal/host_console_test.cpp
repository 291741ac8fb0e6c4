// The host console on a real pseudo-terminal, through the probe program.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/io_error.h"
#include "platform/input/cp437.h"
#include "platform/input/dos_keys.h"
#include "platform/terminal/console.h"
#include "platform/terminal/host_console.h"
#include "platform/terminal/text_screen.h"
#include "support/pty_session.h"
#include "support/temp_tree.h"

namespace terminal {
namespace {

using testsupport::PtySession;

// The bytes a terminal sends for F10. The probe logs that key as 324, which is 256 for an extended
// key plus scan code 68, and ends when it reads it.
constexpr const char* kF10 = "\x1b[21~";

// Collects the lines of the probe's log, one key code or "EOF" each. Tests also call this while
// the probe is still running, so only lines closed by a line end count.
std::vector<std::string> LoggedKeys(const std::filesystem::path& log) {
    std::vector<std::string> keys;
    std::string text = testsupport::Slurp(log), line;
    for (char c : text) {
        if (c == '\n') {
            keys.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // A last line without its line end stays in `line` and is left out, so a half-written code is
    // never taken for a key.
    return keys;
}

// True only when all five flags are on. A half-restored terminal is therefore neither Cooked nor
// Raw, and fails whichever check a test makes.
bool Cooked(const termios& t) {
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG) &&
           (t.c_iflag & ICRNL) && (t.c_iflag & IXON);
}

bool Raw(const termios& t) {
    return !(t.c_lflag & ICANON) && !(t.c_lflag & ECHO) && (t.c_lflag & ISIG) &&
           !(t.c_iflag & ICRNL) && !(t.c_iflag & IXON);
}

class HostConsoleOnPty : public ::testing::Test {
  protected:
    // Builds the command line for the probe's "keys" mode. The first word of `extra` becomes the
    // probe's END argument, which selects how F10 ends it, or "hold".
    std::vector<std::string> Probe(std::vector<std::string> extra = {}) {
        std::vector<std::string> argv = {CONSOLE_PROBE, "keys", log_.string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return argv;
    }

    // Must stay declared before `log_`, whose initializer uses it: members are initialized in the
    // order of their declaration.
    testsupport::TempTree tree_;
    std::filesystem::path log_ = tree_ / "keys.log";
};

TEST_F(HostConsoleOnPty, RawWhileRunningAndRestoredAfterANormalEnd) {
    PtySession pty(Probe());
    ASSERT_TRUE(pty.WaitFor("READY")) << pty.Snapshot().Text();
    auto during = pty.Modes();
    ASSERT_TRUE(during);
    EXPECT_TRUE(Raw(*during));
    // Pairs are column, then row. READY and its line end leave the cursor at the start of row 2.
    EXPECT_EQ(pty.Cursor(), std::make_pair(1, 2));
    ASSERT_TRUE(pty.Send(kF10));
    const auto end = pty.WaitExit();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
    auto after = pty.Modes();
    ASSERT_TRUE(after);
    EXPECT_TRUE(Cooked(*after));
    EXPECT_TRUE(pty.Snapshot().CursorVisible());
    EXPECT_EQ(pty.Cursor().second, 25);  // below the rows the program used
    // The key was written on row 3. The line end sent from row 25 scrolls the screen by one, so it
    // is found on row 2 and READY is gone from the top.
    EXPECT_EQ(pty.Row(2), "KEY 324");    // the last key shown, moved up by the line end
    EXPECT_TRUE(pty.Snapshot().Oddities().empty());
}

// The probe calls Restore itself, then the destructor does it again.
TEST_F(HostConsoleOnPty, ASecondRestoreLeavesTheScreenAndTheCursorAlone) {
    PtySession pty(Probe({"restore"}));
    ASSERT_TRUE(pty.WaitFor("READY"));
    ASSERT_TRUE(pty.Send(kF10));
    const auto end = pty.WaitExit();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
    EXPECT_TRUE(Cooked(*pty.Modes()));
    // After READY comes a blank row 2 and the key on row 3. One scroll puts the blank row first
    // and the key second; another scroll would put the key on row 1.
    EXPECT_EQ(pty.Row(1), "");  // one line end below the rows, not two
    EXPECT_EQ(pty.Row(2), "KEY 324") << pty.Snapshot().Text();
    EXPECT_EQ(pty.Cursor(), std::make_pair(1, 25));
    EXPECT_TRUE(pty.Snapshot().CursorVisible());
}

TEST_F(HostConsoleOnPty, AClosedInputEndsTheKeysAtOnce) {
    for (const bool outputToo : {false, true}) {
        // The probe appends to its log, so the "EOF" of the first round would still be there in
        // the second.
        std::filesystem::remove(log_);
        testsupport::PtyOptions options;
        options.closeInput = true;
        options.closeOutput = outputToo;
        PtySession pty(Probe(), options);
        const auto end = pty.WaitExit();
        // Code 4 is what the probe returns after catching dos::IoError, so the console reported
        // the end as an exception and the probe ended by itself.
        EXPECT_TRUE(end.exited && end.code == 4) << outputToo << ": " << end.Describe();
        EXPECT_EQ(LoggedKeys(log_), std::vector<std::string>{"EOF"}) << outputToo;
    }
}

TEST_F(HostConsoleOnPty, KeysInABurstArriveInOrder) {
    PtySession pty(Probe());
    ASSERT_TRUE(pty.WaitFor("READY"));
    // One write mixes plain bytes, CR LF, DEL, two UTF-8 characters and several forms of escape
    // sequence, so a key boundary found wrongly shifts or alters what follows it in the log.
    ASSERT_TRUE(pty.Send(std::string("ab\x1b[A\r\n\x7f\xc3\xa9\xe2\x94\x80\x1b[2~\t") +
                         "\x1b[1;5D" + "\x1bOP" + "z" + kF10));
    const auto end = pty.WaitExit();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
    // CR LF gives the single 13, and DEL gives 8. The UTF-8 characters become their code page
    // bytes 130 and 196. Extended keys are 256 plus the scan code: 328 is up (72), 338 insert
    // (82), 331 left (75) with its modifier ignored, 315 F1 (59).
    EXPECT_EQ(LoggedKeys(log_),
              (std::vector<std::string>{"97", "98", "328", "13", "8", "130", "196", "338", "9",
                                        "331", "315", "122", "324"}));
}

// In the test's own process, on pipes: what is sent, and the keys until the input ends.
TEST(HostConsoleOnPipes, SendsGlyphsAndKeepsThrowingAfterTheInputEnded) {
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const std::string typed = "a\x1b[B\xe2\x94\x80\x1b";
    ASSERT_EQ(write(in[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    // With no writer left, the console meets the end of the input right after the final ESC. Left
    // open, the read after that ESC would find no end.
    close(in[1]);
    {
        // The block makes the console's destructor run before the output pipe is read, so the line
        // end it sends on leaving is part of what is checked.
        HostConsole console(in[0], out[1]);
        // One console may exist at a time in a process; a second one is refused while the first
        // lives, even on the same descriptors.
        EXPECT_THROW({ HostConsole second(in[0], out[1]); }, std::logic_error);
        console.GotoXY(3, 2);
        // The length is given because the text holds a NUL, at which a plain C string would end.
        // CR and ESC are drawn as glyphs here and take a cell like any other byte, so six bytes
        // move the cursor from column 3 to column 9.
        console.Write(std::string("\xc4\x01\x00\x0d\x1b|", 6));
        EXPECT_EQ(console.WhereX(), 9);
        EXPECT_EQ(console.ReadKey(), 'a');
        EXPECT_EQ(console.ReadKey(), input::kExtendedKey + 80);
        EXPECT_EQ(console.ReadKey(), 196);
        EXPECT_EQ(console.ReadKey(), input::kKeyEsc);  // the input ended right after it
        // Asked twice, because the end of the input must be reported at each later call and not
        // only at the first.
        for (int i = 0; i < 2; ++i) {
            try {
                console.ReadKey();
                ADD_FAILURE() << "no exception";
            } catch (const dos::IoError& e) {
                EXPECT_EQ(e.Code(), dos::kDiskReadError);
                EXPECT_EQ(e.FileName(), "CON");
            }
        }
    }
    close(in[0]);
    // The test's own write end has to be closed before the loop below, which reads until end of
    // file and would otherwise wait forever.
    close(out[1]);
    std::string sent;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        sent.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    // Replays the sent bytes on an emulated terminal, so the test checks the resulting picture and
    // does not depend on which escape sequences the console chose.
    testsupport::VtScreen vt;
    vt.Feed(sent);
    // Row 2, moved up by the line end below the rows at the end.
    EXPECT_EQ(vt.Row(1), "  \u2500\u263A \u266A\u2190|");
    EXPECT_EQ(vt.Y(), 25);
    EXPECT_EQ(vt.Oddities(), std::vector<std::string>{});
}

TEST_F(HostConsoleOnPty, ALoneEscIsTheEscKeyOnceNothingFollows) {
    PtySession pty(Probe());
    ASSERT_TRUE(pty.WaitFor("READY"));
    ASSERT_TRUE(pty.Send("\x1b"));
    // Waiting for the key before typing on keeps the next bytes from being joined to this ESC.
    ASSERT_TRUE(pty.WaitFor("KEY 27"));
    ASSERT_TRUE(pty.Send("\x1b[B"));
    ASSERT_TRUE(pty.WaitFor("KEY 336"));
    ASSERT_TRUE(pty.Send(kF10));
    EXPECT_TRUE(pty.WaitExit().exited);
    EXPECT_EQ(LoggedKeys(log_), (std::vector<std::string>{"27", "336", "324"}));
}

TEST_F(HostConsoleOnPty, ASequenceSplitWithinTheWaitIsOneKey) {
    using namespace std::chrono_literals;
    PtySession pty(Probe());
    ASSERT_TRUE(pty.WaitFor("READY"));
    // The console waits 40 ms for the rest. A try whose halves this test could not send
    // within 25 ms of each other (a loaded machine) proves nothing and is made again.
    bool inTime = false;
    for (int attempt = 0; attempt < 5 && !inTime; ++attempt) {
        // The log grows with each try, so a try is judged by what was added after this count.
        const std::size_t before = LoggedKeys(log_).size();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(pty.Send("\x1b["));
        std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(pty.Send("B"));
        // The time runs from before the first half to after the second, so it can only overstate
        // the gap between them. Under 25 ms here, the second half was surely sent within the
        // console's 40 ms.
        inTime = std::chrono::steady_clock::now() - start < 25ms;
        ASSERT_TRUE(pty.WaitUntil([&] { return LoggedKeys(log_).size() > before; }));
        const auto keys = LoggedKeys(log_);
        EXPECT_EQ(keys.size(), before + 1);  // one key, however the wait went
        // In a late try the started sequence may have been dropped, leaving the B as a plain key.
        // That is still one key, but not the arrow 336, so the code is checked only when the try
        // was in time.
        if (inTime) {
            EXPECT_EQ(keys.back(), "336");
        }
    }
    EXPECT_TRUE(inTime) << "no try in time";
    ASSERT_TRUE(pty.Send(kF10));
    EXPECT_TRUE(pty.WaitExit().exited);
}

// One way for the probe to die by a signal. A nonzero `sent` decides the case and `typed` is then
// not used.
struct SignalCase {
    const char* name;
    std::vector<std::string> probeEnd = {};  // how F10 ends the probe
    std::string typed = "";                  // sent through the terminal's line discipline, or
    int sent = 0;                            // sent with kill()
    int expected;
};

// Covers signals typed at the keyboard, sent from outside and raised by the program itself. In
// each case the parent must still see death by that very signal, so the console may not turn it
// into a normal exit after cleaning up.
TEST_F(HostConsoleOnPty, ASignalRestoresTheModesAndStillEndsTheProgram) {
    const std::vector<SignalCase> cases = {
        {.name = "Ctrl-C", .typed = "\x03", .expected = SIGINT},
        {.name = "Ctrl-\\", .typed = "\x1c", .expected = SIGQUIT},
        {.name = "SIGTERM", .sent = SIGTERM, .expected = SIGTERM},
        {.name = "abort()", .probeEnd = {"abort"}, .typed = kF10, .expected = SIGABRT},
        {.name = "an uncaught exception",
         .probeEnd = {"throw"},
         .typed = kF10,
         .expected = SIGABRT},
    };
    for (const auto& c : cases) {
        PtySession pty(Probe(c.probeEnd));
        ASSERT_TRUE(pty.WaitFor("READY")) << c.name;
        // Without raw mode at this point, finding the modes cooked afterwards would prove nothing.
        ASSERT_TRUE(Raw(*pty.Modes())) << c.name;
        if (c.sent)
            pty.Signal(c.sent);
        else
            ASSERT_TRUE(pty.Send(c.typed));
        const auto end = pty.WaitExit();
        EXPECT_TRUE(!end.exited && end.signal == c.expected) << c.name << ": " << end.Describe();
        const auto modes = pty.Modes();
        ASSERT_TRUE(modes) << c.name;
        EXPECT_TRUE(Cooked(*modes)) << c.name;
        EXPECT_TRUE(pty.Snapshot().CursorVisible()) << c.name;
        // The cursor ends at the start of row 25, as after a normal end, so what the shell prints
        // next does not overwrite the program's rows.
        EXPECT_EQ(pty.Cursor(), std::make_pair(1, 25)) << c.name;
    }
}

// std::exit does not unwind the stack, so the destructor of the console, a local of the probe's
// main, does not run here. The modes must come back by another way.
TEST_F(HostConsoleOnPty, ExitFromInsideRestoresTheModes) {
    PtySession pty(Probe({"exit"}));
    ASSERT_TRUE(pty.WaitFor("READY"));
    ASSERT_TRUE(pty.Send(kF10));
    const auto end = pty.WaitExit();
    EXPECT_TRUE(end.exited && end.code == 5) << end.Describe();
    EXPECT_TRUE(Cooked(*pty.Modes()));
}

TEST_F(HostConsoleOnPty, StopPutsTheModesBackAndContinueRedrawsInRawMode) {
    PtySession pty(Probe());
    ASSERT_TRUE(pty.WaitFor("READY"));
    ASSERT_TRUE(pty.Send("k"));
    ASSERT_TRUE(pty.WaitFor("KEY 107"));
    ASSERT_TRUE(pty.Send("\x1a"));  // Ctrl-Z
    ASSERT_TRUE(pty.WaitStopped());
    EXPECT_TRUE(Cooked(*pty.Modes()));
    // The stand-in shell wrote over the screen.
    ASSERT_TRUE(pty.WaitFor("Stopped"));
    EXPECT_FALSE(pty.Snapshot().Shows("READY"));

    pty.Continue();
    // The probe itself draws nothing on being continued, since it is waiting for a key. READY and
    // the old key can come back only from the console's own copy of the screen.
    ASSERT_TRUE(pty.WaitUntil([&] {
        const auto s = pty.Snapshot();
        return s.Shows("READY") && s.Shows("KEY 107") && !s.Shows("Stopped");
    })) << pty.Snapshot().Text();
    EXPECT_TRUE(Raw(*pty.Modes()));
    EXPECT_EQ(pty.Row(1), "READY");
    EXPECT_EQ(pty.Row(3), "KEY 107");
    ASSERT_TRUE(pty.Send("m"));
    ASSERT_TRUE(pty.WaitFor("KEY 109"));

    // And again: the stop is handled each time.
    ASSERT_TRUE(pty.Send("\x1a"));
    ASSERT_TRUE(pty.WaitStopped());
    EXPECT_TRUE(Cooked(*pty.Modes()));
    pty.Continue();
    // By now 109 has replaced 107 on row 3, so this redraw must show the screen as it was at the
    // second stop and not at the first.
    ASSERT_TRUE(pty.WaitUntil([&] {
        const auto s = pty.Snapshot();
        return s.Shows("KEY 109") && !s.Shows("Stopped");
    })) << pty.Snapshot().Text();
    EXPECT_TRUE(Raw(*pty.Modes()));
    ASSERT_TRUE(pty.Send(kF10));
    const auto end = pty.WaitExit();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
    // Neither Ctrl-Z shows up as a key (it would be 26), and no key typed around the two stops is
    // lost or doubled.
    EXPECT_EQ(LoggedKeys(log_), (std::vector<std::string>{"107", "109", "324"}));
    EXPECT_TRUE(Cooked(*pty.Modes()));
}

TEST_F(HostConsoleOnPty, ClosingTheTerminalEndsTheProgramPromptly) {
    testsupport::PtyOptions options;
    testsupport::WithoutLeakCheckAtExit(options);
    PtySession pty(Probe(), options);
    ASSERT_TRUE(pty.WaitFor("READY"));
    // From here on neither modes nor screen can be looked at, so the exit code and the log are the
    // only evidence.
    pty.CloseTerminal();
    const auto end = pty.WaitExit();
    // The hang-up is the end of the keys: the program ends its own way.
    EXPECT_TRUE(end.exited && end.code == 4) << end.Describe();
    EXPECT_EQ(LoggedKeys(log_), (std::vector<std::string>{"EOF"}));
}

// By default SIGHUP kills a process. Here it has to surface as the end of the input, which the
// probe turns into exit code 4.
TEST_F(HostConsoleOnPty, AHangUpSignalEndsTheKeysWithTheModesBack) {
    PtySession pty(Probe());
    ASSERT_TRUE(pty.WaitFor("READY"));
    ASSERT_TRUE(Raw(*pty.Modes()));
    pty.Signal(SIGHUP);  // the terminal itself stays open, so its modes can be seen
    const auto end = pty.WaitExit();
    EXPECT_TRUE(end.exited && end.code == 4) << end.Describe();
    EXPECT_TRUE(Cooked(*pty.Modes()));
    EXPECT_TRUE(pty.Snapshot().CursorVisible());
}

// The probe holds the keys after "w" until the hang-up, and stays after the end of the
// input, so the terminal can be seen while the console still exists.
TEST_F(HostConsoleOnPty, AHangUpPutsTheModesBackAtOnceAndDropsTheKeysTypedAhead) {
    // In this mode the probe blocks SIGHUP and SIGCONT before it creates the console and lets them
    // in only inside sigsuspend. The hang-up therefore takes effect at a known point, after "w"
    // was shown and before the next ReadKey.
    PtySession pty(Probe({"hold"}));
    ASSERT_TRUE(pty.WaitFor("READY"));
    ASSERT_TRUE(pty.Send("wxyz"));  // one burst: x, y and z wait in the console
    ASSERT_TRUE(pty.WaitFor("KEY 119"));
    ASSERT_TRUE(Raw(*pty.Modes()));
    pty.Signal(SIGHUP);
    ASSERT_TRUE(pty.WaitFor("END 1")) << pty.Snapshot().Text();
    EXPECT_TRUE(Cooked(*pty.Modes()));
    EXPECT_TRUE(pty.Snapshot().CursorVisible());
    // 120, 121 and 122 are missing: the keys already received are dropped, and the next ReadKey
    // reports the end.
    EXPECT_EQ(LoggedKeys(log_), (std::vector<std::string>{"119", "EOF"}));
    // A continue after the hang-up (a shell sends one) brings no raw mode back.
    pty.Signal(SIGCONT);
    // sigsuspend returns only after a signal handler has run, so "END 2" shows that the continue
    // was handled before the modes are checked.
    ASSERT_TRUE(pty.WaitFor("END 2")) << pty.Snapshot().Text();
    EXPECT_TRUE(Cooked(*pty.Modes()));
    // SIGTERM is not among the blocked signals, and this probe would otherwise wait forever.
    pty.Signal(SIGTERM);
    const auto end = pty.WaitExit();
    EXPECT_TRUE(!end.exited && end.signal == SIGTERM) << end.Describe();
}

// A program started with SIGHUP ignored must not install its own handling of it. With the signal
// out of play, the end of the keys has to come from reading the closed terminal.
TEST_F(HostConsoleOnPty, AnIgnoredHangUpStaysIgnoredAndTheClosedTerminalEndsTheKeys) {
    testsupport::PtyOptions options;
    options.ignoredSignals = {SIGHUP};
    testsupport::WithoutLeakCheckAtExit(options);
    PtySession pty(Probe(), options);
    ASSERT_TRUE(pty.WaitFor("READY"));
    pty.Signal(SIGHUP);
    ASSERT_TRUE(pty.Send("x"));
    ASSERT_TRUE(pty.WaitFor("KEY 120"));  // still running
    pty.CloseTerminal();
    const auto end = pty.WaitExit();
    EXPECT_TRUE(end.exited && end.code == 4) << end.Describe();
    EXPECT_EQ(LoggedKeys(log_), (std::vector<std::string>{"120", "EOF"}));
}

TEST_F(HostConsoleOnPty, InputFromAPipeIsReadAsKeysAndTheModesAreLeftAlone) {
    const auto fifo = tree_ / "keys.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    testsupport::PtyOptions options;
    options.input = fifo;
    PtySession pty(Probe(), options);
    // Opening a FIFO for writing waits until someone opens it for reading, so this returns once
    // the probe has its input.
    const int writer = open(fifo.c_str(), O_WRONLY);  // meets the probe opening it
    ASSERT_GE(writer, 0);
    ASSERT_TRUE(pty.WaitFor("READY"));
    EXPECT_TRUE(Cooked(*pty.Modes()));
    const std::string keys = "ab\r\n\x1b[A\xc3\xa9\x1b";
    ASSERT_EQ(write(writer, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    // The writer is still open, so this ESC is delivered because nothing followed it in time, not
    // because the input ended.
    ASSERT_TRUE(pty.WaitFor("KEY 27"));
    EXPECT_TRUE(Cooked(*pty.Modes()));
    close(writer);
    const auto end = pty.WaitExit();
    EXPECT_TRUE(end.exited && end.code == 4) << end.Describe();
    EXPECT_EQ(LoggedKeys(log_),
              (std::vector<std::string>{"97", "98", "13", "328", "130", "27", "EOF"}));
}

// Runs the probe with its input and output on pipes; the output pipe has no reader.
TEST_F(HostConsoleOnPty, OutputToAPipeWithoutReaderNeitherKillsNorStopsTheProgram) {
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child may use only dup2, close, signal and exec here. It also has to close its spare
    // pipe ends: holding in[1] would keep its own input from ending, and holding out[0] would
    // leave the output pipe a reader.
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        // An ignored signal stays ignored across exec. Setting the default makes sure that a write
        // to the broken pipe would kill the probe unless the console itself deals with SIGPIPE.
        signal(SIGPIPE, SIG_DFL);
        execl(CONSOLE_PROBE, CONSOLE_PROBE, "keys", log_.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit leaves without running the test program's exit
        // handlers in the child, and 127 fails the status check below.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(out[0]);  // nobody reads the screen
    const std::string keys = std::string("q\x7f") + kF10;
    ASSERT_EQ(write(in[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    close(in[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(LoggedKeys(log_), (std::vector<std::string>{"113", "8", "324"}));
}

// Screen operations for the probe's "ops" mode, and the same applied to a TextScreen.
struct Op {
    char kind;  // 'C' clear, 'N' line end, 'G' go to, 'W' write, 'F' flush
    int x = 0, y = 0;
    std::string bytes;
};

Op Clear() {
    return {'C', 0, 0, ""};
}
Op Line() {
    return {'N', 0, 0, ""};
}
Op Go(int x, int y) {
    return {'G', x, y, ""};
}
Op Put(std::string bytes) {
    return {'W', 0, 0, std::move(bytes)};
}
Op Flush() {
    return {'F', 0, 0, ""};
}

// Writes the operations in the form the probe's Draw reads: Go(79, 1) and Put("ABC") become the
// lines "G 79 1" and "W 41 42 43". Hex keeps blanks and line ends within the written bytes from
// being taken for separators.
std::string OpsText(const std::vector<Op>& ops) {
    std::string text;
    for (const auto& op : ops) {
        text += op.kind;
        if (op.kind == 'G') text += " " + std::to_string(op.x) + " " + std::to_string(op.y);
        // The unsigned type matters: a signed char 0xC4 would be widened to a negative int and
        // printed as ffffffc4.
        for (unsigned char b : op.bytes) {
            // Holds a blank, two hex digits and the closing NUL, the longest result for one byte.
            char hex[4];
            std::snprintf(hex, sizeof hex, " %x", b);
            text += hex;
        }
        text += "\n";
    }
    return text;
}

// Applies the same operations to the screen in memory. 'F' has no branch because a flush changes
// only what has reached the terminal, not what the screen should hold.
TextScreen Expected(const std::vector<Op>& ops) {
    TextScreen s;
    for (const auto& op : ops) {
        if (op.kind == 'C') s.Clear();
        if (op.kind == 'N') s.NewLine();
        if (op.kind == 'G') s.GotoXY(op.x, op.y);
        if (op.kind == 'W') s.Write(op.bytes);
    }
    return s;
}

// Empty when the terminal shows the screen glyph by glyph, with no attribute on, and the
// cursor in its place.
std::string Mismatch(const testsupport::VtScreen& vt, const TextScreen& want) {
    for (int y = 1; y <= kRows; ++y) {
        for (int x = 1; x <= kColumns; ++x) {
            if (vt.Styled(x, y))
                return "cell " + std::to_string(x) + "," + std::to_string(y) + " has attributes on";
            // The screen in memory holds code page bytes and the terminal shows Unicode, so the
            // byte is translated before comparing: 196 must appear as U+2500.
            const char32_t glyph = input::Cp437Glyph(want.At(x, y));
            if (vt.At(x, y) != glyph) {
                char text[96];
                std::snprintf(text, sizeof text, "cell %d,%d shows U+%04X, not U+%04X (byte %d)", x,
                              y, static_cast<unsigned>(vt.At(x, y)), static_cast<unsigned>(glyph),
                              want.At(x, y));
                return text;
            }
        }
    }
    if (vt.X() != want.X() || vt.Y() != want.Y())
        return "cursor at " + std::to_string(vt.X()) + "," + std::to_string(vt.Y()) + ", not " +
               std::to_string(want.X()) + "," + std::to_string(want.Y());
    return "";
}

class RenderingOnPty : public HostConsoleOnPty {
  protected:
    // Draws the operations through the host console and compares the terminal with the
    // screen in memory.
    // `before`: what the terminal was sent before the probe started.
    void ExpectShown(const std::vector<Op>& ops, const std::string& name, std::string before = "") {
        const auto file = tree_.File("ops.txt", OpsText(ops));
        testsupport::PtyOptions options;
        options.before = std::move(before);
        PtySession pty({CONSOLE_PROBE, "ops", file.string(), log_.string()}, options);
        const TextScreen want = Expected(ops);
        // The terminal catches up while the probe draws, so the comparison is repeated until it
        // fits or the wait gives up. The probe does not flush after its last operation; what is
        // pending has to be shown when it starts waiting for a key.
        const bool same = pty.WaitUntil([&] { return Mismatch(pty.Snapshot(), want).empty(); });
        EXPECT_TRUE(same) << name << ": " << Mismatch(pty.Snapshot(), want) << "\n"
                          << pty.Snapshot().Text();
        EXPECT_EQ(pty.Snapshot().Oddities(), std::vector<std::string>{}) << name;
        // F10 goes out only after the comparison, because the probe answers it by writing "KEY
        // 324" over row 3.
        pty.Send(kF10);
        const auto end = pty.WaitExit();
        EXPECT_TRUE(end.exited && end.code == 0) << name << ": " << end.Describe();
    }
};

TEST_F(RenderingOnPty, WrapAtColumn80AndScrollAtTheLastCell) {
    ExpectShown({Go(79, 1), Put("ABC")}, "wrap after column 80");
    ExpectShown({Put("top"), Go(80, 25), Put("Z")}, "scroll at 80,25");
    // x, y and z fill columns 78 to 80 of the last row, so the two line glyphs belong on the fresh
    // row that the scroll opens.
    ExpectShown({Go(78, 25), Put("xyz\xc4\xc4")}, "writing on after the scroll");
    ExpectShown({Put("a"), Go(1, 25), Line(), Line(), Put("b")}, "line ends at the bottom");
    ExpectShown({Put("gone"), Clear(), Go(5, 5), Go(81, 3), Put("k")},
                "clear, and an off-screen position ignored");
}

// Terminals may fill erased or scrolled-in cells with the attribute that is on at the time. The
// reset must therefore come before the first clear or scroll, not just before the first text.
TEST_F(RenderingOnPty, AttributesLeftOnByAnotherProgramAreResetBeforeDrawing) {
    const std::string reverse = "\x1b[7m";
    ExpectShown({Clear(), Put("abc")}, "a clear first", reverse);
    ExpectShown({Go(80, 25), Put("ZZ")}, "a scroll before the first flush", reverse);
}

TEST_F(RenderingOnPty, EveryByteShowsAsItsGlyph) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // The 256 bytes fill rows 1 to 3 and 16 cells of row 4. Control bytes such as BEL, BS, LF and
    // CR have to take a cell each, or all later glyphs would be shifted.
    ExpectShown({Put(all)}, "all bytes");
}

TEST_F(RenderingOnPty, RandomOperationsShowTheScreenInMemory) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        // A fixed seed repeats the same operations in each run, so the seed in a failure message
        // is enough to reproduce it.
        std::mt19937 random(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(random); };
        std::vector<Op> ops;
        for (int i = 0; i < 250; ++i) {
            const int what = pick(0, 99);
            // Out of 100 draws, 2 clear, 4 flush, 14 end the line, 25 move the cursor and 55
            // write. Clears are kept rare so that the screen fills and scrolls between them.
            if (what < 2) {
                ops.push_back(Clear());
            } else if (what < 6) {  // the terminal then shows what a later redraw replaces
                ops.push_back(Flush());
            } else if (what < 20) {
                ops.push_back(Line());
            } else if (what < 45) {
                // Both ranges reach past the 80 by 25 screen on purpose, to mix in positions that
                // must be ignored.
                ops.push_back(Go(pick(-2, 83), pick(-2, 28)));
            } else {
                Op w = Put("");
                // One write in four is 80 to 300 bytes long and so always wraps at least once; the
                // others are 0 to 30 bytes, the empty write included.
                const int length = pick(0, 3) == 0 ? pick(80, 300) : pick(0, 30);
                for (int k = 0; k < length; ++k)
                    w.bytes += static_cast<char>(pick(0, 255));
                ops.push_back(w);
            }
        }
        ExpectShown(ops, "seed " + std::to_string(seed));
    }
}

}  // namespace
}  // namespace terminal
