// The window's drawing on SDL's off-screen driver: our own scaling into the window's
// pixels unless the user names a renderer, then through that renderer; either way the
// window shows with its first frame, and that frame is the visual page.

#include "platform/backends/sdl2/sdl_presenter.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <SDL.h>

#include <string>

#include "platform/graphics/colours.h"

namespace backends {
namespace {

// The window's pixel at (x, y) as 0xRRGGBB.
std::uint32_t WindowPixel(SDL_Window* window, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || SDL_LockSurface(s) != 0) return 0xFFFFFFFF;
    Uint32 raw = 0;
    SDL_memcpy(&raw, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(raw, s->format, &r, &g, &b);
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

TEST(SdlPresenter, DrawsItselfUnlessTheUserNamesARenderer) {
    struct Case {
        const char* named;  // SDL_RENDER_DRIVER; nullptr: unset
        std::string renderer;
    };
    for (const Case& c : {Case{nullptr, "window surface"}, Case{"software", "software"}}) {
        SCOPED_TRACE(c.renderer);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (c.named)
            ::setenv("SDL_RENDER_DRIVER", c.named, 1);
        else
            ::unsetenv("SDL_RENDER_DRIVER");
        std::string error;
        auto presenter = SdlPresenter::Open("presentertest", WindowRequest{1, true, {}}, error);
        ASSERT_TRUE(presenter) << error;
        EXPECT_EQ(presenter->RendererName(), c.renderer);
        EXPECT_FALSE(presenter->Shown());

        gfx::Screen screen;
        screen.pages[0].fill(4);  // red
        presenter->Present(screen, PointerState{});
        EXPECT_TRUE(presenter->Shown());
        const WindowLayout& layout = presenter->Layout();
        int wx = 0, wy = 0;
        layout.ScreenToWindow(320, 175, wx, wy);
        EXPECT_EQ(WindowPixel(presenter->Window(), wx, wy), gfx::kPalette[4]);
        presenter.reset();
        SDL_Quit();
    }
    ::unsetenv("SDL_RENDER_DRIVER");
    ::unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace backends
