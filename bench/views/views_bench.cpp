// The weights panel's refresh as a drag runs it: 13 columns on both pages, the names
// already laid out; argument 1 bars, 0 numbers.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/backends/headless/headless_host.h"
#include "platform/dos/file_system.h"
#include "platform/graphics/graphics.h"
#include "platform/input/mouse.h"
#include "volink/model/model_files.h"
#include "volink/views/weight_panel.h"

namespace {

void BM_RefreshWeightPanel13(benchmark::State& state) {
    gfx::Screen screen;
    gfx::Graphics gr(screen);
    backends::HeadlessHost host(screen, {});
    dos::FileSystem files;
    input::Mouse mouse(host, files);
    ui::Context ctx{gr, mouse, host, files};
    int driver = gfx::kVga, mode = gfx::kMode640x350;
    gr.InitGraph(driver, mode, "");
    mouse.MouseInit();

    auto loaded = model::LoadModel(files, std::string(VOLINK_EXAMPLES) + "/LARGE.TAV");
    if (loaded.status != model::LoadStatus::kLoaded ||
        loaded.hierarchy->Alternatives().Count() != 13) {
        state.SkipWithError("LARGE.TAV with 13 alternatives not loaded");
        return;
    }
    const model::AhpHierarchy& model = *loaded.hierarchy;
    views::WeightPanel panel;
    views::InitWeightPanel(ctx, panel);
    panel.displayBars = state.range(0) != 0;
    views::RefreshWeightPanel(ctx, panel, model);
    for (auto _ : state) {
        views::RefreshWeightPanel(ctx, panel, model);
        benchmark::DoNotOptimize(screen.pages[0][88 * gfx::kScreenWidth + 300]);
    }
}
BENCHMARK(BM_RefreshWeightPanel13)->ArgName("bars")->Arg(1)->Arg(0);

}  // namespace
