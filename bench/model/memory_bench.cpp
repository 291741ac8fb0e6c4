// Memory a loaded model holds, per goal: the heap in use (mallinfo2) after LoadModel minus
// before, for generated models of N goals. Two shapes: goals a file only names (a top goal
// listing them, the first 13 its subgoals), and a tree in which every goal has its section,
// a position, a bound and a place below the top goal, so every goal is rebuilt and holds a
// region. The counters are the figures; the time is that of the load.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/file_system.h"
#include "volink/model/model_files.h"

namespace {

namespace fs = std::filesystem;

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

fs::path Generated(const std::string& name, const std::string& text) {
    const fs::path file = fs::temp_directory_path() / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

std::string NamedGoals(int n) {
    std::string text =
        "HIERARCHY\r\nM\r\nTOPGOAL\r\nT\r\nALTERNATIVES\r\nA\r\n400 150\r\nB\r\n400 250\r\nEND\r\n"
        "GOAL\r\nT\r\n100 150\r\nSUBGOALS\r\n";
    for (int k = 1; k < n; ++k)
        text += std::to_string(k) + "\r\n";
    return text + "END\r\nEND\r\nEND\r\n";
}

// Goal k has the subgoals 13k + 1 .. 13k + 13 below it; three alternatives.
std::string Tree(int n) {
    std::string text =
        "HIERARCHY\r\nM\r\nTOPGOAL\r\nG0\r\nALTERNATIVES\r\nA\r\n500 150\r\nB\r\n500 200\r\n"
        "C\r\n500 250\r\nEND\r\n";
    for (int k = 0; k < n; ++k) {
        text += "GOAL\r\nG" + std::to_string(k) + "\r\n" + std::to_string(100 + k % 300) + " " +
                std::to_string(120 + k % 220) + "\r\n";
        if (k > 0) text += "SUPERGOALS\r\nG" + std::to_string((k - 1) / 13) + "\r\nEND\r\n";
        if (13 * k + 1 < n) {
            text += "SUBGOALS\r\n";
            for (int c = 13 * k + 1; c <= 13 * k + 13 && c < n; ++c)
                text += "G" + std::to_string(c) + "\r\n";
            text += "END\r\n";
        }
        text += "CONSTRAINTS\r\n1  2.0000000000E+00 2\r\n0  0.0000000000E+00 0\r\nEND\r\n";
    }
    return text + "END\r\n";
}

void Measure(benchmark::State& state, const std::string& text) {
    const int n = static_cast<int>(state.range(0));
    const fs::path file = Generated("volink_memory_bench.tav", text);
    const dos::FileSystem files{dos::DriveMap{{{'D', file.parent_path()}}}};
    const std::string name = "D:\\" + file.filename().string();
    double perGoal = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        model::LoadResult loaded = model::LoadModel(files, name);
        const std::size_t after = HeapInUse();
        if (loaded.status != model::LoadStatus::kLoaded) {
            state.SkipWithError("not loaded");
            break;
        }
        perGoal = static_cast<double>(after - before) / n;
        state.PauseTiming();
        loaded.hierarchy.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_goal"] = perGoal;
    state.counters["file_bytes_per_goal"] = static_cast<double>(text.size()) / n;
    fs::remove(file);
}

void BM_MemoryOfNamedGoals(benchmark::State& state) {
    Measure(state, NamedGoals(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_MemoryOfNamedGoals)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_MemoryOfATreeOfRebuiltGoals(benchmark::State& state) {
    Measure(state, Tree(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_MemoryOfATreeOfRebuiltGoals)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
