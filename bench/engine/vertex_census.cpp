// Counts the vertices of group-shaped regions (every ordered pair bounded) for n = 4..10:
// with a chain table large enough to keep the whole list, how many vertices there are and
// whether the standard table keeps them; and checks both interval paths agree.
// Usage: vertex_census [regions per size]

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "regions.h"

using namespace engine;
using namespace engine::bench;

// Draws random group regions and rebuilds each in four matrices that differ only in their
// vertex-list limits: raised limits, default table with a raised work limit, standard limits, and
// no list at all. The first supplies the count and the timing, the next two only whether their
// list survived, and the last the reference intervals. Results gather per size and are printed as
// one row before the next size starts.
int main(int argc, char** argv) {
    const int perSize = argc > 1 ? std::atoi(argv[1]) : 10;
    // The fixed seed makes runs with the same argument repeatable; the generator carries on across
    // sizes, so another count also changes the regions of later sizes.
    std::mt19937 rng(2026);
    std::printf(
        "  n  regions  vertices(min/median/max)  kept:251-table  kept:standard  "
        "full-list-rebuild-ms  max|list-exact|\n");
    for (int n = 4; n <= 10; ++n) {
        std::vector<std::size_t> counts;
        int kept = 0;
        int keptStandard = 0;
        double worstDiff = 0;
        double ms = 0;
        for (int r = 0; r < perSize; ++r) {
            const auto statements = GroupRegion(n, 4, rng);
            ConstraintMatrix big;
            big.SetVertexListLimits(
                {.vertices = 10'000'000, .chainNodes = 65535, .work = 1L << 50});
            const auto t0 = std::chrono::steady_clock::now();
            Rebuild(big, n, statements);
            // Only the rebuild is timed, including one whose list is given up.
            ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                      .count();
            ConstraintMatrix table251;
            table251.SetVertexListLimits({.work = 1L << 50});
            Rebuild(table251, n, statements);
            kept += table251.HasVertexList();
            ConstraintMatrix standard;
            Rebuild(standard, n, statements);
            keptStandard += standard.HasVertexList();
            ConstraintMatrix exact;
            exact.SetVertexListLimits({.vertices = 0});
            Rebuild(exact, n, statements);
            // A list given up even here is recorded as 0 vertices, which lowers the minimum and
            // median, and the region takes no part in the interval comparison.
            if (!big.HasVertexList()) {
                counts.push_back(0);
                continue;
            }
            counts.push_back(big.Vertices().size());
            std::vector<WeightInterval> a(n), b(n);
            big.BottomIntervals(a);
            exact.BottomIntervals(b);
            for (int k = 0; k < n; ++k) {
                worstDiff = std::max({worstDiff, std::abs(a[k].lower - b[k].lower),
                                      std::abs(a[k].upper - b[k].upper)});
            }
        }
        std::sort(counts.begin(), counts.end());
        // The sorted counts give the median at index size / 2: for 10 regions that is index 5, the
        // upper of the two middle values.
        std::printf("%3d  %7d  %10zu/%zu/%zu  %14d  %13d  %20.2f  %.2e\n", n, perSize,
                    counts.front(), counts[counts.size() / 2], counts.back(), kept, keptStandard,
                    ms / perSize, worstDiff);
        std::fflush(stdout);
    }
    return 0;
}
