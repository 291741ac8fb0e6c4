#pragma once
// Runs a program on a pseudo-terminal of 80 x 25 cells, as a user at a terminal would, and
// keeps what the terminal shows. The program's output goes through a small terminal
// interpreter of the test's own (VtScreen), so a test sees the screen, the cursor and
// everything ever shown, without trusting the code under test to say what it drew.
//
// The program runs as a shell would run it: in its own process group, the terminal's
// foreground group, below a small session leader that reports how it stops, continues
// and ends, so job control (Ctrl-Z, SIGCONT) works as at a real terminal. Like a shell, the
// session leader passes a hang-up on to the program and, when the program stops, clears
// the screen and writes "Stopped" (so a test can see the program draw its screen again
// when it continues). The terminal starts with its cursor hidden, so a test sees whether
// the program shows it again. Every wait has a finite timeout; a program still running
// when the session ends is killed.
//
//   testsupport::PtySession pty({VOLINK_BIN_DIR "/volnkins"}, {.directory = dir});
//   ASSERT_TRUE(pty.WaitFor("(y/n)?"));
//   pty.Send("y");
//   EXPECT_EQ(pty.WaitExit().code, 0);

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace testsupport {

// Generous for sanitizer builds, finite so a broken program cannot hang a test.
inline constexpr std::chrono::milliseconds kPtyTimeout{15000};

// The screen of a text terminal of 80 x 25 cells as ECMA-48 sequences draw it: printing
// with the pending wrap at the last column, CR, LF (scrolling inside the scroll region),
// BS, TAB, and the sequences CUP (H, f), ED (J), EL (K), CUU/CUD/CUF/CUB (A..D), CHA (G),
// VPA (d), DECSTBM (r), SGR (m: only whether some attribute is on), DECTCEM (?25 h/l).
// Text is decoded as UTF-8.
class VtScreen {
  public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;

    VtScreen() { EraseRows(0, kRows); }

    // Interprets bytes as the terminal received them; a sequence or character may be split
    // across calls.
    void Feed(std::string_view bytes) {
        for (char ch : bytes)
            FeedByte(static_cast<unsigned char>(ch));
    }

    // The character at column x, row y (1-based).
    char32_t At(int x, int y) const { return cells_[y - 1][x - 1]; }
    // True when the character at column x, row y was printed with some attribute on (bold,
    // reverse, a colour, ...).
    bool Styled(int x, int y) const { return styled_[y - 1][x - 1]; }
    // Row y (1-based) as UTF-8 without its trailing blanks.
    std::string Row(int y) const {
        std::string row;
        for (char32_t c : cells_[y - 1])
            Append(row, c);
        row.erase(row.find_last_not_of(' ') + 1);
        return row;
    }
    // All 25 rows as Row gives them.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int y = 1; y <= kRows; ++y)
            rows.push_back(Row(y));
        return rows;
    }
    // All rows, each followed by "\n", for failure messages.
    std::string Text() const {
        std::string text;
        for (int y = 1; y <= kRows; ++y)
            text += Row(y) + "\n";
        return text;
    }
    // True when some row holds `text` (UTF-8).
    bool Shows(std::string_view text) const {
        for (int y = 1; y <= kRows; ++y)
            if (Row(y).find(text) != std::string::npos) return true;
        return false;
    }
    // The cursor (1-based); at the last column also while a wrap is pending.
    int X() const { return x_ + 1; }
    int Y() const { return y_ + 1; }
    bool CursorVisible() const { return cursorVisible_; }
    // Everything printed, in order, as UTF-8; a line end where the cursor went to another
    // row.
    const std::string& Transcript() const { return transcript_; }
    // Controls a screen drawer has no business sending (BEL, SO, raw bytes 1..31 other than
    // BS, TAB, LF, CR, ESC; unknown sequences; malformed UTF-8), in order, escaped.
    const std::vector<std::string>& Oddities() const { return oddities_; }

    // Appends the UTF-8 of c (kept apart from the code under test on purpose).
    static void Append(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

  private:
    enum class Mode { kGround, kEscape, kCsi, kString };

    static std::string Escaped(std::string_view s) {
        std::string out;
        for (unsigned char c : s) {
            if (c < 0x20 || c == 0x7F) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
        }
        return out;
    }

    void Odd(std::string_view what) { oddities_.push_back(Escaped(what)); }

    void FeedByte(unsigned char b) {
        switch (mode_) {
            case Mode::kEscape:
                if (b == '[') {
                    mode_ = Mode::kCsi;
                    sequence_ = "\x1b[";
                } else if (b == ']' || b == 'P' || b == '_' || b == '^') {
                    mode_ = Mode::kString;
                    sequence_ = std::string("\x1b") + static_cast<char>(b);
                } else {
                    mode_ = Mode::kGround;
                    Odd(std::string("\x1b") + static_cast<char>(b));
                }
                return;
            case Mode::kCsi:
                sequence_ += static_cast<char>(b);
                if (b >= 0x40 && b <= 0x7E) {
                    mode_ = Mode::kGround;
                    Csi(static_cast<char>(b));
                } else if (b < 0x20 || sequence_.size() > 64) {
                    mode_ = Mode::kGround;
                    Odd(sequence_);
                }
                return;
            case Mode::kString:  // OSC and the like: up to BEL or ST
                sequence_ += static_cast<char>(b);
                if (b == 0x07 || (b == '\\' && sequence_[sequence_.size() - 2] == '\x1b')) {
                    mode_ = Mode::kGround;
                    Odd(sequence_);
                }
                return;
            case Mode::kGround:
                break;
        }
        if (utf8Left_ > 0) {
            if ((b & 0xC0) == 0x80) {
                utf8_ = (utf8_ << 6) | (b & 0x3F);
                if (--utf8Left_ == 0) Print(utf8_);
                return;
            }
            utf8Left_ = 0;
            Odd("malformed UTF-8");
            Print(0xFFFD);
        }
        if (b >= 0xC0 && b <= 0xF7) {
            utf8Left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
            utf8_ = b & (b >= 0xF0 ? 0x07 : b >= 0xE0 ? 0x0F : 0x1F);
            return;
        }
        if (b >= 0x80) {
            Odd("malformed UTF-8");
            Print(0xFFFD);
            return;
        }
        if (b >= 0x20 && b < 0x7F) {
            Print(b);
            return;
        }
        switch (b) {
            case 0x1B:
                mode_ = Mode::kEscape;
                return;
            case '\r':
                x_ = 0;
                wrapPending_ = false;
                return;
            case '\n':
                LineFeed();
                return;
            case '\b':
                if (x_ > 0) --x_;
                wrapPending_ = false;
                return;
            case '\t':
                Odd("\t");
                x_ = std::min(kColumns - 1, (x_ / 8 + 1) * 8);
                wrapPending_ = false;
                return;
            default:
                Odd(std::string(1, static_cast<char>(b)));
                return;
        }
    }

    void Print(char32_t c) {
        if (wrapPending_) {
            wrapPending_ = false;
            x_ = 0;
            LineFeed();
        }
        cells_[y_][x_] = c;
        styled_[y_][x_] = attributes_;
        Append(transcript_, c);
        if (x_ == kColumns - 1)
            wrapPending_ = true;
        else
            ++x_;
    }

    void NoteRowChange(int oldY) {
        if (y_ != oldY && !transcript_.empty() && transcript_.back() != '\n') transcript_ += '\n';
    }

    void LineFeed() {
        wrapPending_ = false;
        if (!transcript_.empty() && transcript_.back() != '\n') transcript_ += '\n';
        if (y_ == bottom_) {
            for (int y = top_; y < bottom_; ++y) {
                cells_[y] = cells_[y + 1];
                styled_[y] = styled_[y + 1];
            }
            Blank(bottom_, 0, kColumns);
        } else if (y_ < kRows - 1) {
            ++y_;
        }
    }

    void EraseRows(int from, int to) {
        for (int y = from; y < to; ++y)
            Blank(y, 0, kColumns);
    }

    // Columns [from, to) of row y (0-based) blank and plain.
    void Blank(int y, int from, int to) {
        for (int x = from; x < to; ++x) {
            cells_[y][x] = U' ';
            styled_[y][x] = false;
        }
    }

    void MoveTo(int x, int y) {
        const int oldY = y_;
        x_ = std::clamp(x, 0, kColumns - 1);
        y_ = std::clamp(y, 0, kRows - 1);
        wrapPending_ = false;
        NoteRowChange(oldY);
    }

    void Csi(char final) {
        std::string_view body(sequence_);
        body.remove_prefix(2);
        body.remove_suffix(1);
        bool priv = false;
        if (!body.empty() && body[0] == '?') {
            priv = true;
            body.remove_prefix(1);
        }
        std::vector<int> p;
        int value = -1;
        for (char c : body) {
            if (c >= '0' && c <= '9') {
                value = (value < 0 ? 0 : value * 10) + (c - '0');
            } else if (c == ';') {
                p.push_back(value);
                value = -1;
            } else {
                Odd(sequence_);
                return;
            }
        }
        p.push_back(value);
        auto arg = [&](std::size_t i, int fallback) {
            return i < p.size() && p[i] > 0 ? p[i] : fallback;
        };
        const int n = p[0] < 0 ? 0 : p[0];
        if (priv) {
            if ((final == 'h' || final == 'l') && n == 25)
                cursorVisible_ = final == 'h';
            else
                Odd(sequence_);
            return;
        }
        switch (final) {
            case 'H':
            case 'f':
                MoveTo(arg(1, 1) - 1, arg(0, 1) - 1);
                return;
            case 'A':
                MoveTo(x_, y_ - arg(0, 1));
                return;
            case 'B':
                MoveTo(x_, y_ + arg(0, 1));
                return;
            case 'C':
                MoveTo(x_ + arg(0, 1), y_);
                return;
            case 'D':
                MoveTo(x_ - arg(0, 1), y_);
                return;
            case 'G':
                MoveTo(arg(0, 1) - 1, y_);
                return;
            case 'd':
                MoveTo(x_, arg(0, 1) - 1);
                return;
            case 'J':
                if (n == 0) {
                    Blank(y_, x_, kColumns);
                    EraseRows(y_ + 1, kRows);
                } else if (n == 1) {
                    EraseRows(0, y_);
                    Blank(y_, 0, x_ + 1);
                } else {
                    EraseRows(0, kRows);
                }
                if (!transcript_.empty() && transcript_.back() != '\n') transcript_ += '\n';
                return;
            case 'K':
                if (n == 0)
                    Blank(y_, x_, kColumns);
                else if (n == 1)
                    Blank(y_, 0, x_ + 1);
                else
                    Blank(y_, 0, kColumns);
                return;
            case 'm':
                for (int code : p) {
                    if (code <= 0)
                        attributes_ = false;
                    else if (!(code >= 22 && code <= 29) && code != 39 && code != 49)
                        attributes_ = true;  // the forms that turn one off are not followed
                }
                return;
            case 'r':
                top_ = arg(0, 1) - 1;
                bottom_ = std::min(arg(1, kRows), kRows) - 1;
                if (top_ >= bottom_) {
                    top_ = 0;
                    bottom_ = kRows - 1;
                }
                MoveTo(0, 0);
                return;
            default:
                Odd(sequence_);
                return;
        }
    }

    std::array<std::array<char32_t, kColumns>, kRows> cells_{};
    std::array<std::array<bool, kColumns>, kRows> styled_{};
    bool attributes_ = false;  // some SGR attribute is on
    int x_ = 0, y_ = 0;
    bool wrapPending_ = false;
    bool cursorVisible_ = true;
    int top_ = 0, bottom_ = kRows - 1;
    Mode mode_ = Mode::kGround;
    std::string sequence_;
    int utf8Left_ = 0;
    char32_t utf8_ = 0;
    std::string transcript_;
    std::vector<std::string> oddities_;
};

// How a program ended.
struct ProgramEnd {
    bool exited = false;    // by exit(): see code
    int code = -1;          // its exit code
    int signal = 0;         // the signal that ended it, when it did not exit
    bool timedOut = false;  // it was still running at the timeout and was killed

    std::string Describe() const {
        if (timedOut) return "still running at the timeout (killed)";
        if (exited) return "exit code " + std::to_string(code);
        if (signal) return std::string("signal ") + strsignal(signal);
        return "unknown end";
    }
};

struct PtyOptions {
    std::filesystem::path directory;  // where the program starts; empty: the test's own
    // Environment variables added to (or replacing those of) the test's environment.
    std::vector<std::pair<std::string, std::string>> environment;
    // When set, the program's standard input is this file instead of the terminal (its
    // output still goes to the terminal).
    std::filesystem::path input;
    // Signals the program starts with ignored, as under nohup.
    std::vector<int> ignoredSignals;
    // Written on the terminal before the program starts, as a program before it may have
    // left it (attributes on, say).
    std::string before;
    // The program starts with its standard input, or output, closed ("<&-", ">&-").
    bool closeInput = false;
    bool closeOutput = false;
};

// For a test that closes the terminal while the program ends: the leak check a sanitizer
// build runs at exit stops every thread, and the hang-up signal arriving in the middle of
// it hung the program in about one run in a hundred under load. The program's leaks are
// checked by the runs that end without a hang-up.
inline void WithoutLeakCheckAtExit(PtyOptions& options) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string value = asan ? asan : "";
    if (!value.empty()) value += ':';
    options.environment.emplace_back("ASAN_OPTIONS", value + "detect_leaks=0");
}

class PtySession {
  public:
    // The usual modes of an interactive terminal, set on the new terminal before the
    // program starts.
    static termios CookedModes() {
        termios t{};
        t.c_iflag = ICRNL | IXON | BRKINT | IUTF8;
        t.c_oflag = OPOST | ONLCR;
        t.c_cflag = CS8 | CREAD;
        t.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN;
        t.c_cc[VINTR] = 0x03;
        t.c_cc[VQUIT] = 0x1C;
        t.c_cc[VERASE] = 0x7F;
        t.c_cc[VKILL] = 0x15;
        t.c_cc[VEOF] = 0x04;
        t.c_cc[VSUSP] = 0x1A;
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        cfsetispeed(&t, B38400);
        cfsetospeed(&t, B38400);
        return t;
    }

    // Starts argv[0] (a path) with the arguments argv[1..] on a new terminal of 80 x 25.
    explicit PtySession(std::vector<std::string> argv, PtyOptions options = {}) {
        Start(std::move(argv), std::move(options));
    }

    ~PtySession() {
        if (!Ended()) Kill(SIGKILL);
        if (relay_ > 0) {
            // The relay ends as soon as the program does; it never outlives this.
            for (int i = 0; i < 500 && waitpid(relay_, nullptr, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            kill(relay_, SIGKILL);
            waitpid(relay_, nullptr, WNOHANG);
        }
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (master_ >= 0) close(master_);
        if (status_ >= 0) close(status_);
    }

    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // The program's process id (0 when it could not be started).
    pid_t Pid() const {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kPtyTimeout, [&] { return pid_ != 0 || relayGone_; });
        return pid_;
    }

    // Types `bytes` in one write, so they arrive as one burst.
    bool Send(std::string_view bytes) {
        std::lock_guard fdLock(fdMutex_);
        if (master_ < 0) return false;
        return write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    // True once `condition` holds; it is checked after every change and at the end.
    bool WaitUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds timeout = kPtyTimeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            std::uint64_t seen;
            {
                std::lock_guard lock(mutex_);
                seen = changes_;
            }
            if (condition()) return true;
            std::unique_lock lock(mutex_);
            if (!changed_.wait_until(lock, deadline, [&] { return changes_ != seen; })) {
                lock.unlock();
                return condition();
            }
        }
    }
    // True once the screen shows `text` (UTF-8) within one row.
    bool WaitFor(std::string_view text, std::chrono::milliseconds timeout = kPtyTimeout) {
        return WaitUntil([&] { return Snapshot().Shows(text); }, timeout);
    }
    // True once `text` was shown at some time, even if it has scrolled away since.
    bool WaitForTranscript(std::string_view text, std::chrono::milliseconds timeout = kPtyTimeout) {
        return WaitUntil([&] { return Transcript().find(text) != std::string::npos; }, timeout);
    }

    // A copy of the screen as it is now.
    VtScreen Snapshot() const {
        std::lock_guard lock(mutex_);
        return screen_;
    }
    // The 25 rows now, and row y (1-based), as UTF-8 without trailing blanks.
    std::vector<std::string> Screen() const { return Snapshot().Rows(); }
    std::string Row(int y) const { return Snapshot().Row(y); }
    // Column and row of the cursor (1-based).
    std::pair<int, int> Cursor() const {
        const VtScreen s = Snapshot();
        return {s.X(), s.Y()};
    }
    // Everything shown so far, in order (see VtScreen::Transcript).
    std::string Transcript() const {
        std::lock_guard lock(mutex_);
        return screen_.Transcript();
    }

    // Sends a signal to the program.
    void Signal(int sig) {
        const pid_t pid = Pid();
        if (pid > 0) kill(pid, sig);
    }
    // True once the program is stopped (job control).
    bool WaitStopped(std::chrono::milliseconds timeout = kPtyTimeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return stopped_ || ended_.has_value(); }) &&
               stopped_;
    }
    // Continues a stopped program, as "fg" does.
    void Continue() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = false;
        }
        Signal(SIGCONT);
    }

    // Hangs up: closes the terminal's master side, as closing a terminal window does.
    void CloseTerminal() {
        std::lock_guard fdLock(fdMutex_);
        closeRequested_ = true;
        if (wakeWrite_ >= 0) {
            [[maybe_unused]] const ssize_t n = write(wakeWrite_, "x", 1);
        }
    }

    // True once the program has ended (or could not be started at all).
    bool Ended() const {
        std::lock_guard lock(mutex_);
        return ended_.has_value() || (relayGone_ && pid_ == 0);
    }

    // Waits for the program to end; kills it (SIGKILL) when it has not ended in time.
    ProgramEnd WaitExit(std::chrono::milliseconds timeout = kPtyTimeout) {
        {
            std::unique_lock lock(mutex_);
            if (changed_.wait_for(lock, timeout, [&] { return ended_ || relayGone_; })) {
                if (ended_) return *ended_;
                return ProgramEnd{};
            }
        }
        Kill(SIGKILL);
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kPtyTimeout, [&] { return ended_ || relayGone_; });
        ProgramEnd end = ended_.value_or(ProgramEnd{});
        end.timedOut = true;
        return end;
    }

    // The terminal's modes as the master sees them (those of the terminal's line
    // discipline); nothing once the terminal was closed.
    std::optional<termios> Modes() const {
        std::lock_guard fdLock(fdMutex_);
        termios t{};
        if (master_ < 0 || tcgetattr(master_, &t) != 0) return std::nullopt;
        return t;
    }

  private:
    struct Record {
        char kind;  // 'P' pid, 'S' stopped, 'C' continued, 'E' exited, 'K' killed, 'F' failed
        int value;
    };

    void Kill(int sig) {
        pid_t pid;
        {
            std::lock_guard lock(mutex_);
            pid = pid_;
        }
        if (pid > 0) kill(-pid, sig);  // its whole process group
    }

    // The session leader's signal handler: a hang-up goes on to the program, as a shell
    // passes it on to its jobs, with a SIGCONT after it so a stopped job sees it.
    static pid_t& RelayChild() {
        static pid_t child = 0;
        return child;
    }
    static void RelayHangUp(int) {
        if (RelayChild() > 0) {
            kill(-RelayChild(), SIGHUP);
            kill(-RelayChild(), SIGCONT);
        }
    }

    // In the session leader after forkpty: only async-signal-safe calls from here on.
    [[noreturn]] static void RunRelay(int statusFd, const char* path, char* const* argv,
                                      char* const* envp, const char* directory, const char* input,
                                      const PtyOptions& options) {
        // Nothing of other sessions stays open here: a master held by this process would
        // keep that terminal from hanging up when its test closes it.
        if (statusFd > 3) close_range(3, statusFd - 1, 0);
        close_range(statusFd + 1, ~0U, 0);
        auto report = [statusFd](char kind, int value) {
            const Record r{kind, value};
            [[maybe_unused]] const ssize_t n = write(statusFd, &r, sizeof r);
        };
        struct sigaction hangUp {};
        hangUp.sa_handler = RelayHangUp;
        sigemptyset(&hangUp.sa_mask);
        hangUp.sa_flags = SA_RESTART;
        sigaction(SIGHUP, &hangUp, nullptr);
        signal(SIGINT, SIG_IGN);
        signal(SIGQUIT, SIG_IGN);
        signal(SIGTSTP, SIG_IGN);
        signal(SIGTTOU, SIG_IGN);
        static const char kHideCursor[] = "\x1b[?25l";
        [[maybe_unused]] const ssize_t hidden =
            write(STDOUT_FILENO, kHideCursor, sizeof kHideCursor - 1);
        [[maybe_unused]] const ssize_t before =
            write(STDOUT_FILENO, options.before.data(), options.before.size());
        const pid_t child = fork();
        if (child < 0) {
            report('F', errno);
            _exit(0);
        }
        if (child == 0) {
            setpgid(0, 0);
            tcsetpgrp(STDOUT_FILENO, getpid());  // SIGTTOU is still ignored here
            for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGTTOU})
                signal(sig, SIG_DFL);
            for (int sig : options.ignoredSignals)
                signal(sig, SIG_IGN);
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            if (directory[0] && chdir(directory) != 0) _exit(126);
            if (input[0]) {
                const int fd = open(input, O_RDONLY);
                if (fd < 0 || dup2(fd, STDIN_FILENO) < 0) _exit(126);
                close(fd);
            }
            if (options.closeInput) close(STDIN_FILENO);
            if (options.closeOutput) close(STDOUT_FILENO);
            close(statusFd);
            execve(path, argv, envp);
            _exit(127);
        }
        setpgid(child, child);
        tcsetpgrp(STDOUT_FILENO, child);
        RelayChild() = child;
        report('P', child);
        for (;;) {
            int status = 0;
            const pid_t got = waitpid(child, &status, WUNTRACED | WCONTINUED);
            if (got < 0) {
                if (errno == EINTR) continue;
                _exit(0);
            }
            if (WIFSTOPPED(status)) {
                // As a shell would, say so on the terminal.
                static const char kStopped[] = "\x1b[H\x1b[2JStopped";
                [[maybe_unused]] const ssize_t n =
                    write(STDOUT_FILENO, kStopped, sizeof kStopped - 1);
                report('S', WSTOPSIG(status));
            } else if (WIFCONTINUED(status)) {
                report('C', 0);
            } else if (WIFEXITED(status)) {
                report('E', WEXITSTATUS(status));
                _exit(0);
            } else if (WIFSIGNALED(status)) {
                report('K', WTERMSIG(status));
                _exit(0);
            }
        }
    }

    void Start(std::vector<std::string> argv, PtyOptions options) {
        // Everything the children need is made before the fork.
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            bool replaced = false;
            for (const auto& [name, value] : options.environment)
                if (entry.substr(0, name.size() + 1) == name + "=") replaced = true;
            if (!replaced) env.emplace_back(entry);
        }
        for (const auto& [name, value] : options.environment)
            env.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string directory = options.directory.string();
        const std::string input = options.input.string();

        int statusPipe[2];
        int wakePipe[2];
        if (argv.empty() || pipe2(statusPipe, O_CLOEXEC) != 0) {
            relayGone_ = true;
            return;
        }
        if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            close(statusPipe[0]);
            close(statusPipe[1]);
            relayGone_ = true;
            return;
        }
        termios modes = CookedModes();
        winsize size{};
        size.ws_row = VtScreen::kRows;
        size.ws_col = VtScreen::kColumns;
        int master = -1;
        const pid_t relay = forkpty(&master, nullptr, &modes, &size);
        if (relay == 0) {
            close(statusPipe[0]);
            close(wakePipe[0]);
            close(wakePipe[1]);
            RunRelay(statusPipe[1], args[0], args.data(), envp.data(), directory.c_str(),
                     input.c_str(), options);
        }
        close(statusPipe[1]);
        if (relay < 0) {
            close(statusPipe[0]);
            close(wakePipe[0]);
            close(wakePipe[1]);
            relayGone_ = true;
            return;
        }
        relay_ = relay;
        master_ = master;
        status_ = statusPipe[0];
        wakeRead_ = wakePipe[0];
        wakeWrite_ = wakePipe[1];
        reader_ = std::thread([this] { ReadLoop(); });
    }

    void Note(const std::function<void()>& change) {
        {
            std::lock_guard lock(mutex_);
            change();
            ++changes_;
        }
        changed_.notify_all();
    }

    // The reader thread: the terminal's output into the screen, the relay's reports into
    // the state, until both have ended.
    void ReadLoop() {
        bool masterOpen = true, statusOpen = true;
        while (!stop_ && (masterOpen || statusOpen)) {
            {
                std::lock_guard fdLock(fdMutex_);
                if (closeRequested_ && master_ >= 0) {
                    close(master_);
                    master_ = -1;
                    masterOpen = false;
                }
            }
            pollfd fds[3] = {{masterOpen ? master_ : -1, POLLIN, 0},
                             {statusOpen ? status_ : -1, POLLIN, 0},
                             {wakeRead_, POLLIN, 0}};
            if (poll(fds, 3, 50) <= 0) continue;
            if (fds[2].revents) {
                char drain[16];
                while (read(wakeRead_, drain, sizeof drain) > 0) {
                }
            }
            if (fds[0].revents) {
                char buffer[4096];
                const ssize_t n = read(master_, buffer, sizeof buffer);
                if (n > 0)
                    Note([&] { screen_.Feed(std::string_view(buffer, n)); });
                else if (!(n < 0 && errno == EINTR))
                    masterOpen = false;  // every slave side closed: EIO
            }
            if (fds[1].revents) {
                Record r{};
                const ssize_t n = read(status_, &r, sizeof r);
                if (n == static_cast<ssize_t>(sizeof r)) {
                    Note([&] { Apply(r); });
                } else if (!(n < 0 && errno == EINTR)) {
                    statusOpen = false;
                    Note([&] { relayGone_ = true; });
                }
            }
        }
        if (wakeRead_ >= 0) close(wakeRead_);
        if (wakeWrite_ >= 0) {
            std::lock_guard fdLock(fdMutex_);
            close(wakeWrite_);
            wakeWrite_ = -1;
        }
        Note([&] { relayGone_ = true; });
    }

    void Apply(const Record& r) {
        switch (r.kind) {
            case 'P':
                pid_ = r.value;
                break;
            case 'S':
                stopped_ = true;
                break;
            case 'C':
                stopped_ = false;
                break;
            case 'E':
                ended_ = ProgramEnd{true, r.value, 0, false};
                break;
            case 'K':
                ended_ = ProgramEnd{false, -1, r.value, false};
                break;
            default:
                break;
        }
    }

    pid_t relay_ = 0;
    int master_ = -1;
    int status_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread reader_;
    std::atomic<bool> stop_{false};

    mutable std::mutex fdMutex_;  // master_ and wakeWrite_ while they may close
    bool closeRequested_ = false;

    mutable std::mutex mutex_;  // everything below
    mutable std::condition_variable changed_;
    std::uint64_t changes_ = 0;
    VtScreen screen_;
    pid_t pid_ = 0;
    bool stopped_ = false;
    bool relayGone_ = false;
    std::optional<ProgramEnd> ended_;
};

}  // namespace testsupport
