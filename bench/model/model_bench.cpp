// The model's hot paths on the large sample model: the drag step of the comparison page,
// a full recomputation, and loading the file.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "volink/model/ahp_hierarchy.h"
#include "volink/model/tav_reader.h"

namespace {

std::string LargeText() {
    std::ifstream in(std::string(VOLINK_EXAMPLES) + "/LARGE.TAV", std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (text.empty()) throw std::runtime_error("examples/LARGE.TAV not found");
    return text;
}

std::unique_ptr<model::AhpHierarchy> LoadLarge() {
    return model::ReadTav(LargeText(), "LARGE.TAV");
}

// Goals below the top that keep a vertex list (the others are computed exactly without one).
int GoalsWithVertexList(const model::AhpHierarchy& h) {
    int n = 0;
    for (const model::AhpGoal* g : h.Goals())
        if (g->Constraints().Size() > 0 && g->Constraints().HasVertexList()) ++n;
    return n;
}

// A pair of the bottom goal whose ratio is not pinned, and a value strictly inside it.
struct DragPair {
    int i = 0, j = 0;
    double inside = 0;
};

DragPair FindDragPair(const model::AhpGoal& g) {
    for (int i = 1; i <= g.GroupSize(); ++i)
        for (int j = 1; j <= g.GroupSize(); ++j) {
            if (i == j) continue;
            const double upper = g.GetUpperBound(i, j);
            const double lower = 1 / g.GetUpperBound(j, i);
            if (upper < 9999 && upper > lower * 1.05) return {i, j, (lower + upper) / 2};
        }
    throw std::runtime_error("no free pair");
}

// Mouse movements that tighten a bound of a 13-member bottom goal with bounds on all pairs
// step by step (each applied incrementally, marking the goals above), each followed by the
// top goal's FindWeight. Every kSteps movements the bound is put back, outside the timing.
void BM_DragStepTighten(benchmark::State& state) {
    constexpr int kSteps = 256;
    auto h = LoadLarge();
    model::AhpGoal& goal = *h->FindGoal("Engine");
    const DragPair p = FindDragPair(goal);
    const double stated = goal.GetStatedBound(p.i, p.j);
    const double upper = goal.GetUpperBound(p.i, p.j);
    int step = 0;
    std::int64_t marked = 0;  // steps whose SetBound marked the top goal
    for (auto _ : state) {
        if (step == kSteps) {
            state.PauseTiming();
            // A rebuild marks only the goal itself, so a full recomputation puts every
            // goal back up to date; otherwise the next steps would not mark the path.
            goal.Constraints().RecordStated(p.i, p.j, stated);
            h->Calculation();
            step = 0;
            state.ResumeTiming();
        }
        ++step;
        goal.SetBound(p.i, p.j, upper - (upper - p.inside) * step / kSteps);
        marked += h->TopGoal()->WeightInvalid();
        h->TopGoal()->FindWeight();
        benchmark::DoNotOptimize(h->TopGoal()->GetWeights());
    }
    state.counters["top_marked"] = static_cast<double>(marked) / state.iterations();
    state.counters["bottom_vertex_list"] = goal.Constraints().HasVertexList();
    state.counters["goals_with_vertex_list"] = GoalsWithVertexList(*h);
}
BENCHMARK(BM_DragStepTighten)->Unit(benchmark::kMicrosecond);

// The movement back: it loosens the stated bound, so the goal rebuilds its region alone.
void BM_DragStepLoosen(benchmark::State& state) {
    auto h = LoadLarge();
    model::AhpGoal& goal = *h->FindGoal("Engine");
    const DragPair p = FindDragPair(goal);
    const double stated = goal.GetStatedBound(p.i, p.j);
    for (auto _ : state) {
        state.PauseTiming();
        goal.SetBound(p.i, p.j, p.inside);
        h->Calculation();
        state.ResumeTiming();
        goal.SetBound(p.i, p.j, stated);
        h->TopGoal()->FindWeight();
        benchmark::DoNotOptimize(h->TopGoal()->GetWeights());
    }
    state.counters["bottom_vertex_list"] = goal.Constraints().HasVertexList();
}
BENCHMARK(BM_DragStepLoosen)->Unit(benchmark::kMicrosecond);

// The hierarchy's Calculation: every goal below the top rebuilt and recomputed.
void BM_FullCalculation(benchmark::State& state) {
    auto h = LoadLarge();
    for (auto _ : state) {
        h->Calculation();
        benchmark::DoNotOptimize(h->TopGoal()->GetWeights());
    }
    state.counters["goals_with_vertex_list"] = GoalsWithVertexList(*h);
    state.counters["goals"] = h->Goals().Count();
}
BENCHMARK(BM_FullCalculation)->Unit(benchmark::kMillisecond);

// Loading: reading the text and the Calculation that follows.
void BM_LoadLarge(benchmark::State& state) {
    const std::string text = LargeText();
    for (auto _ : state)
        benchmark::DoNotOptimize(model::ReadTav(text, "LARGE.TAV"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadLarge)->Unit(benchmark::kMillisecond);

}  // namespace
