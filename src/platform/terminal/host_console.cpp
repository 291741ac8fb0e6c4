#include "platform/terminal/host_console.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/dos/ending_signals.h"
#include "platform/dos/io_error.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/text_screen.h"

namespace terminal {

namespace {

// Attributes off, cursor shown, cursor on the line below the 25 rows.
constexpr std::string_view kResetSequence = "\x1b[0m\x1b[?25h\x1b[25;1H\r\n";
// How long the bytes of one key may take to arrive after an ESC.
constexpr auto kEscapeWait = std::chrono::milliseconds(40);
// Buffered output beyond this is written at once.
constexpr std::size_t kFlushAt = 1 << 16;

// Signals that end the program (SIGABRT: abort() and an uncaught exception); a hang-up
// instead ends the input (see OnHangUp).
constexpr std::array<int, 4> kEndSignals = {SIGINT, SIGTERM, SIGQUIT, SIGABRT};

// What the signal handlers and the exit handler need. A handler has no other way to
// reach the console, so this is the one static of the terminal layer; the handlers
// touch it with async-signal-safe calls only.
struct SignalShared {
    volatile sig_atomic_t active = 0;     // a console exists
    volatile sig_atomic_t raw = 0;        // the terminal is in raw mode now
    volatile sig_atomic_t continued = 0;  // the program came back from a stop
    volatile sig_atomic_t hungUp = 0;     // the terminal hung up: no key can come any more
    int inFd = -1;
    int outFd = -1;
    bool outIsTty = false;
    termios saved{};
    int wakeWrite = -1;  // wakes a key wait after SIGCONT
    pid_t owner = 0;     // a forked child that has not yet run a program leaves it alone
    HostConsole* console = nullptr;
};

SignalShared shared;

void WriteAllFromSignal(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The terminal as it was, from a signal handler.
void RestoreFromSignal() {
    const int savedErrno = errno;
    if (getpid() != shared.owner) return;
    if (shared.raw) {
        tcsetattr(shared.inFd, TCSANOW, &shared.saved);
        shared.raw = 0;
    }
    // Only to a terminal: a pipe whose reader is gone would raise SIGPIPE here.
    if (shared.outIsTty) WriteAllFromSignal(shared.outFd, kResetSequence);
    errno = savedErrno;
}

void SetAction(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int s : kEndSignals)
        sigaddset(&action.sa_mask, s);
    sigaddset(&action.sa_mask, SIGHUP);
    sigaddset(&action.sa_mask, SIGTSTP);
    sigaddset(&action.sa_mask, SIGCONT);
    // Restarting keeps other code's blocking calls (waiting for a child) unaware of us.
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

// The signal once more with its default action, let through at once: the program ends
// or stops as it would have without us.
void RaiseWithDefaultAction(int sig) {
    SetAction(sig, SIG_DFL);
    raise(sig);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Ends the program with the same signal, so whoever started it sees how it ended.
void OnEndSignal(int sig) {
    RestoreFromSignal();
    dos::CleanUpForEndingSignal(sig);  // the copy it runs, and its temporary files
    RaiseWithDefaultAction(sig);
}

void WakeKeyWait() {
    shared.continued = 1;
    if (shared.wakeWrite >= 0) {
        const int savedErrno = errno;
        [[maybe_unused]] const ssize_t n = write(shared.wakeWrite, "c", 1);
        errno = savedErrno;
    }
}

void OnContinue(int) {
    WakeKeyWait();
}

// Once the terminal has hung up, further hang-ups (the terminal's and the shell's) must not
// end the program while it ends its own way, nor after the console put the old action back.
void IgnoreHangUps() {
    shared.hungUp = 1;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGHUP, &ignore, nullptr);
}

// A closed terminal is the end of the keyboard, not a reason to die: the modes go back at
// once, and the key wait wakes up to end the input, so the program ends its own way (the
// installer with its exit code 0).
void OnHangUp(int) {
    RestoreFromSignal();
    IgnoreHangUps();
    if (shared.wakeWrite >= 0) {
        const int savedErrno = errno;
        [[maybe_unused]] const ssize_t n = write(shared.wakeWrite, "h", 1);
        errno = savedErrno;
    }
}

void OnStop(int sig) {
    RestoreFromSignal();
    RaiseWithDefaultAction(sig);  // stopped here until SIGCONT
    SetAction(sig, OnStop);
    WakeKeyWait();
}

// Every signal the console handles, by slot of its saved actions.
struct HandledSignal {
    int sig;
    void (*handler)(int);
    bool terminalOnly;  // only when the input is a terminal (job control)
};

constexpr auto kHandled = [] {
    std::array<HandledSignal, kEndSignals.size() + 3> all{};
    std::size_t i = 0;
    for (int sig : kEndSignals)
        all[i++] = {sig, OnEndSignal, false};
    all[i++] = {SIGHUP, OnHangUp, false};
    all[i++] = {SIGTSTP, OnStop, true};
    all[i++] = {SIGCONT, OnContinue, true};
    return all;
}();

void RestoreAtExit() {
    if (shared.active && shared.console && getpid() == shared.owner) shared.console->Restore();
}

std::string CursorTo(int x, int y) {
    return "\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "H";
}

termios RawModes(const termios& cooked) {
    termios raw = cooked;
    raw.c_lflag &= ~(ICANON | ECHO | ECHOE | ECHOK | ECHONL | IEXTEN);
    raw.c_lflag |= ISIG;  // Ctrl-C and Ctrl-Z keep working
    raw.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | ISTRIP | INPCK | PARMRK);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

}  // namespace

struct HostConsole::State {
    int inFd;
    int outFd;
    bool inIsTty = false;
    bool wantRaw = false;  // raw mode until Restore
    bool resetShown = false;
    bool inputEnded = false;
    bool outputBroken = false;
    TextScreen screen;
    KeyDecoder keys;
    std::string out;
    bool redrawAll = false;  // the screen scrolled: all rows are drawn at the next flush
    int termX = 0;           // where the terminal's cursor is; 0 when not known
    int termY = 0;
    int wakeRead = -1;
    std::array<struct sigaction, kHandled.size()> oldActions{};
    std::array<bool, kHandled.size()> installed{};

    // Writes everything or gives up on a terminal that is gone; never raises SIGPIPE.
    void WriteAll(std::string_view bytes);
    void EmitCell(int x, int y, std::uint8_t code);
    void DrawAll();
    void ApplyRaw();
    void ResumeIfContinued();
};

void HostConsole::State::WriteAll(std::string_view bytes) {
    if (outputBroken || bytes.empty()) return;
    // A pipe whose reader is gone raises SIGPIPE on write: keep it blocked around the
    // write and take away the one this write raised, so the program sees EPIPE instead.
    sigset_t pipeSet, oldMask, pendingBefore;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &oldMask);
    sigpending(&pendingBefore);
    int tries = 0;
    while (!bytes.empty()) {
        const ssize_t n = write(outFd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            tries = 0;  // only a terminal that takes nothing for a while is given up
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && ++tries < 50) {
            pollfd p{outFd, POLLOUT, 0};
            poll(&p, 1, 100);
            continue;
        }
        if (n < 0 && errno == EPIPE && !sigismember(&pendingBefore, SIGPIPE)) {
            const timespec now{0, 0};
            sigtimedwait(&pipeSet, nullptr, &now);
        }
        outputBroken = true;  // the terminal is gone; later output is dropped
        break;
    }
    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
}

void HostConsole::State::EmitCell(int x, int y, std::uint8_t code) {
    if (x != termX || y != termY) out += CursorTo(x, y);
    out += GlyphUtf8(code);
    // After column 80 terminals differ (pending wrap), so the position is set anew.
    termX = x < kColumns ? x + 1 : 0;
    termY = y;
}

void HostConsole::State::DrawAll() {
    out += "\x1b[0m";  // attributes another program may have left
    for (int y = 1; y <= kRows; ++y) {
        out += CursorTo(1, y);
        out += "\x1b[2K";
        int last = kColumns;
        while (last > 0 && (screen.At(last, y) == ' ' || screen.At(last, y) == 0))
            --last;
        for (int x = 1; x <= last; ++x)
            out += GlyphUtf8(screen.At(x, y));
    }
    termX = termY = 0;
    redrawAll = false;
}

void HostConsole::State::ApplyRaw() {
    const termios raw = RawModes(shared.saved);
    // Set first: a signal arriving while the modes change must put them back. A stop in
    // between clears it, and the modes are raw again after tcsetattr.
    shared.raw = 1;
    shared.raw = tcsetattr(inFd, TCSADRAIN, &raw) == 0 ? 1 : 0;
}

void HostConsole::State::ResumeIfContinued() {
    if (!shared.continued) return;
    shared.continued = 0;
    char drain[64];
    while (read(wakeRead, drain, sizeof drain) > 0) {
    }
    if (wantRaw) ApplyRaw();
    // Whatever ran meanwhile drew on the terminal.
    out.clear();
    out += "\x1b[0m\x1b[H\x1b[2J";
    DrawAll();
    resetShown = false;
}

HostConsole::HostConsole(int inputFd, int outputFd) : state_(std::make_unique<State>()) {
    if (shared.active) throw std::logic_error("only one HostConsole may exist at a time");
    State& s = *state_;
    s.inFd = inputFd;
    s.outFd = outputFd;
    s.inIsTty = isatty(inputFd) == 1 && tcgetattr(inputFd, &shared.saved) == 0;
    // An input that is not open has no key to give: the input ends at once.
    s.inputEnded = fcntl(inputFd, F_GETFD) < 0;
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        // Above the standard descriptors: with 0 or 1 closed the pipe would take their
        // numbers, and the console would wait on its own wake pipe or read its output back.
        s.wakeRead = fcntl(wake[0], F_DUPFD_CLOEXEC, 3);
        shared.wakeWrite = fcntl(wake[1], F_DUPFD_CLOEXEC, 3);
        close(wake[0]);
        close(wake[1]);
        // The status flag O_NONBLOCK belongs to the pipe's open files, which the copies
        // share.
    }
    shared.inFd = inputFd;
    shared.outFd = outputFd;
    shared.outIsTty = isatty(outputFd) == 1;
    shared.continued = 0;
    shared.hungUp = 0;
    shared.console = this;
    shared.owner = getpid();
    shared.active = 1;

    static bool atExitRegistered = false;
    if (!atExitRegistered) atExitRegistered = std::atexit(RestoreAtExit) == 0;

    // A signal ignored at the start (nohup) stays ignored.
    auto install = [&](std::size_t slot, int sig, void (*handler)(int)) {
        if (sigaction(sig, nullptr, &s.oldActions[slot]) != 0) return;
        if (s.oldActions[slot].sa_handler == SIG_IGN) return;
        SetAction(sig, handler);
        s.installed[slot] = true;
    };
    for (std::size_t i = 0; i < kHandled.size(); ++i)
        if (s.inIsTty || !kHandled[i].terminalOnly)
            install(i, kHandled[i].sig, kHandled[i].handler);
    if (s.inIsTty) {
        s.wantRaw = true;
        s.ApplyRaw();
    }
    // The screen starts blank, as the TextScreen does.
    s.out += "\x1b[0m\x1b[H\x1b[2J";
    s.termX = s.termY = 1;
}

HostConsole::~HostConsole() {
    Restore();
    State& s = *state_;
    for (std::size_t i = 0; i < kHandled.size(); ++i) {
        if (!s.installed[i]) continue;
        const int sig = kHandled[i].sig;
        if (sig == SIGHUP && shared.hungUp) continue;  // stays ignored: see OnHangUp
        sigaction(sig, &s.oldActions[i], nullptr);
    }
    shared.active = 0;
    shared.console = nullptr;
    if (shared.wakeWrite >= 0) close(shared.wakeWrite);
    shared.wakeWrite = -1;
    if (s.wakeRead >= 0) close(s.wakeRead);
}

void HostConsole::ClearScreen() {
    State& s = *state_;
    s.screen.Clear();
    s.out.clear();
    s.redrawAll = false;
    s.out += "\x1b[0m\x1b[H\x1b[2J";
    s.termX = s.termY = 1;
    s.resetShown = false;
}

void HostConsole::GotoXY(int x, int y) {
    state_->screen.GotoXY(x, y);
}

int HostConsole::WhereX() const {
    return state_->screen.X();
}

int HostConsole::WhereY() const {
    return state_->screen.Y();
}

void HostConsole::Write(std::string_view text) {
    State& s = *state_;
    s.resetShown = false;
    for (char c : text) {
        if (!s.redrawAll) s.EmitCell(s.screen.X(), s.screen.Y(), static_cast<std::uint8_t>(c));
        if (s.screen.Write(std::string_view(&c, 1)) > 0) {
            // The rows moved: what was buffered is drawn anew from the screen.
            s.redrawAll = true;
            s.out.clear();
        }
    }
    if (s.out.size() >= kFlushAt) Flush();
}

void HostConsole::NewLine() {
    State& s = *state_;
    s.resetShown = false;
    if (s.screen.NewLine() > 0) {
        s.redrawAll = true;
        s.out.clear();
    }
}

void HostConsole::Flush() {
    State& s = *state_;
    s.ResumeIfContinued();
    // After Restore the cursor stays below the rows until something is drawn.
    if (s.resetShown && s.out.empty() && !s.redrawAll) return;
    if (s.redrawAll) s.DrawAll();
    if (s.termX != s.screen.X() || s.termY != s.screen.Y()) {
        s.out += CursorTo(s.screen.X(), s.screen.Y());
        s.termX = s.screen.X();
        s.termY = s.screen.Y();
    }
    s.WriteAll(s.out);
    s.out.clear();
}

int HostConsole::ReadKey() {
    State& s = *state_;
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastBytes = Clock::now();
    for (;;) {
        if (shared.hungUp && !s.inputEnded) {
            // Whoever closed the terminal wants the program to stop, so keys typed ahead
            // are dropped too.
            s.wantRaw = false;
            s.keys = KeyDecoder();
            s.inputEnded = true;
        }
        if (auto key = s.keys.Next()) return *key;
        if (s.inputEnded) throw dos::IoError(dos::kDiskReadError, "CON");
        Flush();
        int timeout = -1;
        if (s.keys.Incomplete()) {
            // Past the wait, bytes that did come in time are still read before it expires.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                lastBytes + kEscapeWait - Clock::now());
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        pollfd fds[2] = {{s.inFd, POLLIN, 0}, {s.wakeRead, POLLIN, 0}};
        const int ready = poll(fds, s.wakeRead >= 0 ? 2 : 1, timeout);
        if (ready < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            s.keys.Expire();
            s.inputEnded = true;
            continue;
        }
        if (ready == 0) {
            s.keys.Expire();
            continue;
        }
        if (fds[0].revents == 0) {  // woken after a stop: the loop redraws at Flush
            char drain[64];
            while (read(s.wakeRead, drain, sizeof drain) > 0) {
            }
            continue;
        }
        char buffer[256];
        const ssize_t n = read(s.inFd, buffer, sizeof buffer);
        if (n > 0) {
            s.keys.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
            lastBytes = Clock::now();
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            continue;
        } else {
            // End of input, or the terminal is gone (EIO): the keys read so far still
            // count, then no key can come any more.
            s.keys.Expire();
            s.inputEnded = true;
            // A terminal that is gone sends its hang-up after the read saw it; that one is
            // the same end and must not kill the program on its way out.
            if (s.inIsTty) IgnoreHangUps();
        }
    }
}

void HostConsole::Restore() {
    State& s = *state_;
    Flush();
    s.wantRaw = false;
    if (shared.raw) {
        tcsetattr(s.inFd, TCSADRAIN, &shared.saved);
        shared.raw = 0;
    }
    if (!s.resetShown) {
        s.WriteAll(kResetSequence);
        s.resetShown = true;
        s.termX = s.termY = 0;
    }
}

}  // namespace terminal
