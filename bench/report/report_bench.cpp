// The report of the large sample model in the process, without starting volink or writing
// the file: gathering its data, then each renderer on its own.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "volink/model/tav_reader.h"
#include "volink/report/csv_lines.h"
#include "volink/report/html_report.h"
#include "volink/report/json_report.h"
#include "volink/report/report_model.h"

namespace {

// A file that cannot be opened reads as empty text, so the one check covers both a missing and an
// empty sample, and throws before anything is timed.
std::unique_ptr<model::AhpHierarchy> LoadLarge() {
    std::ifstream in(std::string(VOLINK_EXAMPLES) + "/LARGE.TAV", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    if (text.empty()) throw std::runtime_error("examples/LARGE.TAV not found");
    return model::ReadTav(text, "LARGE.TAV");
}

void BM_ReportModel(benchmark::State& state) {
    const auto h = LoadLarge();
    for (auto _ : state)
        benchmark::DoNotOptimize(report::BuildReportModel(*h, "LARGE.TAV"));
}
BENCHMARK(BM_ReportModel)->Unit(benchmark::kMillisecond);

// The renderer is a template argument, so each one gets its own instantiation. The hierarchy and
// report model are built once before the loop, which leaves only the formatting in the timing.
template <std::string (*Format)(const report::ReportModel&)>
void BM_Render(benchmark::State& state) {
    const auto h = LoadLarge();
    const report::ReportModel r = report::BuildReportModel(*h, "LARGE.TAV");
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The string lives for one iteration, so allocating and freeing it count towards the time.
        const std::string text = Format(r);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Render<report::FormatHtmlReport>)
    ->Name("BM_HtmlReport")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render<report::FormatJsonReport>)
    ->Name("BM_JsonReport")
    ->Unit(benchmark::kMillisecond);

// Unlike the renderers above, this formatter takes the hierarchy itself, so whatever it derives
// from it is timed along with the formatting.
void BM_DominanceCsv(benchmark::State& state) {
    const auto h = LoadLarge();
    for (auto _ : state)
        benchmark::DoNotOptimize(report::FormatDominanceCsv(*h));
}
BENCHMARK(BM_DominanceCsv)->Unit(benchmark::kMillisecond);

}  // namespace
