// The present of one frame: the visual page expanded through the palette with the pointer
// drawn over it, and (with the window back-end) the whole present into a 1280 x 700
// window, of a new page and of a moved pointer alone. The window runs on SDL's off-screen
// driver, so no display is needed.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/frame.h"
#include "platform/graphics/screen.h"
#ifdef VOLINK_BENCH_WINDOW
#include "platform/backends/sdl2/sdl_presenter.h"
#endif

namespace {

gfx::Screen TestScreen() {
    gfx::Screen screen;
    for (std::size_t i = 0; i < screen.pages[0].size(); ++i) {
        screen.pages[0][i] = static_cast<std::uint8_t>((i / 7 + i / 640) % 16);
    }
    return screen;
}

void BM_ComposeFrame(benchmark::State& state) {
    const gfx::Screen screen = TestScreen();
    std::vector<std::uint32_t> out(gfx::kScreenWidth * gfx::kScreenHeight);
    const backends::PointerState pointer{true, 300, 170};
    for (auto _ : state) {
        backends::ComposeFrame(screen, pointer, out.data(), gfx::kScreenWidth);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * gfx::kScreenWidth * gfx::kScreenHeight);
}
BENCHMARK(BM_ComposeFrame);

#ifdef VOLINK_BENCH_WINDOW
// Arguments: 0 the presenter's default (our own scaling into the window surface, only what
// changed), 1 SDL's software renderer, 2 OpenGL (which may itself run in software).
std::unique_ptr<backends::SdlPresenter> OpenPresenter(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (state.range(0) == 0) {
        ::unsetenv("SDL_RENDER_DRIVER");
    } else {
        ::setenv("SDL_RENDER_DRIVER", state.range(0) == 1 ? "software" : "opengl", 1);
    }
    std::string error;
    auto presenter = backends::SdlPresenter::Open("bench", {}, error);
    if (!presenter) state.SkipWithError(error.c_str());
    return presenter;
}

// Every frame a new page: all of the window is written.
void BM_PresentWindow(benchmark::State& state) {
    auto presenter = OpenPresenter(state);
    if (!presenter) return;
    gfx::Screen screen = TestScreen();
    const backends::PointerState pointer{true, 300, 170};
    std::uint8_t shade = 0;
    for (auto _ : state) {
        for (auto& c : screen.pages[0])
            c = static_cast<std::uint8_t>((c + ++shade) & 0x0F);
        ++screen.generation;
        presenter->Present(screen, pointer);
    }
    state.SetLabel(presenter->RendererName());
}
BENCHMARK(BM_PresentWindow)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Every frame the pointer one pixel on, the page as it was: hovering.
void BM_PresentPointerMove(benchmark::State& state) {
    auto presenter = OpenPresenter(state);
    if (!presenter) return;
    const gfx::Screen screen = TestScreen();
    backends::PointerState pointer{true, 100, 170};
    for (auto _ : state) {
        pointer.x = pointer.x < 500 ? pointer.x + 1 : 100;
        presenter->Present(screen, pointer);
    }
    state.SetLabel(presenter->RendererName());
}
BENCHMARK(BM_PresentPointerMove)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
