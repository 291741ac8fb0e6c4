/*
 * Runs a program's screen, mouse and keyboard on an SDL window. Pump does the work on the
 * program's calls: it feeds SDL events through Handle into the mouse driver and key buffer,
 * carries pointer moves made by the program back to the desktop, and presents the page when
 * something changed and a frame is due. Changes are found by comparing generation counters and
 * pointer states with the last ones seen or presented. When nothing happens, a call that asks for
 * input sleeps in SDL instead of spinning.
 */
#include "platform/backends/sdl2/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>

#include "platform/backends/sdl2/sdl_keymap.h"
#include "platform/input/cp437.h"

namespace backends {

namespace {

using namespace std::chrono_literals;

constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr auto kBusyPollInterval = 1ms;
// After this much quiet, Pump polls SDL on each call rather than once per kBusyPollInterval, and a
// question for input may sleep.
constexpr auto kIdleAfter = 30ms;
constexpr int kIdleWaitMs = 25;
constexpr auto kHiddenPointerGrace = 50ms;
// Like the BIOS buffer: keys typed while the program is busy pile up only so far.
constexpr std::size_t kKeyBufferLimit = 32;

int ButtonOf(std::uint8_t sdlButton) {
    if (sdlButton == SDL_BUTTON_LEFT) return input::kLeftButton;
    if (sdlButton == SDL_BUTTON_RIGHT) return input::kRightButton;
    return -1;
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::Create(const gfx::Screen& screen, const std::string& title,
                                         int scale, std::string& error) {
    auto presenter = SdlPresenter::Open(title, scale, error);
    if (!presenter) return nullptr;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_SetRelativeMouseMode(SDL_FALSE);
    // Type is fed by SDL_TEXTINPUT events, which SDL sends only while text input is on.
    SDL_StartTextInput();
    return std::unique_ptr<SdlHost>(new SdlHost(screen, std::move(presenter)));
}

SdlHost::SdlHost(const gfx::Screen& screen, std::unique_ptr<SdlPresenter> presenter)
    : screen_(screen), presenter_(std::move(presenter)) {
    start_ = lastPoll_ = lastActivity_ = lastPresent_ = hiddenSince_ = Clock::now();
    // Moves counted before the host existed are taken as seen, so the first Pump does not warp the
    // desktop pointer for them.
    seenProgramMoves_ = Driver().ProgramMoves();
}

SdlHost::~SdlHost() {
    SDL_ShowCursor(SDL_ENABLE);
    // Released by hand because a member would otherwise be destroyed after this body, when SDL is
    // already shut down.
    presenter_.reset();
    // The host owns SDL for the program: shut all of it down (its D-Bus connection too).
    SDL_Quit();
}

std::uint64_t SdlHost::Milliseconds() const {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count());
}

int SdlHost::SecondOfMinute() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_sec can be 60 in a leap second, which becomes 0 here.
    return local.tm_sec % 60;
}

void SdlHost::MoveTo(int wx, int wy) {
    int x = 0, y = 0;
    presenter_->Layout().WindowToScreen(wx, wy, x, y);
    Driver().DeviceMove(x, y);
}

void SdlHost::Type(const char* utf8) {
    for (char c : input::Utf8ToCp437Dropping(utf8)) {
        // The cast to unsigned matters: as a signed char, a code above 127 would be negative and
        // fail the test against 32.
        const auto code = static_cast<std::uint8_t>(c);
        // Control keys arrive as key presses, not as text.
        if (code < 32 || Keys().Size() >= kKeyBufferLimit) continue;
        Keys().PushChar(code);
    }
}

void SdlHost::Close() {
    // SDL can report one closing as both a window event and SDL_QUIT; the second has no further
    // effect.
    if (CloseRequested()) return;
    RequestClose();
    // Gone at once for the user, whatever the program still does before it ends.
    SDL_HideWindow(presenter_->Window());
}

// Returns whether the event counts as activity, which Pump uses to put off its idle wait. Once
// closing is requested, mouse and keyboard events are ignored.
bool SdlHost::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            Close();
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    Close();
                    return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    presenter_->UpdateLayout();
                    windowDirty_ = true;
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    windowDirty_ = true;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A button let go over another window may never be reported here, so all are
                    // released now rather than left held down.
                    for (int b = 0; b < input::kButtonCount; ++b)
                        Driver().DeviceButton(b, false);
                    return true;
                default:
                    return false;
            }
        case SDL_MOUSEMOTION:
            if (CloseRequested()) return false;
            MoveTo(e.motion.x, e.motion.y);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (CloseRequested()) return false;
            const int button = ButtonOf(e.button.button);
            if (button < 0) return false;
            // The pointer moves first, so the press or release happens where the event took place.
            MoveTo(e.button.x, e.button.y);
            Driver().DeviceButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_KEYDOWN: {
            if (CloseRequested()) return false;
            const std::string bytes = DosBytesForKey(e.key.keysym.sym, e.key.keysym.mod);
            // A key goes in whole or not at all: with 31 bytes waiting, a two-byte key would make
            // 33 and is dropped, since half of it would read as another key. A dropped key still
            // counts as activity.
            if (bytes.empty() || Keys().Size() + bytes.size() > kKeyBufferLimit)
                return !bytes.empty();
            for (char c : bytes)
                Keys().PushChar(static_cast<std::uint8_t>(c));
            return true;
        }
        case SDL_TEXTINPUT:
            if (CloseRequested()) return false;
            Type(e.text.text);
            return true;
        default:
            return false;
    }
}

void SdlHost::SyncProgramMoves() {
    if (Driver().ProgramMoves() == seenProgramMoves_) return;
    // Noted before the focus test, so a move made while the desktop pointer is elsewhere is
    // forgotten and does not pull it back later.
    seenProgramMoves_ = Driver().ProgramMoves();
    if (SDL_GetMouseFocus() != presenter_->Window()) return;
    int wx = 0, wy = 0;
    presenter_->Layout().ScreenToWindow(Driver().X(), Driver().Y(), wx, wy);
    SDL_WarpMouseInWindow(presenter_->Window(), wx, wy);
}

void SdlHost::Pump(bool asks) {
    auto now = Clock::now();
    bool active = false;
    // A program that calls in a tight loop polls SDL at most once per interval while it is active.
    if (now - lastPoll_ >= kBusyPollInterval || now - lastActivity_ >= kIdleAfter) {
        SDL_Event e;
        // Handle must stand first: with `active` in front, || would skip it after the first hit
        // and lose the remaining events.
        while (SDL_PollEvent(&e))
            active = Handle(e) || active;
        lastPoll_ = now;
    }
    SyncProgramMoves();

    const input::MouseDriver& mouse = Driver();
    if (mouse.Visible() != wasVisible_) {
        wasVisible_ = mouse.Visible();
        if (!wasVisible_) hiddenSince_ = now;
    }
    // Taken once for the whole call. It stays right in the loop below because the branch that
    // handles events returns without presenting.
    const PointerState pointer = PointerOf(mouse, screen_);
    if (screen_.generation != seenGeneration_ || !(pointer == seenPointer_)) {
        seenGeneration_ = screen_.generation;
        seenPointer_ = pointer;
        active = true;
    }
    if (active) lastActivity_ = now;

    // Each pass presents, returns or waits. Only a wait that times out with a frame pending goes
    // round again, to present it with a fresh `now`.
    for (;;) {
        const bool dirty = windowDirty_ || !presentedOnce_ ||
                           screen_.generation != presentedGeneration_ ||
                           !(pointer == presentedPointer_);
        // Programs hide the pointer, draw and show it again; a frame taken in between would make
        // it blink. A pointer hidden for longer than the grace no longer holds frames back.
        const bool drawing = !mouse.Visible() && now - hiddenSince_ < kHiddenPointerGrace;
        const auto due = lastPresent_ + kFrame;
        if (dirty && !drawing && now >= due) {
            presenter_->Present(screen_, pointer);
            presentedOnce_ = true;
            windowDirty_ = false;
            presentedGeneration_ = screen_.generation;
            presentedPointer_ = pointer;
            lastPresent_ = now;
            return;
        }
        // Only a question for input waits; a call that hides the pointer to draw never does.
        if (!asks || active || now - lastActivity_ < kIdleAfter || CloseRequested()) return;

        // Idle: wait for an event, but not past the moment a pending frame is due.
        int timeout = kIdleWaitMs;
        if (dirty) {
            const auto until = drawing ? hiddenSince_ + kHiddenPointerGrace : due;
            // The cast cuts off fractions, so 1 is added: 4.7 ms left gives 5, and the wait does
            // not end just before the frame is due. A moment already past is clamped to 0.
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1;
            timeout = static_cast<int>(std::clamp<long long>(ms, 0, kIdleWaitMs));
        }
        SDL_Event e;
        // An event ends the wait and the call, so the program can act on it before the next frame
        // is drawn.
        if (SDL_WaitEventTimeout(&e, timeout)) {
            bool handled = Handle(e);
            while (SDL_PollEvent(&e))
                handled = Handle(e) || handled;
            now = Clock::now();
            lastPoll_ = now;
            if (handled) lastActivity_ = now;
            return;
        }
        now = Clock::now();
        if (!dirty) return;
    }
}

}  // namespace backends
