#pragma once
// The console on the host's terminal: the screen drawn with ANSI control sequences in the
// top left 80 x 25 cells of the terminal, glyphs sent as UTF-8, keys read from the
// terminal in raw mode (no echo, no line editing) and decoded into DOS key codes.
//
// While one exists the terminal is in raw mode; it is put back as it was on every way out:
// the destructor, exit(), and the signals that end or stop a program (SIGINT, SIGTERM,
// SIGQUIT, SIGABRT from abort() or an uncaught exception; SIGTSTP puts it back for the
// shell and raw mode returns with the screen redrawn on SIGCONT). Those signals still end
// the program, as they would have, so whoever started it sees how it ended. A hang-up
// (SIGHUP: the terminal was closed) is the end of the keyboard instead: the modes go back
// at once, keys typed ahead are dropped, and ReadKey throws, so the program ends its own
// way. When the input is not a
// terminal (a pipe or a file) its bytes are read as keys and no terminal mode is touched;
// an input that is not open at all is at its end from the start.
//
// Output never raises SIGPIPE (it is held back around each write and a raised one is
// taken away): a write that fails because the terminal or the pipe is gone drops the
// output from then on, and the program learns of the end from ReadKey.

#include <memory>
#include <string_view>

#include "platform/terminal/console.h"

namespace terminal {

class HostConsole final : public Console {
  public:
    // Takes over the terminal on the given descriptors: raw mode when the input is a
    // terminal, the signal handlers, and a blank screen with the cursor at 1,1. At most one
    // may exist at a time (a second throws std::logic_error).
    explicit HostConsole(int inputFd = 0, int outputFd = 1);
    // Restore, and the signal handlers that were there before.
    ~HostConsole() override;
    HostConsole(const HostConsole&) = delete;
    HostConsole& operator=(const HostConsole&) = delete;

    // As console.h says. Nothing is sent until Flush (or a key wait, or Restore); a screen
    // that scrolled is drawn anew, all 25 rows, at the next flush.
    void ClearScreen() override;
    void GotoXY(int x, int y) override;
    int WhereX() const override;
    int WhereY() const override;
    void Write(std::string_view text) override;
    void NewLine() override;
    // Sends what was drawn, with the cursor in its place. When the terminal is gone (the
    // write fails) the output is dropped from then on; the program learns of it from
    // ReadKey.
    void Flush() override;
    // Flushes, then waits for a key. An ESC counts as the ESC key when nothing follows it
    // within 40 ms. After the end of the input (or the terminal closing) the keys already
    // read still come, then this and every later call throws dos::IoError(kDiskReadError,
    // "CON"). Back from a stop (SIGCONT) it puts raw mode back and redraws the screen.
    int ReadKey() override;

    // Puts the terminal back now (the destructor does it too): flushes, the modes as they
    // were, attributes reset, cursor shown and placed on the line below the 25 rows.
    // Further output still works.
    void Restore();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace terminal
