// What the sweep of stale temporary files costs the first write of a run in a directory:
// a directory of N ordinary files, with none or ten stale temporary files among them.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/dos/temp_files.h"
#include "support/temp_tree.h"

namespace {

namespace fs = std::filesystem;
constexpr char kTag[] = "benchtag";

// A temporary file of kTag whose creator is gone: made and then let go without removing it.
void LeaveStale(const fs::path& dir, int i) {
    fs::path temp;
    const int fd = dos::CreateTempFile(dir / ("F" + std::to_string(i) + ".TAV"), 0600, temp, kTag);
    if (fd >= 0) close(fd);
    dos::ForgetTempFile(temp);
}

void BM_Sweep(benchmark::State& state) {
    testsupport::TempTree tree;
    const fs::path dir = tree.Dir("d");
    for (int i = 0; i < state.range(0); ++i)
        tree.File("d/M" + std::to_string(i) + ".MOD", "member");
    const int stale = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < stale; ++i)
            LeaveStale(dir, i);
        state.ResumeTiming();
        if (dos::SweepStaleTempFiles(dir, kTag) != stale) state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_Sweep)->ArgsProduct({{10, 1000, 10000}, {0, 10}})->Unit(benchmark::kMicrosecond);

}  // namespace
