// Start-up of volink with the large sample model, up to the first frame the host could
// present (its first input query, where a window back-end presents); and the same with a
// model of many goals in one column, placed in the order that made loading quadratic (each
// goal below all the goals placed before it), which the start-up loads as LOAD does.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/backends/headless/headless_host.h"
#include "support/temp_tree.h"
#include "volink/shell/program.h"
#include "volink/shell/volink_run.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Notes the time of the first input query.
class TimingHost : public backends::HeadlessHost {
  public:
    using HeadlessHost::HeadlessHost;
    Clock::time_point first{};
    bool seen = false;

  protected:
    void Pump(bool asks) override {
        if (asks && !seen) {
            first = Clock::now();
            seen = true;
        }
        HeadlessHost::Pump(asks);
    }
};

void BM_StartupToFirstFrame(benchmark::State& state) {
    testsupport::TempTree tree;
    std::ofstream(tree.Root() / "TAVGROUP.INI", std::ios::binary) << "C:\\\r\nC:\\GROUPS\r\n";
    fs::create_directory(tree.Root() / "GROUPS");
    fs::copy_file(fs::path(VOLINK_EXAMPLES) / "LARGE.TAV", tree.Root() / "LARGE.TAV");
    const backends::Script script = backends::ParseScript("close\n");
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        gfx::Screen screen;
        gfx::Graphics gr(screen);
        TimingHost host(screen, script.commands);
        dos::FileSystem files(dos::DriveMap{{{'C', tree.Root()}}});
        input::Mouse mouse(host, files);
        shell::Program program(gr, mouse, host, files);
        std::ostringstream out;
        // Group-link mode, so the close ends the run without a question.
        shell::RunVolink(program, {"LARGE.TAV", "0", "0", "G.GRP"}, out);
        state.SetIterationTime(std::chrono::duration<double>(host.first - start).count());
    }
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// N goals at x 100, the goal placed first at the top (the goal list runs from the last GOAL
// section to the first), and two alternatives to the right.
std::string TallColumn(int n) {
    std::string text =
        "HIERARCHY\r\nTALL\r\nALTERNATIVES\r\nA\r\n400 150\r\nB\r\n400 250\r\nEND\r\n";
    for (int k = n - 1; k >= 0; --k)
        text += "GOAL\r\nG" + std::to_string(k) + "\r\n100 " +
                std::to_string(120 + static_cast<long>(k) * 230 / n) + "\r\nEND\r\n";
    return text + "END\r\n";
}

void BM_LoadTallColumnToFirstFrame(benchmark::State& state) {
    testsupport::TempTree tree;
    std::ofstream(tree.Root() / "TAVGROUP.INI", std::ios::binary) << "C:\\\r\nC:\\GROUPS\r\n";
    fs::create_directory(tree.Root() / "GROUPS");
    std::ofstream(tree.Root() / "TALL.TAV", std::ios::binary)
        << TallColumn(static_cast<int>(state.range(0)));
    const backends::Script script = backends::ParseScript("close\n");
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        gfx::Screen screen;
        gfx::Graphics gr(screen);
        TimingHost host(screen, script.commands);
        dos::FileSystem files(dos::DriveMap{{{'C', tree.Root()}}});
        input::Mouse mouse(host, files);
        shell::Program program(gr, mouse, host, files);
        std::ostringstream out;
        shell::RunVolink(program, {"TALL.TAV", "0", "0", "G.GRP"}, out);
        state.SetIterationTime(std::chrono::duration<double>(host.first - start).count());
    }
}
BENCHMARK(BM_LoadTallColumnToFirstFrame)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(200000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
