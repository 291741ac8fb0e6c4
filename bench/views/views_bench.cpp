// The comparison page's drag step and release on the large sample model, and the weights
// panel's refresh as a drag runs it: 13 columns on both pages, the names
// already laid out; argument 1 bars, 0 numbers.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/backends/headless/headless_host.h"
#include "platform/dos/file_system.h"
#include "platform/graphics/graphics.h"
#include "platform/host/mouse.h"
#include "volink/model/model_files.h"
#include "volink/shell/element_drawing.h"
#include "volink/shell/screen_painter.h"
#include "volink/views/comparison_view.h"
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

// --- The comparison page ------------------------------------------------------------------

namespace {

// The comparison page of a 13-member bottom goal of LARGE.TAV with bounds on all pairs,
// opened on a headless screen with the weights panel drawn. Of those goals the one whose
// rows (1,2) .. (1,9) hold the widest feasible span is taken, and that row is dragged.
struct ComparisonBench {
    gfx::Screen screen;
    gfx::Graphics gr{screen};
    backends::HeadlessHost host{screen, {}};
    dos::FileSystem files;
    input::Mouse mouse{host, files};
    ui::Context ctx{gr, mouse, host, files};
    std::unique_ptr<model::AhpHierarchy> model;
    model::AhpGoal* goal = nullptr;
    int row = 0;
    views::WeightPanel panel;
    views::ComparisonView view;
    // The goal's ambiguity on the hierarchy page, which the release redraws.
    shell::ScreenPainter painter{ctx};
    shell::ElementStates states;
    shell::ElementDrawing drawing{painter, states};

    static bool AllPairsBounded(const model::AhpGoal& g) {
        for (int i = 1; i <= 13; ++i)
            for (int j = 1; j <= 13; ++j)
                if (i != j && !engine::IsBound(g.GetStatedBound(i, j))) return false;
        return true;
    }

    bool Open() {
        int driver = gfx::kVga, mode = gfx::kMode640x350;
        gr.InitGraph(driver, mode, "");
        mouse.MouseInit();
        views::DrawComparisonScale(ctx);
        auto loaded = model::LoadModel(files, std::string(VOLINK_EXAMPLES) + "/LARGE.TAV");
        if (loaded.status != model::LoadStatus::kLoaded) return false;
        model = std::move(loaded.hierarchy);
        int widest = 0;
        for (model::AhpGoal* g : model->Goals()) {
            if (g->HasSubgoals() || g->GroupSize() != 13 || !AllPairsBounded(*g)) continue;
            for (int b = 2; b <= 9; ++b) {
                const int span = views::RightPosition(g->GetUpperBound(b, 1)) -
                                 views::LeftPosition(g->GetUpperBound(1, b));
                if (span > widest) widest = span, goal = g, row = b - 1;
            }
        }
        if (!goal || widest < 12) return false;
        views::InitWeightPanel(ctx, panel);
        views::RefreshWeightPanel(ctx, panel, *model);
        views::OpenComparisonView(ctx, view, *goal);
        return view.element == goal;
    }
};

// The pointer positions of the row's left end between its feasible ends: the loosest the
// feasible span allows down to its middle.
std::pair<int, int> LeftEndRange(const views::PairRow& row) {
    const int loosest = std::max(row.x3 + 1, 134);
    const int tightest = std::max(loosest + 2, (row.x3 + row.x4) / 2);
    return {loosest, std::min(tightest, row.x4 - 3)};
}

// One movement as the user feels it (state the bound, repaint the eight rows and the
// label, the top goal's FindWeight, the panel refresh). Argument 0: the left end of row 1
// alternates between two positions, so the steps tighten (applied incrementally) and loosen
// (the goal rebuilt) in turn. Argument 1: every step tightens by one pixel, each applied
// incrementally and marking the goals above, so FindWeight recomputes the path to the top;
// every run of steps the bound is put back and the model recalculated, outside the timing.
void BM_ComparisonDragStep(benchmark::State& state) {
    ComparisonBench b;
    if (!b.Open()) {
        state.SkipWithError(
            "LARGE.TAV with a 13-member bottom goal bounded on all pairs not loaded");
        return;
    }
    const bool tightening = state.range(0) != 0;
    const views::PairRow& row = b.view.rows[b.row - 1];
    const double stated = b.goal->GetStatedBound(row.a, row.b);
    const auto [loosest, tightest] = LeftEndRange(row);
    int x = loosest;
    std::int64_t recomputed = 0;  // steps after which the goal's weights are up to date
    for (auto _ : state) {
        if (tightening) {
            if (++x > tightest) {
                state.PauseTiming();
                b.goal->SetBound(row.a, row.b, stated);
                b.model->Calculation();
                views::UpdatePairRow(b.ctx, b.view, b.row, true, views::LeftPosition(stated));
                x = loosest;
                state.ResumeTiming();
            }
        } else {
            x = x == loosest ? tightest : loosest;
        }
        views::MoveBoundTo(b.ctx, b.view, b.panel, *b.model, b.row, true, x);
        recomputed += b.goal->WeightInvalid() ? 0 : 1;
        benchmark::DoNotOptimize(b.screen.pages[1][153 * gfx::kScreenWidth + 300]);
    }
    state.counters["positions"] = tightest - loosest + 1;
    state.counters["row"] = b.row;
    state.counters["goal_recomputed"] =
        static_cast<double>(recomputed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ComparisonDragStep)
    ->ArgName("tightening")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The release: the hierarchy's Calculation, then the rows, the panel and the ambiguity.
void BM_ComparisonRelease(benchmark::State& state) {
    ComparisonBench b;
    if (!b.Open()) {
        state.SkipWithError(
            "LARGE.TAV with a 13-member bottom goal bounded on all pairs not loaded");
        return;
    }
    const bool calculationOnly = state.range(0) != 0;
    for (auto _ : state) {
        b.model->Calculation();
        if (!calculationOnly) {
            for (int i = 1; i <= views::kPairRows; ++i)
                views::UpdatePairRow(b.ctx, b.view, i, true, 0);
            views::RefreshWeightPanel(b.ctx, b.panel, *b.model);
            b.drawing.UpdateAmbiguity(*b.goal);
        }
        benchmark::DoNotOptimize(b.model->TopGoal()->GetWeights());
    }
}
BENCHMARK(BM_ComparisonRelease)
    ->ArgName("calculation_only")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
