#pragma once
// The seam between a program and the machine it runs on: the keyboard, the mouse driver,
// the clock and the display. A back-end (a window, or the headless event script) derives
// from `Host`; the program holds a `Host&` and never learns which one it has.
//
// Turns of the back-end. Every call a program makes to the keyboard or the mouse driver
// first gives the back-end a turn (`Pump`): it takes in what its source produced since the
// last turn, feeds the driver and the key queue, presents the screen when it is due, and
// may wait a little when the program is only polling. So a program that polls in a loop,
// as DOS programs do, stays responsive and idle at once.
//
// Input queries. A call that asks for input is an input query: `KeyPressed`, every turn
// `ReadKey` waits through, and the driver functions that report the buttons or the
// pointer (3, 5 and 6). The others only tell the driver something (0 reset, 1 show, 2 hide,
// 4 move, 7 and 8 limits, 29 page). The headless script advances only at input queries, so
// a program that hides the pointer to draw what it was given is never handed the next
// input half way through.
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

    // --- Keyboard (input queries) --------------------------------------------------------

    // True when a key is waiting; never waits for one.
    bool KeyPressed();
    // The next byte of the keyboard: a character code, or 0 and then the scan code of an
    // extended key. Queries again and again until a byte is there.
    std::uint8_t ReadKey();

    // --- Mouse -----------------------------------------------------------------------------

    // One call of the mouse driver: the function number in `r.ax`, arguments and results
    // in the registers (see `MouseDriver`). An input query for functions 3, 5 and 6.
    void MouseCall(MouseRegisters& r);
    // A further driver call of the question the previous call began (the button state
    // right after its press count): answered without another turn, so no new input can
    // arrive between the two answers. Counts as no input query.
    void MouseCallSameTurn(MouseRegisters& r) { driver_.Call(r); }
    // True for the driver functions that ask for input.
    static bool AsksForInput(int function) {
        return function == 3 || function == 5 || function == 6;
    }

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
    bool CloseRequested() const { return closeRequested_ || endRequested_; }
    // The program took the request up (for example to ask whether to quit): keys and
    // buttons are real again until the next request. Keys still waiting are dropped: they
    // may be the ESCs the request produced. An end request stays.
    void ClearCloseRequest() {
        closeRequested_ = false;
        keys_.Clear();
    }
    // True once the run is to end without a question: an end signal arrived (see
    // end_signals.h; every turn looks) or `RequestEnd` was called. It stays true, and the
    // window counts as closed from then on (CloseRequested), so every loop returns; the
    // program is expected to end as EXIT answered 'y' does.
    bool EndRequested() const { return endRequested_; }
    void RequestEnd();

    // --- For back-ends and tests --------------------------------------------------------

    MouseDriver& Driver() { return driver_; }
    const MouseDriver& Driver() const { return driver_; }
    KeyQueue& Keys() { return keys_; }
    const KeyQueue& Keys() const { return keys_; }
    // Input queries so far.
    std::uint64_t Queries() const { return queries_; }

  protected:
    // The back-end's turn, at the start of every keyboard and mouse call, before the call
    // looks at the driver or the key queue; `asks` tells whether the call is an input query.
    // Feeds `Driver()` and `Keys()`, presents the screen when a frame is due, and may wait
    // for events while the program is idle (never so long that a change waits more than a
    // frame to be shown). May throw `EndOfInput`, or `dos::IoError` for a failed write (a
    // headless screenshot).
    virtual void Pump(bool asks) = 0;
    // Marks the window as closed (see `CloseRequested`) and releases the buttons.
    void RequestClose();

  private:
    void Turn(bool asks);

    MouseDriver driver_;
    KeyQueue keys_;
    std::uint64_t queries_ = 0;
    bool closeRequested_ = false;
    bool endRequested_ = false;
};

}  // namespace input
