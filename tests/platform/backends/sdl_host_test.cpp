// The window host's event handling on SDL's off-screen driver: pointer motion reaches the
// driver merged, at most one position per display frame, while every press and release is
// counted at its own position.

#include "platform/backends/sdl2/sdl_host.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <utility>

#include "support/temp_tree.h"

namespace backends {
namespace {

using namespace std::chrono_literals;

void PushMotion(Uint32 window, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void PushButton(Uint32 window, bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void PushText(Uint32 window, const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    SDL_PushEvent(&e);
}

void PushKey(Uint32 window, SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void PushWindowEvent(Uint32 window, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = event;
    SDL_PushEvent(&e);
}

class SdlHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("XDG_STATE_HOME", tree.Root().c_str(), 1);
        std::string error;
        Options options;
        options.scale = 1;
        options.scaleGiven = true;
        host = SdlHost::Create(screen, "sdlhosttest", options, error);
        ASSERT_TRUE(host) << error;
        input::MouseRegisters r;
        r.ax = 1;  // pointer shown: its moves are frames
        host->MouseCall(r);
    }
    void TearDown() override {
        host.reset();
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("XDG_STATE_HOME");
    }

    // Function 3 until the pointer is at (x, y) (a second at most); the positions seen.
    std::set<std::pair<int, int>> PositionsUntil(int x, int y) {
        std::set<std::pair<int, int>> seen;
        const auto end = std::chrono::steady_clock::now() + 1s;
        while (std::chrono::steady_clock::now() < end) {
            input::MouseRegisters r;
            r.ax = 3;
            host->MouseCall(r);
            seen.insert({r.cx, r.dx});
            if (r.cx == x && r.dx == y) break;
        }
        return seen;
    }
    // Input queries (function 3) for 100 ms, so that every event pushed has been taken.
    void Settle() {
        const auto end = std::chrono::steady_clock::now() + 100ms;
        while (std::chrono::steady_clock::now() < end) {
            input::MouseRegisters r;
            r.ax = 3;
            host->MouseCall(r);
        }
    }
    std::string TakeKeys() {
        std::string bytes;
        while (host->Keys().Waiting())
            bytes += static_cast<char>(host->Keys().Pop());
        return bytes;
    }
    input::ButtonInfo Counter(int function) {
        input::MouseRegisters r;
        r.ax = static_cast<std::int16_t>(function);
        r.bx = input::kLeftButton;
        host->MouseCall(r);
        return {r.bx, r.cx, r.dx, r.ax};
    }

    testsupport::TempTree tree;
    gfx::Screen screen;
    std::unique_ptr<SdlHost> host;
    const Uint32 window = 1;  // the host's only window
};

TEST_F(SdlHostTest, MotionReachesTheProgramAtMostOncePerFrame) {
    // A motion every 2 ms for 300 ms while the program polls the position: it sees one
    // position per display frame, not one per motion.
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0);
    const int rate = mode.refresh_rate > 0 ? std::clamp(mode.refresh_rate, 30, 240) : 60;
    std::set<int> seen;
    int motions = 0;
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    while (std::chrono::steady_clock::now() - start < 300ms) {
        if (std::chrono::steady_clock::now() >= next) {
            PushMotion(window, 100 + motions++, 50);
            next += 2ms;
        }
        input::MouseRegisters r;
        r.ax = 3;
        host->MouseCall(r);
        seen.insert(r.cx);
    }
    EXPECT_GT(motions, 100);
    EXPECT_LE(static_cast<int>(seen.size()), 300 * rate / 1000 + 3)
        << motions << " motions in " << rate << " Hz frames";
    EXPECT_TRUE(PositionsUntil(100 + motions - 1, 50).count({100 + motions - 1, 50}))
        << "the newest position arrives";
}

TEST_F(SdlHostTest, EveryPressAndReleaseIsCountedAtItsOwnPlace) {
    PushMotion(window, 10, 10);
    PushButton(window, true, 30, 31);
    PushMotion(window, 40, 40);
    PushButton(window, false, 50, 51);
    PushButton(window, true, 60, 61);
    PushButton(window, false, 70, 71);
    PushMotion(window, 80, 80);
    PositionsUntil(80, 80);
    const input::ButtonInfo presses = Counter(5);
    EXPECT_EQ(presses.count, 2);
    EXPECT_EQ(std::pair(presses.x, presses.y), std::pair(60, 61)) << "the last press";
    const input::ButtonInfo releases = Counter(6);
    EXPECT_EQ(releases.count, 2);
    EXPECT_EQ(std::pair(releases.x, releases.y), std::pair(70, 71)) << "the last release";
}

TEST_F(SdlHostTest, KeysAndButtonsReachTheDriverUntilTheWindowIsClosed) {
    // Typing piles up to the buffer's 32 bytes; a key whose bytes no longer fit is dropped.
    for (int i = 0; i < 40; ++i)
        PushText(window, "a");
    PushKey(window, SDLK_INSERT);
    Settle();
    EXPECT_EQ(TakeKeys(), std::string(32, 'a'));
    PushText(window, "\xc3\xa9\x01");  // code page 437; a control as text is no key
    PushKey(window, SDLK_INSERT);
    PushKey(window, SDLK_LSHIFT);  // no key of its own
    Settle();
    EXPECT_EQ(TakeKeys(), std::string("\x82\0\x52", 3));

    // A middle button is none of the driver's; losing the focus releases the held ones.
    PushButton(window, true, 30, 31);
    PushButton(window, true, 32, 33, SDL_BUTTON_MIDDLE);
    Settle();
    EXPECT_EQ(host->Driver().Buttons(), 1);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    Settle();
    EXPECT_EQ(host->Driver().Buttons(), 0);
    EXPECT_EQ(Counter(5).count, 1);
    EXPECT_EQ(Counter(6).count, 1);

    // Closed: what comes after it is not the user's input any more.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    PushText(window, "b");
    PushKey(window, SDLK_RETURN);
    PushButton(window, true, 40, 41);
    Settle();
    EXPECT_TRUE(host->CloseRequested());
    EXPECT_EQ(TakeKeys(), "");
    EXPECT_EQ(host->Driver().Buttons(), 0);
    EXPECT_EQ(Counter(5).count, 0);
}

}  // namespace
}  // namespace backends
