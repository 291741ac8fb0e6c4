#pragma once
// The dominance ranges of a goal over the hierarchy's alternatives, walked up from the
// bottom goals as the intervals are: each goal below computed once, however many paths
// reach it, and its ranges used by every parent on their own.

#include <array>
#include <optional>
#include <vector>

#include "volink/engine/decision_rules.h"
#include "volink/engine/dominance.h"
#include "volink/model/ahp_hierarchy.h"

namespace model {

// The ranges under `goal` for the first `alternatives` alternatives (at most 13), from the
// goals' current regions. A goal whose ranges cannot be computed as its intervals are (no
// region yet, a group that changed since the last rebuild, a subgoal on the current path
// of a cycle) gives the differences of its intervals, which bound every range.
engine::DifferenceTable GoalDominance(const AhpGoal& goal, int alternatives);

// What the dominance page and the batch modes show for a model.
struct Dominance {
    int alternatives = 0;
    Weights intervals{};  // the top goal's
    engine::DifferenceTable ranges{};
    std::array<std::vector<int>, engine::kDecisionRuleCount> rules;
};

// The top goal's dominance for the hierarchy's alternatives; nothing without a top goal or
// with fewer than two alternatives.
std::optional<Dominance> TopGoalDominance(const AhpHierarchy& hierarchy);

}  // namespace model
