// Converting a large group: 100 members of a four-level hierarchy whose elements have up
// to 30 connections, read from files on disk; and a run refused for the work its lists ask.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/file_system.h"
#include "vo2tav/converter.h"
#include "vo2tav/element_reader.h"
#include "vo2tav/lexer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMembers = 100;
constexpr int kCriteria = 6;       // row 1
constexpr int kSubCriteria = 30;   // row 2, 10 connections from each criterion
constexpr int kAlternatives = 30;  // row 3, every sub-criterion compares all 30

// Conn(2, 5, 10) gives " conn( @2,5 @2,6 ... @2,14 )": a run of consecutive positions in one row,
// with nothing wrapped at the row's end, so the caller must keep first + count within the row.
std::string Conn(int row, int first, int count) {
    std::string text = " conn(";
    for (int k = 0; k < count; ++k)
        text += " @" + std::to_string(row) + "," + std::to_string(first + k);
    return text + " )";
}

// One code for each unordered pair of the n connected elements, n * (n - 1) / 2 in all: 15 for 6
// elements, 45 for 10, 435 for 30. The n must match the count given to Conn for the same element.
std::string Comp(int n, std::mt19937& random) {
    std::uniform_int_distribution<int> code(-9, 9);
    std::string text = " comp(";
    for (int p = 0; p < n * (n - 1) / 2; ++p) {
        int c = code(random);
        // No zero is ever written; 1 therefore turns up twice as often as any other code.
        if (c == 0) c = 1;
        text += " " + std::to_string(c);
    }
    return text + " )";
}

std::string MemberText(int member) {
    // Seeded from the member number alone, so each run converts the same texts and timings stay
    // comparable.
    std::mt19937 random(static_cast<unsigned>(member) * 7919u + 1u);
    std::string t = "VORAN 3+ Model \"Member " + std::to_string(member) + "\"\r\n";
    t += "Convmode: Noconv\r\n(\r\n";
    t += "[ \"Top\" @0,0 \"The decision\" use: pairwise" + Conn(1, 0, kCriteria) +
         Comp(kCriteria, random) + " ]\r\n";
    // The runs of ten start at 0, 5, 10, 15, 20 and 4. They overlap, end at 29 at the latest, and
    // together reach all 30 sub-criteria.
    for (int c = 0; c < kCriteria; ++c)
        t += "[ \"Crit" + std::to_string(c) + "\" @1," + std::to_string(c) +
             " \"A criterion\" use: pairwise" + Conn(2, (c * 5) % 21, 10) + Comp(10, random) +
             " ]\r\n";
    // The bulk of the text: 30 elements with 435 codes each, 13,050 of the member's 13,335.
    for (int s = 0; s < kSubCriteria; ++s)
        t += "[ \"Sub" + std::to_string(s) + "\" @2," + std::to_string(s) +
             " \"A sub-criterion\" use: pairwise" + Conn(3, 0, kAlternatives) +
             Comp(kAlternatives, random) + " ]\r\n";
    for (int a = 0; a < kAlternatives; ++a)
        t += "[ \"Alt" + std::to_string(a) + "\" @3," + std::to_string(a) +
             " \"An alternative\" attrib( [\"price\" " + std::to_string(1000 + a * 37) +
             "] [\"size\" " + std::to_string(a % 7) + ".5] ) ]\r\n";
    t += ")\r\n";
    if (member % 3 == 0) t += "cmpscale( 5 4.5 4 3.5 3 2.5 2 1.5 1 )\r\n";
    return t;
}

struct Group {
    fs::path dir;
    std::vector<std::string> texts;
    std::size_t bytes = 0;

    Group() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/bench_vo2tav_XXXXXX";
        dir = mkdtemp(pattern);
        std::ofstream list(dir / "GROUP.GRP", std::ios::binary);
        for (int m = 0; m < kMembers; ++m) {
            char name[16];
            std::snprintf(name, sizeof name, "M%03d.MOD", m);
            texts.push_back(MemberText(m));
            bytes += texts.back().size();
            // The temporary stream closes at the end of this statement; the list file closes when
            // the constructor returns, before a benchmark reads it.
            std::ofstream(dir / name, std::ios::binary) << texts.back();
            list << name << "\r\n";
        }
    }
    ~Group() { fs::remove_all(dir); }
};

// Built on the first call, which both benchmarks make ahead of their timed loop, then shared until
// the program exits and the directory is removed.
Group& TheGroup() {
    static Group group;
    return group;
}

// The whole program run: list file, directory search, reading, merging, writing.
void BM_ConvertGroupFromDisk(benchmark::State& state) {
    Group& group = TheGroup();
    const fs::path before = fs::current_path();
    // GROUP.GRP and the names in it carry no directory, so they are found only from here.
    fs::current_path(group.dir);
    const dos::FileSystem files;
    std::FILE* sink = std::fopen("/dev/null", "wb");
    for (auto _ : state) {
        vo2tav::Converter converter(files, sink, sink);
        const int code = converter.Run({"-E", "@GROUP.GRP"});
        if (code != 0) state.SkipWithError("conversion failed");
    }
    std::fclose(sink);
    fs::current_path(before);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(group.bytes));
    state.counters["members"] = kMembers;
    state.counters["MB"] = static_cast<double>(group.bytes) / 1e6;
}
BENCHMARK(BM_ConvertGroupFromDisk)->Unit(benchmark::kMillisecond);

// Five lists under 1 KB, each naming the next a hundred times, with the last naming a member:
// 10^10 merges if followed. The run is refused at the limit on the names looked up, after
// about 9,900 merges with their report lines; range(0) picks the member: 0 the sample
// group's ANNA.MOD (816 bytes), 1 a member of the large group above.
void BM_RefusedNestedLists(benchmark::State& state) {
    Group& group = TheGroup();
    const std::string member = state.range(0) == 0 ? "ANNA.MOD" : "M000.MOD";
    if (state.range(0) == 0)
        fs::copy_file(fs::path(VOLINK_EXAMPLES) / "group" / member, group.dir / member,
                      fs::copy_options::overwrite_existing);
    for (int k = 0; k <= 4; ++k) {
        std::ofstream list(group.dir / ("L" + std::to_string(k) + ".LST"), std::ios::binary);
        for (int t = 0; t < 100; ++t)
            list << (k < 4 ? "@L" + std::to_string(k + 1) + ".LST" : member) << "\r\n";
    }
    const fs::path before = fs::current_path();
    fs::current_path(group.dir);
    const dos::FileSystem files;
    std::FILE* sink = std::fopen("/dev/null", "wb");
    for (auto _ : state) {
        vo2tav::Converter converter(files, sink, sink);
        if (converter.Run({"-E", "-rREPORT.LOG", "@L0.LST"}) != 1)
            state.SkipWithError("the run was not refused");
    }
    std::fclose(sink);
    state.counters["report_KB"] =
        static_cast<double>(fs::file_size(group.dir / "REPORT.LOG")) / 1e3;
    state.counters["member_KB"] = static_cast<double>(fs::file_size(group.dir / member)) / 1e3;
    fs::current_path(before);
}
BENCHMARK(BM_RefusedNestedLists)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Parsing and merging alone, from texts already in memory (text-mode conversion included).
void BM_ParseAndMerge(benchmark::State& state) {
    Group& group = TheGroup();
    for (auto _ : state) {
        vo2tav::ConverterModel model;
        for (std::size_t m = 0; m < group.texts.size(); ++m) {
            // ToTextMode changes its argument, so each iteration works on a fresh copy; the
            // copying is timed too.
            std::string text = group.texts[m];
            vo2tav::ToTextMode(text);
            const int status =
                m == 0 ? vo2tav::ReadFirstModel(text, model) : vo2tav::MergeModel(text, model);
            if (status != 0) state.SkipWithError(model.statusText.c_str());
        }
        benchmark::DoNotOptimize(model.At(0, 0));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(group.bytes));
}
BENCHMARK(BM_ParseAndMerge)->Unit(benchmark::kMillisecond);

}  // namespace
