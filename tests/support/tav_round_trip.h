#pragma once
// What a model saved by volink must read back as, for the round-trip tests and the TAV
// fuzz target: the first difference in words, or nothing.
//
// "The same model" is: the hierarchy named by the save name's first 30 characters; the
// same alternatives in the same order with the same positions; the same top goal; the same
// goals (by name: their sections follow the goal list, which reading builds anew) with the
// same positions and the same supergoals and subgoals in the same order; and per goal the
// stated bounds of the block the writer saves (the larger of the group sizes of the last
// rebuild and of now), each within half a unit of the tenth decimal of its mantissa, and
// no bound elsewhere. The one exception is the reader's own: a goal that reading computes
// (one reached from the top goal) drops the bounds beyond its group.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "volink/engine/real.h"
#include "volink/model/ahp_hierarchy.h"

namespace model::testing {

// Half a unit of the tenth decimal, with room for the reader's rounding to a double; below
// the normal range the reader rounds to the nearest denormal.
inline bool WithinExponent17(double read, double stated) {
    return std::fabs(read - stated) <=
           5.000001e-11 * std::fabs(stated) + std::numeric_limits<double>::denorm_min();
}

// The goals the reader's computation rebuilds: those reached from the top goal through
// subgoal lists, cycles included.
inline std::unordered_set<const AhpGoal*> ReachedGoals(const AhpHierarchy& h) {
    std::unordered_set<const AhpGoal*> reached;
    std::vector<const AhpGoal*> stack;
    if (h.TopGoal()) stack.push_back(h.TopGoal());
    while (!stack.empty()) {
        const AhpGoal* g = stack.back();
        stack.pop_back();
        if (!reached.insert(g).second) continue;
        for (const AhpAlternative* child : g->Subgoals())
            if (const AhpGoal* sub = child->AsGoal()) stack.push_back(sub);
    }
    return reached;
}

inline std::string ListDifference(const ElementList& saved, const ElementList& read) {
    if (saved.Count() != read.Count())
        return std::to_string(saved.Count()) + " entries read back as " +
               std::to_string(read.Count());
    for (int k = 0; k < saved.Count(); ++k)
        if (saved[k]->Name() != read[k]->Name())
            return "entry " + std::to_string(k + 1) + " \"" + saved[k]->Name() +
                   "\" read back as \"" + read[k]->Name() + "\"";
    return {};
}

inline std::string PositionDifference(const AhpAlternative& saved, const AhpAlternative& read) {
    if (saved.X == read.X && saved.Y == read.Y) return {};
    return "position " + std::to_string(saved.X) + " " + std::to_string(saved.Y) +
           " read back as " + std::to_string(read.X) + " " + std::to_string(read.Y);
}

inline std::string BoundsDifference(const AhpGoal& saved, const AhpGoal& read, bool reached) {
    const int kept =
        reached ? saved.GroupSize() : std::max(saved.Constraints().Size(), saved.GroupSize());
    for (int i = 1; i <= engine::kMaxGroup; ++i) {
        for (int j = 1; j <= engine::kMaxGroup; ++j) {
            const double v = saved.GetStatedBound(i, j);
            const double r = read.GetStatedBound(i, j);
            const bool written = i <= kept && j <= kept && engine::IsBound(v) && std::isfinite(v);
            if (written ? WithinExponent17(r, v) : !engine::IsBound(r)) continue;
            char text[120];
            std::snprintf(text, sizeof text, "bound %d,%d of %.17g read back as %.17g", i, j, v, r);
            return text;
        }
    }
    return {};
}

inline std::string GoalDifference(const AhpGoal& saved, const AhpGoal& read, bool reached) {
    std::string d = PositionDifference(saved, read);
    if (d.empty() && !(d = ListDifference(saved.Supergoals(), read.Supergoals())).empty())
        d = "supergoals: " + d;
    if (d.empty() && !(d = ListDifference(saved.Subgoals(), read.Subgoals())).empty())
        d = "subgoals: " + d;
    if (d.empty()) d = BoundsDifference(saved, read, reached);
    return d.empty() ? d : "goal \"" + saved.Name() + "\": " + d;
}

inline std::string SavedModelDifference(const AhpHierarchy& saved, std::string_view saveName,
                                        const AhpHierarchy& read) {
    if (read.Name() != CutName(saveName)) return "name read back as \"" + read.Name() + "\"";
    if (std::string d = ListDifference(saved.Alternatives(), read.Alternatives()); !d.empty())
        return "alternatives: " + d;
    for (int k = 0; k < saved.Alternatives().Count(); ++k)
        if (std::string d = PositionDifference(*saved.Alternatives()[k], *read.Alternatives()[k]);
            !d.empty())
            return "alternative \"" + saved.Alternatives()[k]->Name() + "\": " + d;
    const AhpGoal* top = saved.TopGoal();
    const AhpGoal* readTop = read.TopGoal();
    if ((top == nullptr) != (readTop == nullptr) || (top && top->Name() != readTop->Name()))
        return "top goal read back as " + (readTop ? "\"" + readTop->Name() + "\"" : "none");
    if (saved.Goals().Count() != read.Goals().Count())
        return std::to_string(saved.Goals().Count()) + " goals read back as " +
               std::to_string(read.Goals().Count());
    const std::unordered_set<const AhpGoal*> reached = ReachedGoals(saved);
    for (const AhpGoal* g : saved.Goals()) {
        const AhpGoal* r = read.FindGoal(g->Name());
        if (!r) return "goal \"" + g->Name() + "\" not read back";
        if (std::string d = GoalDifference(*g, *r, reached.contains(g)); !d.empty()) return d;
    }
    return {};
}

}  // namespace model::testing
