#include "volink/model/dominance_walk.h"

#include <algorithm>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>

namespace model {
namespace {

using engine::DifferenceTable;
using Done = std::unordered_map<const AhpGoal*, DifferenceTable>;

std::span<const engine::WeightInterval> IntervalsOf(const AhpGoal& goal, int alternatives) {
    return std::span(goal.GetWeights()).first(static_cast<std::size_t>(alternatives));
}

// One goal's ranges once those of the subgoals it walks into are in `done`. The early
// returns are those of the goal's interval computation, which leaves its intervals as they
// were in the same cases.
DifferenceTable OwnRanges(const AhpGoal& goal, int alternatives, const Done& done) {
    DifferenceTable out = engine::IntervalDifferences(IntervalsOf(goal, alternatives));
    const engine::ConstraintMatrix& m = goal.Constraints();
    const int n = m.Size();
    if (n == 0) return out;
    if (goal.Subgoals().Empty()) {
        DifferenceTable region{};
        if (!engine::BottomDifferences(m, region)) return out;
        const int members = std::min(n, alternatives);
        for (int i = 0; i < members; ++i)
            for (int j = 0; j < members; ++j)
                out[i][j] = region[i][j];
        return out;
    }
    if (n > goal.Subgoals().Count()) return out;
    std::array<const DifferenceTable*, engine::kMaxGroup> below{};
    // Subgoals on the current path keep what their intervals give.
    std::vector<std::unique_ptr<DifferenceTable>> onPath;
    for (int t = 0; t < n; ++t) {
        const AhpGoal* child = goal.Subgoals()[t]->AsGoal();
        if (!child) return out;
        if (auto it = done.find(child); it != done.end()) {
            below[t] = &it->second;
        } else {
            onPath.push_back(std::make_unique<DifferenceTable>(
                engine::IntervalDifferences(IntervalsOf(*child, alternatives))));
            below[t] = onPath.back().get();
        }
    }
    // Intervals not yet recomputed for the region bound nothing.
    const auto intervals = goal.WeightInvalid() ? std::span<const engine::WeightInterval>()
                                                : IntervalsOf(goal, alternatives);
    engine::CompositeDifferences(m, std::span(below.data(), n), alternatives, intervals, out);
    return out;
}

struct Frame {
    const AhpGoal* goal;
    int next;  // the next subgoal to visit
};

}  // namespace

// Depth first with its own stack, as the intervals are recomputed: a subgoal already done
// is used as it is, one on the current path is not entered again.
DifferenceTable GoalDominance(const AhpGoal& goal, int alternatives) {
    alternatives = std::clamp(alternatives, 0, engine::kMaxGroup);
    Done done;
    std::unordered_set<const AhpGoal*> onPath{&goal};
    std::vector<Frame> path{{&goal, 0}};
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.next < top.goal->Subgoals().Count()) {
            const AhpGoal* child = top.goal->Subgoals()[top.next++]->AsGoal();
            if (child && !done.contains(child) && onPath.insert(child).second)
                path.push_back({child, 0});
            continue;
        }
        const AhpGoal* finished = top.goal;
        path.pop_back();
        onPath.erase(finished);
        done[finished] = OwnRanges(*finished, alternatives, done);
    }
    return done.at(&goal);
}

std::optional<Dominance> TopGoalDominance(const AhpHierarchy& hierarchy) {
    const AhpGoal* top = hierarchy.TopGoal();
    const int alternatives = hierarchy.Alternatives().Count();
    if (!top || alternatives < 2) return std::nullopt;
    Dominance d;
    d.alternatives = alternatives;
    d.intervals = top->GetWeights();
    d.ranges = GoalDominance(*top, alternatives);
    d.rules = engine::ApplyDecisionRules(std::span(d.intervals).first(alternatives), d.ranges);
    return d;
}

}  // namespace model
