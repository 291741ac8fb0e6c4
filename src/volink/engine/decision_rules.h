#pragma once
// The common decision rules over a goal's weight intervals and its dominance ranges.

#include <array>
#include <span>
#include <vector>

#include "volink/engine/dominance.h"
#include "volink/engine/weight_interval.h"

namespace engine {

enum class DecisionRule {
    kNonDominated,   // no other alternative's weight exceeds it everywhere
    kMaximax,        // largest upper bound
    kMaximin,        // largest lower bound
    kCentralValues,  // largest midpoint
    kMinimaxRegret,  // smallest largest regret: max over j of max(0, high(j, i))
};
inline constexpr int kDecisionRuleCount = 5;

// Per rule (in the order above) the alternatives it picks, 0-based and ascending. Values
// within kDominanceTolerance of the best tie and are all picked; i is dominated when some
// j has low(j, i) above the tolerance. Alternatives are the first intervals.size() (at
// most 13); none gives empty lists.
std::array<std::vector<int>, kDecisionRuleCount> ApplyDecisionRules(
    std::span<const WeightInterval> intervals, const DifferenceTable& ranges);

}  // namespace engine
