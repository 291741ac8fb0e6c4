// Speed of the drawing operations the screens use most.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/graphics/graphics.h"

namespace {

// Times drawing calls on an in-memory screen: each benchmark builds its own Started, sets styles
// or buffers once outside the loop, and then repeats the same drawing. Since the pixels are never
// read back, ClobberMemory keeps the compiler from dropping the writes.
struct Started {
    std::unique_ptr<gfx::Screen> screen = std::make_unique<gfx::Screen>();
    // Members are initialised in declaration order, so screen has to stay above g, which is built
    // on it.
    gfx::Graphics g{*screen};
    Started() {
        int driver = gfx::kDetect, mode = 0;
        g.InitGraph(driver, mode, "");
    }
};

void BM_FullScreenBar(benchmark::State& state) {
    Started s;
    s.g.SetFillStyle(static_cast<int>(state.range(0)), 9);
    for (auto _ : state) {
        s.g.Bar(0, 0, 639, 349);
        benchmark::DoNotOptimize(s.screen->pages[0].data());
        benchmark::ClobberMemory();
    }
    // One byte per pixel, so an iteration counts 640 x 350 = 224,000 bytes.
    state.SetBytesProcessed(state.iterations() * gfx::kScreenWidth * gfx::kScreenHeight);
}
BENCHMARK(BM_FullScreenBar)->Arg(gfx::kSolidFill)->Arg(gfx::kCloseDotFill);

// 1,000 labels of 8 characters, as the member list, names and bound labels write them.
void BM_Thousand8CharLabels(benchmark::State& state) {
    Started s;
    s.g.SetTextJustify(static_cast<int>(state.range(0)), gfx::kCenterText);
    const std::string labels[] = {"Goal    ", "ADD ALT ", "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB",
                                  "Pause   ", "TAVGROUP"};
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            s.g.SetColor(i & 15);
            // The anchors spread over x 10..569 and y 10..339: label 16 lands at x = 10 + 592 %
            // 560 = 42, y = 10 + 208 = 218.
            s.g.OutTextXY(10 + (i * 37) % 560, 10 + (i * 13) % 330, labels[i % 5]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Thousand8CharLabels)
    ->Arg(gfx::kLeftText)
    ->Arg(gfx::kCenterText)
    ->Unit(benchmark::kMicrosecond);

void BM_SaveAndRestoreListWindow(benchmark::State& state) {
    Started s;
    // Sized for the same rectangle that GetImage saves below, so the two must change together;
    // allocating here keeps it out of the timing.
    std::vector<std::uint8_t> buffer(s.g.ImageSize(0, 0, 343, 350));
    for (auto _ : state) {
        s.g.GetImage(0, 0, 343, 350, buffer);
        // Copying the saved pixels back to their own place leaves the picture unchanged for the
        // next iteration.
        s.g.PutImage(0, 0, buffer, gfx::kCopyPut);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SaveAndRestoreListWindow);

void BM_ThickDiagonalLine(benchmark::State& state) {
    Started s;
    s.g.SetLineStyle(gfx::kSolidLine, 0, gfx::kThickWidth);
    for (auto _ : state) {
        s.g.Line(0, 0, 639, 349);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ThickDiagonalLine);

}  // namespace
