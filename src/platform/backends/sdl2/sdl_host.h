#pragma once
// The window back-end: the screen in a real window, the pointer drawn by us (the system's
// pointer is hidden over the window), mouse and keys from the window, the host's clock.
//
// Polling. Every keyboard and mouse call takes the window's events (at most once a
// millisecond while the program is busy). A frame is presented when the screen's generation or the
// pointer changed, at once when the last frame is at least 1/60 s old, otherwise as soon as it is
// (never more than 60 a second); while the program has hidden the pointer to draw, the
// frame waits up to 50 ms for it to come back, so the pointer does not flicker. When
// nothing has changed for a while (no events, no drawing) each input query waits for an
// event for up to 25 ms, so a program polling in a loop uses almost no processor time.
//
// Mouse. Absolute pointer positions, never relative mode, so pointer moves from test
// drivers arrive as they are. Positions in the borders or outside the window are clamped
// onto the screen, then into the driver's limits. When the program moves the pointer
// (function 0 or 4) the system pointer is warped there, in window coordinates, if it is
// over the window. Losing the focus releases the buttons.

#include <chrono>
#include <memory>
#include <string>

#include "platform/backends/sdl2/sdl_presenter.h"
#include "platform/graphics/screen.h"
#include "platform/input/host.h"

union SDL_Event;

namespace backends {

class SdlHost : public input::Host {
  public:
    // Opens the window; nothing, with the reason in `error`, when that fails.
    static std::unique_ptr<SdlHost> Create(const gfx::Screen& screen, const std::string& title,
                                           int scale, std::string& error);
    ~SdlHost() override;

    std::uint64_t Milliseconds() const override;
    int SecondOfMinute() const override;

  protected:
    void Pump(bool asks) override;

  private:
    using Clock = std::chrono::steady_clock;
    SdlHost(const gfx::Screen& screen, std::unique_ptr<SdlPresenter> presenter);
    // Takes one event in; true when it was one the program or the display cares about.
    bool Handle(const SDL_Event& e);
    // The user closed the window (or the system asked the program to quit).
    void Close();
    void MoveTo(int wx, int wy);
    void Type(const char* utf8);
    void SyncProgramMoves();

    const gfx::Screen& screen_;
    std::unique_ptr<SdlPresenter> presenter_;
    Clock::time_point start_;
    Clock::time_point lastPoll_;
    Clock::time_point lastActivity_;
    Clock::time_point lastPresent_;
    Clock::time_point hiddenSince_;
    bool presentedOnce_ = false;
    bool windowDirty_ = true;
    bool wasVisible_ = false;
    std::uint64_t seenGeneration_ = 0;
    std::uint64_t presentedGeneration_ = 0;
    PointerState seenPointer_;
    PointerState presentedPointer_;
    std::uint64_t seenProgramMoves_ = 0;
};

}  // namespace backends
