// The dominance ranges on the large sample model: one 13-member bottom goal with every pair
// bounded (156 ranges), and the whole matrix of the top goal with its decision rules, as the
// dominance page computes it when it opens.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "volink/engine/dominance.h"
#include "volink/model/ahp_hierarchy.h"
#include "volink/model/dominance_walk.h"
#include "volink/model/tav_reader.h"

namespace {

std::unique_ptr<model::AhpHierarchy> LoadLarge() {
    std::ifstream in(std::string(VOLINK_EXAMPLES) + "/LARGE.TAV", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    if (text.empty()) throw std::runtime_error("examples/LARGE.TAV not found");
    return model::ReadTav(text, "LARGE.TAV");
}

// Goals below the top that keep a vertex list, and those that have subgoals.
void CountGoals(benchmark::State& state, const model::AhpHierarchy& h) {
    int lists = 0;
    int composite = 0;
    for (const model::AhpGoal* g : h.Goals()) {
        lists += g->Constraints().Size() > 0 && g->Constraints().HasVertexList();
        composite += g->HasSubgoals();
    }
    state.counters["goals"] = h.Goals().Count();
    state.counters["composite_goals"] = composite;
    state.counters["goals_with_vertex_list"] = lists;
}

void BM_BottomGoalRanges(benchmark::State& state) {
    auto h = LoadLarge();
    const model::AhpGoal& goal = *h->FindGoal("Engine");
    engine::DifferenceTable out{};
    for (auto _ : state) {
        engine::BottomDifferences(goal.Constraints(), out);
        benchmark::DoNotOptimize(out);
    }
    state.counters["members"] = goal.Constraints().Size();
    state.counters["vertex_list"] = goal.Constraints().HasVertexList();
}
BENCHMARK(BM_BottomGoalRanges)->Unit(benchmark::kMicrosecond);

void BM_WholeMatrix(benchmark::State& state) {
    auto h = LoadLarge();
    for (auto _ : state)
        benchmark::DoNotOptimize(model::TopGoalDominance(*h));
    CountGoals(state, *h);
}
BENCHMARK(BM_WholeMatrix)->Unit(benchmark::kMillisecond);

}  // namespace
