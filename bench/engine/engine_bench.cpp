// Engine pieces of the drag step and of a full calculation, on group-shaped regions.

#include <benchmark/benchmark.h>

#include <string>

#include "regions.h"

namespace engine::bench {
namespace {

std::vector<Statement> Region(int n, unsigned seed) {
    std::mt19937 rng(seed);
    return GroupRegion(n, 4, rng);
}

std::vector<std::vector<WeightInterval>> Subgoals(int n, int alternatives, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<Real> unit(0, 0.3);
    std::vector<std::vector<WeightInterval>> w(n);
    for (auto& t : w) {
        for (int a = 0; a < alternatives; ++a) {
            const Real lo = unit(rng);
            t.push_back({lo, lo + unit(rng)});
        }
    }
    return w;
}

// One drag step on a goal of 13 with every pair bounded: SetBound within the range (the
// bound is applied), then the goal's bottom intervals.
void BM_SetBoundAndBottomIntervals13(benchmark::State& state) {
    ConstraintMatrix base;
    Rebuild(base, 13, Region(13, 1));
    const Real lo = base.GetLowerBound(1, 2);
    const Real hi = base.GetUpperBound(1, 2);
    std::vector<WeightInterval> out(13);
    int step = 0;
    for (auto _ : state) {
        ConstraintMatrix m = base;
        const Real v = hi - (hi - lo) * 0.01 * (1 + step++ % 90);
        benchmark::DoNotOptimize(m.SetBound(1, 2, v));
        benchmark::DoNotOptimize(m.BottomIntervals(out));
    }
    state.SetLabel(base.HasVertexList() ? "vertex list" : "exact");
}
BENCHMARK(BM_SetBoundAndBottomIntervals13);

std::string PathLabel(const ConstraintMatrix& m) {
    return m.HasVertexList() ? "vertex list, " + std::to_string(m.Vertices().size()) + " vertices"
                             : "exact";
}

// Composite intervals of a goal of n subgoals over 13 alternatives, first time after its
// region changed (as after a rebuild): the goal is rebuilt, then its intervals computed.
// Compare with BM_Rebuild for the share of the rebuild.
void BM_RebuildAndCompositeIntervals(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool exact = state.range(1) != 0;
    const auto statements = Region(n, 2);
    ConstraintMatrix m;
    if (exact) m.SetVertexListLimits({.vertices = 0});
    const auto w = Subgoals(n, 13, 3);
    std::vector<const WeightInterval*> pointers;
    for (const auto& t : w)
        pointers.push_back(t.data());
    std::vector<WeightInterval> out(13);
    for (auto _ : state) {
        Rebuild(m, n, statements);
        benchmark::DoNotOptimize(m.CompositeIntervals(pointers, 13, out));
    }
    state.SetLabel(PathLabel(m));
}
BENCHMARK(BM_RebuildAndCompositeIntervals)
    ->Args({13, 1})
    ->Args({10, 1})
    ->Args({6, 0})
    ->Args({6, 1})
    ->Args({4, 0})
    ->Args({4, 1});

// Composite intervals again after a subgoal's intervals moved a little, the goal's own
// region unchanged: the drag step for every goal above the one being edited.
void BM_CompositeIntervalsAfterSubgoalChange(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ConstraintMatrix m;
    Rebuild(m, n, Region(n, 2));
    auto w = Subgoals(n, 13, 3);
    std::vector<const WeightInterval*> pointers;
    for (const auto& t : w)
        pointers.push_back(t.data());
    std::vector<WeightInterval> out(13);
    std::mt19937 rng(9);
    std::uniform_real_distribution<Real> step(-0.002, 0.002);
    m.CompositeIntervals(pointers, 13, out);
    for (auto _ : state) {
        for (auto& x : w[0]) {
            x.lower = std::clamp(x.lower + step(rng), 0.0, 0.3);
            x.upper = std::max(x.lower, x.upper + step(rng));
        }
        benchmark::DoNotOptimize(m.CompositeIntervals(pointers, 13, out));
    }
    state.SetLabel(PathLabel(m));
}
BENCHMARK(BM_CompositeIntervalsAfterSubgoalChange)->Arg(13)->Arg(6);

// RebuildConstraints of one goal of n with every pair bounded, under the standard limits
// of the vertex list, or (second argument 0) with the list given up from the start.
void BM_Rebuild(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto statements = Region(n, 4);
    ConstraintMatrix m;
    if (state.range(1) == 0) m.SetVertexListLimits({.vertices = 0});
    for (auto _ : state) {
        Rebuild(m, n, statements);
        benchmark::ClobberMemory();
    }
    state.SetLabel(m.HasVertexList()
                       ? "vertex list, " + std::to_string(m.Vertices().size()) + " vertices"
                       : "exact");
}
BENCHMARK(BM_Rebuild)
    ->Args({13, 1})
    ->Args({13, 0})
    ->Args({7, 1})
    ->Args({6, 1})
    ->Args({6, 0})
    ->Args({4, 1})
    ->Args({4, 0});

// Bottom intervals alone, on both paths.
void BM_BottomIntervals(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ConstraintMatrix m;
    if (state.range(1) != 0) m.SetVertexListLimits({.vertices = 0});
    Rebuild(m, n, Region(n, 5));
    std::vector<WeightInterval> out(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(m.BottomIntervals(out));
    state.SetLabel(m.HasVertexList() ? "vertex list" : "exact");
}
BENCHMARK(BM_BottomIntervals)->Args({13, 1})->Args({6, 0})->Args({6, 1});

}  // namespace
}  // namespace engine::bench
