#include "platform/backends/sdl2/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>

#include "platform/backends/sdl2/sdl_keymap.h"
#include "platform/backends/window_place.h"
#include "platform/input/cp437.h"

namespace backends {

namespace {

using namespace std::chrono_literals;

constexpr auto kBusyPollInterval = 1ms;
constexpr int kIdleWaitMs = 25;
constexpr auto kHiddenPointerGrace = 50ms;
// Input queries in a row with nothing new before the program counts as waiting: enough
// for it to read what the last event gave it (a press count and its button state, a key
// and its scan code) before the turn sleeps or presents.
constexpr int kQuietQueries = 2;
// With keys or counts it has not read, it may still be on its way to them.
constexpr int kUnreadQueries = 100;
// Like the BIOS buffer: keys typed while the program is busy pile up only so far.
constexpr std::size_t kKeyBufferLimit = 32;

int ButtonOf(std::uint8_t sdlButton) {
    if (sdlButton == SDL_BUTTON_LEFT) return input::kLeftButton;
    if (sdlButton == SDL_BUTTON_RIGHT) return input::kRightButton;
    return -1;
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::Create(const gfx::Screen& screen, const std::string& title,
                                         const Options& options, std::string& error) {
    // Closing the window is the program's question; only a signal SDL caught is a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    StateFile state(title + ".window");
    WindowRequest request{options.scale, options.scaleGiven, std::nullopt};
    if (const auto text = state.Read()) request.saved = ParseWindowState(*text);
    auto presenter = SdlPresenter::Open(title, request, error);
    if (!presenter) return nullptr;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_StartTextInput();
    return std::unique_ptr<SdlHost>(new SdlHost(screen, std::move(presenter), std::move(state)));
}

SdlHost::SdlHost(const gfx::Screen& screen, std::unique_ptr<SdlPresenter> presenter,
                 StateFile state)
    : screen_(screen), presenter_(std::move(presenter)), state_(std::move(state)) {
    frame_ = presenter_->FramePeriod();
    start_ = lastPoll_ = lastPresent_ = dirtySince_ = hiddenSince_ = Clock::now();
    seenProgramMoves_ = Driver().ProgramMoves();
}

SdlHost::~SdlHost() {
    SaveGeometry();
    SDL_ShowCursor(SDL_ENABLE);
    presenter_.reset();
    // The host owns SDL for the program: shut all of it down (its D-Bus connection too).
    SDL_Quit();
}

void SdlHost::SaveGeometry() {
    if (presenter_->NormalGeometry()) state_.Write(FormatWindowState(presenter_->Geometry()));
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

void SdlHost::DeviceAt(int wx, int wy) {
    const WindowLayout& layout = presenter_->Layout();
    int x = 0, y = 0;
    layout.WindowToScreen(wx, wy, x, y);
    input::MouseDriver& mouse = Driver();
    mouse.DeviceMove(x, y);
    // A drag the limits hold back: the system pointer stays on the drawn one.
    if (mouse.Buttons() != 0 &&
        (mouse.X() != x || mouse.Y() != y || !layout.OnPixel(wx, wy, mouse.X(), mouse.Y()))) {
        int tx = 0, ty = 0;
        layout.ScreenToWindow(mouse.X(), mouse.Y(), tx, ty);
        SDL_WarpMouseInWindow(presenter_->Window(), tx, ty);
    }
}

bool SdlHost::MotionDue(Clock::time_point now) const {
    return !dirty_ && (!presentedOnce_ || now >= lastPresent_ + frame_);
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
    if (CloseRequested()) return;
    RequestClose();
    motion_.reset();
}

bool SdlHost::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            Close();
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            presenter_->UpdateLayout();
            presenter_->Invalidate();
            windowDirty_ = true;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            presenter_->Invalidate();
            windowDirty_ = true;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            for (int b = 0; b < input::kButtonCount; ++b)
                Driver().DeviceButton(b, false);
            return true;
        default:
            return false;
    }
}

bool SdlHost::HandleButton(const SDL_MouseButtonEvent& e) {
    const int button = ButtonOf(e.button);
    if (button < 0) return false;
    // Its own position is newer than any motion held back.
    motion_.reset();
    DeviceAt(e.x, e.y);
    Driver().DeviceButton(button, e.type == SDL_MOUSEBUTTONDOWN);
    return true;
}

bool SdlHost::HandleKey(const SDL_KeyboardEvent& e) {
    const std::string bytes = DosBytesForKey(e.keysym.sym, e.keysym.mod);
    if (bytes.empty() || Keys().Size() + bytes.size() > kKeyBufferLimit) return !bytes.empty();
    for (char c : bytes)
        Keys().PushChar(static_cast<std::uint8_t>(c));
    return true;
}

bool SdlHost::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            Close();
            return true;
        case SDL_WINDOWEVENT:
            return HandleWindowEvent(e.window);
        default:
            break;
    }
    // Once the window is closed, the user's input is no longer the program's.
    if (CloseRequested()) return false;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            motion_ = Motion{e.motion.x, e.motion.y};
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return HandleButton(e.button);
        case SDL_KEYDOWN:
            return HandleKey(e.key);
        case SDL_TEXTINPUT:
            Type(e.text.text);
            return true;
        default:
            return false;
    }
}

bool SdlHost::Drain() {
    bool mattered = false;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        mattered = Handle(e) || mattered;
    return mattered;
}

void SdlHost::SyncProgramMoves() {
    if (Driver().ProgramMoves() == seenProgramMoves_) return;
    seenProgramMoves_ = Driver().ProgramMoves();
    // Motion from before the program's move would undo it.
    motion_.reset();
    if (SDL_GetMouseFocus() != presenter_->Window()) return;
    int wx = 0, wy = 0;
    presenter_->Layout().ScreenToWindow(Driver().X(), Driver().Y(), wx, wy);
    SDL_WarpMouseInWindow(presenter_->Window(), wx, wy);
}

bool SdlHost::ApplyDueMotion(Clock::time_point now) {
    if (!motion_ || !MotionDue(now)) return false;
    DeviceAt(motion_->wx, motion_->wy);
    motion_.reset();
    return true;
}

void SdlHost::TrackPointerVisibility(Clock::time_point now) {
    const bool visible = Driver().Visible();
    if (visible == wasVisible_) return;
    wasVisible_ = visible;
    if (!visible) hiddenSince_ = now;
}

SdlHost::Seen SdlHost::CountQuietQuery(bool took, bool asks, const PointerState& pointer) {
    const Seen seen{screen_.generation, pointer, Keys().Size(), Driver().CountsWaiting()};
    if (took || !(seen == seen_)) {
        quiet_ = 0;
        seen_ = seen;
    } else if (asks && quiet_ < kUnreadQueries) {
        ++quiet_;
    }
    return seen;
}

bool SdlHost::Waits(const Seen& seen) const {
    const bool unread = seen.keys > 0 || seen.counts;
    return quiet_ >= (unread ? kUnreadQueries : kQuietQueries);
}

SdlHost::Frame SdlHost::FrameAt(Clock::time_point now, const PointerState& pointer) {
    Frame frame;
    frame.dirty = windowDirty_ || !presentedOnce_ || screen_.generation != presentedGeneration_ ||
                  !(pointer == presentedPointer_);
    if (frame.dirty && !dirty_) {
        dirty_ = true;
        dirtySince_ = now;
    }
    frame.drawing = !Driver().Visible() && now - hiddenSince_ < kHiddenPointerGrace;
    frame.due = presentedOnce_ ? lastPresent_ + frame_ : now;
    // The program has had its turn to draw what it was given, or takes too long.
    const bool settled = quiet_ >= kQuietQueries || now - dirtySince_ >= frame_;
    frame.ready = frame.dirty && !frame.drawing && now >= frame.due && settled;
    return frame;
}

void SdlHost::PresentFrame(const PointerState& pointer, Clock::time_point now) {
    presenter_->Present(screen_, pointer);
    presentedOnce_ = true;
    windowDirty_ = false;
    dirty_ = false;
    presentedGeneration_ = screen_.generation;
    presentedPointer_ = pointer;
    lastPresent_ = now;
}

bool SdlHost::SleepUntilDue(const Frame& frame, Clock::time_point& now) {
    auto until = now + std::chrono::milliseconds(kIdleWaitMs);
    if (frame.dirty)
        until = std::min(until, frame.drawing ? hiddenSince_ + kHiddenPointerGrace : frame.due);
    if (motion_) until = std::min(until, lastPresent_ + frame_);
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    const int timeout = static_cast<int>(std::clamp<long long>(ms, 0, kIdleWaitMs));
    SDL_Event e;
    bool woke = false;
    if (timeout > 0 && SDL_WaitEventTimeout(&e, timeout)) {
        woke = Handle(e);
        woke = Drain() || woke;
    }
    now = Clock::now();
    lastPoll_ = now;
    return ApplyDueMotion(now) || woke;
}

void SdlHost::Pump(bool asks) {
    auto now = Clock::now();
    bool took = false;
    if (now - lastPoll_ >= kBusyPollInterval) {
        took = Drain();
        lastPoll_ = now;
    }
    took = ApplyDueMotion(now) || took;
    SyncProgramMoves();
    TrackPointerVisibility(now);
    const PointerState pointer = PointerOf(Driver(), screen_);
    const Seen seen = CountQuietQuery(took, asks, pointer);

    // A few rounds at most: wait for what is due, then present it.
    for (int round = 0; round < 3; ++round) {
        const Frame frame = FrameAt(now, pointer);
        if (frame.ready) {
            PresentFrame(pointer, now);
            return;
        }
        // Only a question for input sleeps, and only once the program waits.
        if (!asks || !Waits(seen) || CloseRequested()) return;
        if (SleepUntilDue(frame, now)) {
            quiet_ = 0;
            return;
        }
        if (!frame.dirty) return;
    }
}

}  // namespace backends
