// layer_check REPO [--table]: checks the tree at REPO against the layer table of its
// docs/architecture.md; exit 0 when nothing breaks it, 1 with the findings, 2 for a table
// or command line that cannot be used. --table prints each row with what it reaches.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "layer_check.h"
#include "layer_table.h"

namespace {

constexpr std::string_view kTableName = "docs/architecture.md";

void PrintTable(const layers::LayerTable& table) {
    for (const layers::Layer& layer : table.Layers()) {
        std::cout << layer.folder << " (" << layer.library << ") reaches:";
        for (const std::string& folder : table.Reach(layer.folder))
            if (folder != layer.folder) std::cout << " " << folder;
        std::cout << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string_view(argv[2]) != "--table")) {
        std::cerr << "usage: layer_check REPO [--table]\n";
        return 2;
    }
    const std::filesystem::path repo = argv[1];
    std::ifstream in(repo / kTableName, std::ios::binary);
    if (!in) {
        std::cerr << "layer_check: cannot read " << (repo / kTableName).string() << "\n";
        return 2;
    }
    const std::string markdown(std::istreambuf_iterator<char>(in), {});
    const layers::ParsedTable parsed = layers::ParseLayerTable(markdown, kTableName);
    for (const std::string& error : parsed.errors)
        std::cerr << error << "\n";
    if (!parsed.errors.empty()) return 2;
    if (argc == 3) PrintTable(parsed.table);

    layers::CheckCounts counts;
    const auto findings = layers::CheckTree(repo, parsed.table, kTableName, &counts);
    for (const layers::Finding& f : findings)
        std::cout << f.where << ": " << f.what << "\n";
    std::cout << "layer check: " << parsed.table.Layers().size() << " layers, " << counts.files
              << " files, " << counts.includes << " includes, " << counts.links << " links: "
              << (findings.empty() ? std::string("none breaks the table")
                                   : std::to_string(findings.size()) +
                                         (findings.size() == 1 ? " finding" : " findings"))
              << "\n";
    return findings.empty() ? 0 : 1;
}
