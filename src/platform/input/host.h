#pragma once
// The seam between a program and the machine it runs on: the keyboard, the mouse driver,
// the clock and the display. A back-end (a window, or the headless event script) derives
// from `Host`; the program holds a `Host&` and never learns which one it has.
//
// Input queries. `KeyPressed`, every byte `ReadKey` waits for, and every `MouseCall` but a
// reset is one input query. Each query first gives the back-end a turn (`Pump`): it takes in what
// its source produced since the last turn, feeds the driver and the key queue, presents
// the screen when it is due, and may wait a little when the program is only polling. So a
// program that polls in a loop, as DOS programs do, stays responsive and idle at once, and
// the headless script advances in step with what the program asks.
//
// Display. The back-end shows the visual page of the `gfx::Screen` it was made with, and
// over it the mouse pointer when the driver says it is visible and its page is the visual
// page. The pointer never touches the pages. A new frame is due when the screen's
// `generation` or the pointer changed.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/input/key_queue.h"
#include "platform/input/mouse_driver.h"

namespace input {

// Thrown by an input query when no input will ever come again: the headless event script
// has run out and the program went on asking for 1,000 more queries. Each program's main
// catches it, writes `what()` on standard error and exits with `ExitStatus()` (3).
class EndOfInput : public std::runtime_error {
  public:
    explicit EndOfInput(const std::string& message, int exitStatus = 3)
        : std::runtime_error(message), exitStatus_(exitStatus) {}
    int ExitStatus() const { return exitStatus_; }

  private:
    int exitStatus_;
};

class Host {
  public:
    Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    virtual ~Host() = default;

    // --- Keyboard (input queries) -------------------------------------------------------

    // True when a key is waiting; never waits for one.
    bool KeyPressed();
    // The next byte of the keyboard: a character code, or 0 and then the scan code of an
    // extended key. Queries again and again until a byte is there.
    std::uint8_t ReadKey();

    // --- Mouse (input query) ------------------------------------------------------------

    // One call of the mouse driver: the function number in `r.ax`, arguments and results
    // in the registers (see `MouseDriver`). A reset (function 0) is no input query: it
    // gives the back-end no turn, so nothing the back-end delivers is wiped out by it.
    void MouseCall(MouseRegisters& r);

    // --- Clock (no input query; never pumps) -------------------------------------------

    // Milliseconds since the host was made. Headless: the virtual clock, which moves only
    // by the script's `wait`.
    virtual std::uint64_t Milliseconds() const = 0;
    // The second (0..59) of the time of day, for the programs' minute timers. Headless: of
    // a virtual day that starts at 00:00:00 when the host is made.
    virtual int SecondOfMinute() const = 0;

    // --- Window ---------------------------------------------------------------------------

    // True once the user asked to close the window; it stays true. From then on the
    // buttons are up and every key test that finds the queue empty finds an ESC in it, so
    // dialogs, list windows and drag loops return; the program is expected to notice this
    // flag in its main loop and end the run as EXIT does.
    bool CloseRequested() const { return closeRequested_; }

    // --- For back-ends and tests --------------------------------------------------------

    MouseDriver& Driver() { return driver_; }
    const MouseDriver& Driver() const { return driver_; }
    KeyQueue& Keys() { return keys_; }
    const KeyQueue& Keys() const { return keys_; }
    // Input queries so far.
    std::uint64_t Queries() const { return queries_; }

  protected:
    // The back-end's turn, at the start of every input query, before the query looks at
    // the driver or the key queue. Feeds `Driver()` and `Keys()`, presents the screen when
    // a frame is due, and may wait for events while the program is idle (never so long
    // that a change waits more than a frame to be shown). May throw `EndOfInput`, or
    // `dos::IoError` for a failed write (a headless screenshot).
    virtual void Pump() = 0;
    // Marks the window as closed (see `CloseRequested`) and releases the buttons.
    void RequestClose();

  private:
    void Query();

    MouseDriver driver_;
    KeyQueue keys_;
    std::uint64_t queries_ = 0;
    bool closeRequested_ = false;
};

}  // namespace input
