/*
 * Picks the preferred alternatives under five rules, each filling its own list at the position of
 * its enum value. Non-dominance is decided pair by pair from the difference ranges, while the
 * other rules reduce an alternative to one score and share the same tolerant maximum search.
 */
#include "volink/engine/decision_rules.h"

#include <algorithm>
#include <functional>

namespace engine {
namespace {

// The members whose score is within the tolerance of the largest.
std::vector<int> Best(int n, const std::function<Real(int)>& score) {
    std::vector<int> chosen;
    // Guards score(0), which would read an interval that isn't there.
    if (n == 0) return chosen;
    Real best = score(0);
    for (int i = 1; i < n; ++i)
        best = std::max(best, score(i));
    for (int i = 0; i < n; ++i) {
        if (score(i) >= best - kDominanceTolerance) chosen.push_back(i);
    }
    return chosen;
}

}  // namespace

std::array<std::vector<int>, kDecisionRuleCount> ApplyDecisionRules(
    std::span<const WeightInterval> intervals, const DifferenceTable& ranges) {
    const int n = static_cast<int>(std::min<std::size_t>(intervals.size(), kMaxGroup));
    std::array<std::vector<int>, kDecisionRuleCount> out;
    auto& nonDominated = out[static_cast<int>(DecisionRule::kNonDominated)];
    for (int i = 0; i < n; ++i) {
        bool dominated = false;
        // ranges[j][i] covers weight j minus weight i, so a low end above the tolerance puts j
        // ahead throughout the region.
        for (int j = 0; j < n; ++j)
            dominated = dominated || (j != i && ranges[j][i].low > kDominanceTolerance);
        if (!dominated) nonDominated.push_back(i);
    }
    out[static_cast<int>(DecisionRule::kMaximax)] =
        Best(n, [&](int i) { return intervals[i].upper; });
    out[static_cast<int>(DecisionRule::kMaximin)] =
        Best(n, [&](int i) { return intervals[i].lower; });
    out[static_cast<int>(DecisionRule::kCentralValues)] =
        Best(n, [&](int i) { return (intervals[i].lower + intervals[i].upper) / 2; });
    // The smallest regret is the best score of minus the regret.
    out[static_cast<int>(DecisionRule::kMinimaxRegret)] = Best(n, [&](int i) {
        // Starting at 0 keeps regret from going negative: highs of 0.3 and -0.1 give 0.3, and -0.2
        // alone gives 0.
        Real regret = 0;
        for (int j = 0; j < n; ++j) {
            if (j != i) regret = std::max(regret, ranges[j][i].high);
        }
        return -regret;
    });
    return out;
}

}  // namespace engine
