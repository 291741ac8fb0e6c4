// The present of one frame: the visual page expanded through the palette with the pointer
// drawn over it, and (with the window back-end) the whole present into a 1280 x 700
// window: texture upload, nearest-neighbour scaling, swap. The window runs on SDL's
// off-screen driver, so no display is needed.

#include <benchmark/benchmark.h>

#include <cstdlib>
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
// Arguments: 0 SDL's software renderer (the presenter's default), 1 OpenGL (which may
// itself run in software).
void BM_PresentWindow(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (state.range(0) == 0) {
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
    } else {
        ::setenv("SDL_RENDER_DRIVER", "opengl", 1);
    }
    std::string error;
    auto presenter = backends::SdlPresenter::Open("bench", 2, error);
    if (!presenter) {
        state.SkipWithError(error.c_str());
        return;
    }
    gfx::Screen screen = TestScreen();
    const backends::PointerState pointer{true, 300, 170};
    for (auto _ : state) {
        ++screen.generation;
        presenter->Present(screen, pointer);
    }
    state.SetLabel(presenter->RendererName());
}
BENCHMARK(BM_PresentWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
