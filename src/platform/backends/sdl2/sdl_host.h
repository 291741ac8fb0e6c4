#pragma once
// The window back-end: the screen in a real window, the pointer drawn by us (the system's
// pointer is hidden over the window), mouse and keys from the window, the host's clock.
//
// Turns. While the program is busy, a turn takes the window's events at most once a
// millisecond. Once the program has asked for input twice in a row with nothing new (no
// event, no drawing, no key or button count read; 100 times when it leaves keys or counts
// unread), it is waiting: the turn sleeps until an event comes, a frame or a held-back
// motion is due, or 25 ms have passed. So a program polling in a loop costs almost nothing,
// and nothing is lost: every key and every press and release reaches the driver in order.
//
// Frames. A frame is presented when the screen's generation or the pointer changed, once
// the program has had its turn to draw what it was given (two quiet input queries, or a
// frame period after the change at the latest), never more than once per display frame;
// while the program has hidden the pointer to draw, the frame waits up to 50 ms for it to
// come back, so the pointer does not flicker. The window is shown with its first frame.
//
// Motion. Pointer motion between two frames is merged: the program gets the newest position
// when the next frame may be presented, so it repaints once per frame however fast the
// device reports. A button event brings its own position at once. Absolute positions, never
// relative mode, so pointer moves from test drivers arrive as they are; positions in the
// borders or outside the window are clamped onto the screen, then into the driver's limits.
// When the program moves the pointer (function 0 or 4) the system pointer is warped there if
// it is over the window; while a button is held and the limits hold the pointer back (a
// confined drag), the system pointer is warped back onto the drawn one, so it never jumps
// on release. Losing the focus releases the buttons.
//
// Closing. The window manager's close button (or SDL's quit request) is the program's close
// request (Host::CloseRequested); the window stays on the screen, so the program can ask
// about it there. The window's place and size are kept in the user's state file
// ($XDG_STATE_HOME/volink/TITLE.window) when it closes and restored when it opens.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/backends/options.h"
#include "platform/backends/sdl2/sdl_presenter.h"
#include "platform/backends/state_file.h"
#include "platform/graphics/screen.h"
#include "platform/host/host.h"

union SDL_Event;
struct SDL_WindowEvent;
struct SDL_MouseButtonEvent;
struct SDL_KeyboardEvent;

namespace backends {

class SdlHost : public input::Host {
  public:
    // Opens the window; nothing, with the reason in `error`, when that fails.
    static std::unique_ptr<SdlHost> Create(const gfx::Screen& screen, const std::string& title,
                                           const Options& options, std::string& error);
    ~SdlHost() override;

    std::uint64_t Milliseconds() const override;
    int SecondOfMinute() const override;

  protected:
    void Pump(bool asks) override;

  private:
    using Clock = std::chrono::steady_clock;
    struct Seen {
        std::uint64_t generation = 0;
        PointerState pointer;
        std::size_t keys = 0;
        bool counts = false;
        bool operator==(const Seen&) const = default;
    };
    struct Motion {
        int wx = 0, wy = 0;
    };
    // The frame as a turn finds it: changed since the last one (the screen, the pointer or
    // the window), held back while the program has just hidden the pointer to draw, due
    // from a time on, and ready to be presented now.
    struct Frame {
        bool dirty = false;
        bool drawing = false;
        Clock::time_point due;
        bool ready = false;
    };

    SdlHost(const gfx::Screen& screen, std::unique_ptr<SdlPresenter> presenter, StateFile state);
    // Takes one event in; true when it was one the program or the display cares about.
    // After a close request only the window's own events are taken.
    bool Handle(const SDL_Event& e);
    bool HandleWindowEvent(const SDL_WindowEvent& e);
    bool HandleButton(const SDL_MouseButtonEvent& e);
    // The key's DOS bytes, all of them or (when the buffer cannot take them all) none.
    bool HandleKey(const SDL_KeyboardEvent& e);
    // Takes in every event waiting; true when one mattered.
    bool Drain();
    // The user closed the window (or the system asked the program to quit).
    void Close();
    // The device is at window position (wx, wy).
    void DeviceAt(int wx, int wy);
    // The held-back motion reaches the driver when a frame may be presented.
    bool MotionDue(Clock::time_point now) const;
    // Gives the driver the held-back motion when it is due; true when it did.
    bool ApplyDueMotion(Clock::time_point now);
    // Notes when the program hid the pointer.
    void TrackPointerVisibility(Clock::time_point now);
    // What the program can see now; a turn with nothing new counts one more quiet query
    // when it asks for input.
    Seen CountQuietQuery(bool took, bool asks, const PointerState& pointer);
    // The program waits: enough quiet queries in a row for what it has left unread.
    bool Waits(const Seen& seen) const;
    // The frame at now; a frame that became dirty notes since when.
    Frame FrameAt(Clock::time_point now, const PointerState& pointer);
    void PresentFrame(const PointerState& pointer, Clock::time_point now);
    // Sleeps until an event comes, the frame or the held-back motion is due, or the idle
    // wait ends; now becomes the time it woke. True when something the program cares
    // about came.
    bool SleepUntilDue(const Frame& frame, Clock::time_point& now);
    void Type(const char* utf8);
    void SyncProgramMoves();
    void SaveGeometry();

    const gfx::Screen& screen_;
    std::unique_ptr<SdlPresenter> presenter_;
    StateFile state_;
    Clock::duration frame_;
    Clock::time_point start_;
    Clock::time_point lastPoll_;
    Clock::time_point lastPresent_;
    Clock::time_point dirtySince_;
    Clock::time_point hiddenSince_;
    bool presentedOnce_ = false;
    bool windowDirty_ = true;
    bool dirty_ = false;
    bool wasVisible_ = false;
    std::optional<Motion> motion_;
    Seen seen_;
    int quiet_ = 0;
    std::uint64_t presentedGeneration_ = 0;
    PointerState presentedPointer_;
    std::uint64_t seenProgramMoves_ = 0;
};

}  // namespace backends
