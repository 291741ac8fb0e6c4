// The decision rules on small crafted tables of intervals and ranges, ties included.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "volink/engine/decision_rules.h"

namespace engine {
namespace {

struct Pair {
    int i;
    int j;
    Real low;
    Real high;
};

// The ranges of the pairs given, and of their reverses.
DifferenceTable Ranges(const std::vector<Pair>& pairs) {
    DifferenceTable d{};
    for (const Pair& p : pairs) {
        d[p.i][p.j] = {p.low, p.high};
        d[p.j][p.i] = {-p.high, -p.low};
    }
    return d;
}

using Picks = std::vector<int>;

struct Case {
    std::string name;
    std::vector<WeightInterval> intervals;
    std::vector<Pair> pairs;
    // non-dominated, maximax, maximin, central values, minimax regret
    std::array<Picks, kDecisionRuleCount> expected;
};

TEST(DecisionRules, PickByTheirDefinitions) {
    const Real tiny = kDominanceTolerance / 4;
    const Real beyond = kDominanceTolerance * 4;
    const Case cases[] = {
        // 0 dominates 1 though their intervals overlap; 0 and 2 tie on the lower bound; 2 has
        // the smallest largest regret (0.3 against 0's 0.5 and 1's 0.6).
        {"overlap with dominance",
         {{0.2, 0.5}, {0.1, 0.3}, {0.2, 0.7}},
         {{0, 1, 0.1, 0.2}, {0, 2, -0.5, 0.3}, {1, 2, -0.6, 0.1}},
         {Picks{0, 2}, Picks{2}, Picks{0, 2}, Picks{2}, Picks{2}}},
        {"all equal: every rule ties",
         {{0.25, 0.25}, {0.25, 0.25}, {0.25, 0.25}, {0.25, 0.25}},
         {},
         {Picks{0, 1, 2, 3}, Picks{0, 1, 2, 3}, Picks{0, 1, 2, 3}, Picks{0, 1, 2, 3},
          Picks{0, 1, 2, 3}}},
        // A chain 0 > 1 > 2: only 0 is left, and it regrets nothing.
        {"a chain",
         {{0.5, 0.6}, {0.25, 0.35}, {0.1, 0.2}},
         {{0, 1, 0.2, 0.3}, {0, 2, 0.35, 0.45}, {1, 2, 0.1, 0.2}},
         {Picks{0}, Picks{0}, Picks{0}, Picks{0}, Picks{0}}},
        // Differences within the tolerance tie and dominate nothing; beyond it they count.
        {"within the tolerance",
         {{0.3, 0.5}, {0.3 + tiny, 0.5 - tiny}},
         {{0, 1, tiny, 2 * tiny}},
         {Picks{0, 1}, Picks{0, 1}, Picks{0, 1}, Picks{0, 1}, Picks{0, 1}}},
        {"beyond the tolerance",
         {{0.3, 0.5}, {0.3 - beyond, 0.5 - beyond}},
         {{0, 1, beyond, 0.1}},
         {Picks{0}, Picks{0}, Picks{0}, Picks{0}, Picks{0}}},
        // Central values and regret can pick what neither maximax nor maximin picks.
        {"the middle one",
         {{0.0, 0.9}, {0.35, 0.6}, {0.4, 0.42}},
         {{0, 1, -0.6, 0.45}, {0, 2, -0.42, 0.5}, {1, 2, -0.07, 0.2}},
         {Picks{0, 1, 2}, Picks{0}, Picks{2}, Picks{1}, Picks{1}}},
        {"one alternative", {{0.1, 1}}, {}, {Picks{0}, Picks{0}, Picks{0}, Picks{0}, Picks{0}}},
        {"none", {}, {}, {}},
    };
    for (const Case& c : cases) {
        const auto got = ApplyDecisionRules(c.intervals, Ranges(c.pairs));
        for (int rule = 0; rule < kDecisionRuleCount; ++rule)
            EXPECT_EQ(got[rule], c.expected[rule]) << c.name << ", rule " << rule;
    }
}

}  // namespace
}  // namespace engine
