// One refresh of a 20-member group, end to end: "doscmd TAVCONV.BAT" converts the members'
// models into TAVGROUP.TAV and restarts volink (headless) on it, which ends on ESC after
// its first frame.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/dos/process.h"
#include "support/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kMembers = 20;

// Member k's model: one of the example members with every comparison code moved by a
// step that depends on k and on the code's place, so the members disagree as a real
// group does. Codes stay within -9..9 and never become 0.
std::string MemberModel(int k) {
    static const char* kBases[] = {"ANNA.MOD", "BEN.MOD", "CLARA.MOD"};
    std::string text = testsupport::Slurp(fs::path(VOLINK_EXAMPLES) / "group" / kBases[k % 3]);
    text = std::regex_replace(text, std::regex("Model \"[^\"]*\""),
                              "Model \"Family car, member " + std::to_string(k + 1) + "\"");
    const std::regex comp("comp\\(([^)]*)\\)");
    std::string out;
    int place = 0;
    auto pos = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), comp), end; it != end; ++it) {
        out.append(pos, (*it)[0].first);
        out += "comp(";
        const std::string codes = (*it)[1];
        const std::regex number("-?[0-9]+");
        for (std::sregex_iterator n(codes.begin(), codes.end(), number); n != end; ++n) {
            int code = std::stoi(n->str()) + (k * 7 + place++ * 3) % 5 - 2;
            code = std::max(-9, std::min(9, code));
            if (code == 0) code = (k % 2) ? 1 : -2;
            out += " " + std::to_string(code);
        }
        out += " )";
        pos = (*it)[0].second;
    }
    out.append(pos, text.cend());
    return out;
}

void BM_GroupRefresh(benchmark::State& state) {
    testsupport::TempTree tree;
    const fs::path volinkDir = tree.Dir("volink");
    const fs::path groupDir = tree.Dir("groups/cars20");
    std::string group;
    for (int k = 0; k < kMembers; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "M%02d.MOD", k + 1);
        tree.File(std::string("groups/cars20/") + name, MemberModel(k));
        group += std::string(name) + "\r\n";
    }
    tree.File("groups/cars20/CARS20.GRP", group);
    // The programs find the drives in the environment they inherit.
    setenv("VOLINK_DRIVE_V", volinkDir.c_str(), 1);
    setenv("VOLINK_DRIVE_G", (tree.Root() / "groups").c_str(), 1);
    tree.File("volink/TAVGROUP.INI", "V:\r\nG:\\CARS20\r\n");
    tree.File("volink/S.SCR", "key ESC\n");
    // The seven lines volink writes for these directories, with a TAVALBAT-style restart.
    const std::string batch =
        "@echo off\r\nG:\r\ncd \\CARS20\r\n"
        "V:\\VO2TAV -rV:\\TAVGROUP.LOG @CARS20.GRP > V:\\TAVGROUP.TAV\r\n"
        "V:\r\ncd \\\r\n"
        "VOLINK --headless --script S.SCR TAVGROUP.TAV 30 0 CARS20.GRP\r\n";

    dos::HostProcessRunner runner;
    dos::ProcessRequest request;
    request.program = fs::path(VOLINK_BIN_DIR) / "doscmd";
    request.arguments = {"TAVCONV.BAT"};
    request.workingDirectory = volinkDir;
    request.standardOutput = tree.Root() / "doscmd.out";
    for (auto _ : state) {
        // A volink that ends in group-link mode rewrites the batch; start from the same one.
        tree.File("volink/TAVCONV.BAT", batch);
        const Clock::time_point start = Clock::now();
        const dos::ProcessOutcome outcome = runner.Run(request);
        const Clock::time_point end = Clock::now();
        if (outcome.status != dos::ProcessOutcome::Status::kExited || outcome.code != 0) {
            state.SkipWithError("doscmd TAVCONV.BAT failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const std::string log = testsupport::Slurp(volinkDir / "TAVGROUP.LOG");
    const std::string merged = testsupport::Slurp(volinkDir / "TAVGROUP.TAV");
    if (merged.rfind("HIERARCHY", 0) != 0 || log.find("file M20.MOD") == std::string::npos)
        state.SkipWithError("the group was not converted");
}
BENCHMARK(BM_GroupRefresh)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
