/*
 * Flattens a loaded hierarchy into plain lists that refer to each other by index instead of by
 * pointer. The work runs in a fixed order: the column plan gives each element its place, the goals
 * are then numbered, and after that each goal is filled in with members, bounds and intervals.
 * Results for the top goal and the list of missing things come last, since they read the finished
 * goals. Whether the top goal reaches a goal decides if its bounds and local intervals count as
 * computed.
 */
#include "volink/report/report_model.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "volink/report/hierarchy_columns.h"

namespace report {
namespace {

// The goals the top goal reaches along subgoal links, itself included.
std::unordered_set<const model::AhpGoal*> Reached(const model::AhpGoal* top) {
    // A walk with its own stack. A goal enters the stack only when it is new to the set, so one
    // shared by two parents is visited once and a loop of links would still end. Without a top
    // goal the set is empty.
    std::unordered_set<const model::AhpGoal*> reached;
    if (!top) return reached;
    std::vector<const model::AhpGoal*> pending{top};
    reached.insert(top);
    while (!pending.empty()) {
        const model::AhpGoal* goal = pending.back();
        pending.pop_back();
        for (const model::AhpAlternative* element : goal->Subgoals()) {
            const model::AhpGoal* child = element->AsGoal();
            if (child && reached.insert(child).second) pending.push_back(child);
        }
    }
    return reached;
}

// The hierarchy page's text: two decimals in four characters, never negative.
std::string AmbiguityText(double index) {
    // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 too.
    if (!(index > 0)) index = 0;
    // The cap keeps the text at four characters: 12.5 shows as "9.99".
    if (index > 9.99) index = 9.99;
    char text[16];
    std::snprintf(text, sizeof text, "%4.2f", index);
    return std::string(text).substr(0, 4);
}

// kNotRebuilt has no counterpart in the engine; Bounds sets it without asking here.
BoundStatus StatusOf(engine::BoundOutcome outcome) {
    switch (outcome) {
        case engine::BoundOutcome::kApplied:
            return BoundStatus::kApplied;
        case engine::BoundOutcome::kImplied:
            return BoundStatus::kImplied;
        case engine::BoundOutcome::kConflicting:
            return BoundStatus::kConflicting;
        case engine::BoundOutcome::kNotRatio:
            return BoundStatus::kNotRatio;
        case engine::BoundOutcome::kSelf:
            return BoundStatus::kSelf;
        case engine::BoundOutcome::kOutsideGroup:
            break;
    }
    return BoundStatus::kOutsideGroup;
}

// The outcomes are worked out for goals outside the hierarchy as well, so that their bounds can be
// listed; the status then overrides what the engine found.
std::vector<ReportBound> Bounds(const model::AhpGoal& goal, bool rebuilt) {
    std::vector<ReportBound> bounds;
    for (const engine::StatedBoundOutcome& o : engine::RebuildOutcomes(goal.Constraints())) {
        ReportBound b;
        // The engine counts members from 1, the report from 0: its pair (1, 3) becomes (0, 2).
        b.i = o.i - 1;
        b.j = o.j - 1;
        b.value = o.value;
        b.status = rebuilt ? StatusOf(o.outcome) : BoundStatus::kNotRebuilt;
        b.applied = o.applied;
        b.lowerBefore = o.lowerBefore;
        b.upperBefore = o.upperBefore;
        bounds.push_back(b);
    }
    return bounds;
}

}  // namespace

ReportModel BuildReportModel(const model::AhpHierarchy& hierarchy, const std::string& fileName) {
    ReportModel r;
    r.modelName = hierarchy.Name();
    r.fileName = fileName;
    const model::AhpGoal* top = hierarchy.TopGoal();
    const auto reached = Reached(top);
    const model::ElementList& alternatives = hierarchy.Alternatives();
    const int alternativeCount = alternatives.Count();

    const ColumnPlan plan = PlanColumns(hierarchy);
    r.columns = static_cast<int>(plan.columns.size());
    // Column and row of each planned element, goals and alternatives alike. The lookups below use
    // at(), which throws for an element the plan left out.
    std::unordered_map<const model::AhpAlternative*, std::pair<int, int>> place;
    for (int c = 0; c < r.columns; ++c) {
        const auto& column = plan.columns[static_cast<std::size_t>(c)];
        for (int k = 0; k < static_cast<int>(column.size()); ++k)
            place[column[static_cast<std::size_t>(k)]] = {c, k};
    }

    for (int a = 0; a < alternativeCount; ++a) {
        const model::AhpAlternative& alt = *alternatives[a];
        const auto [column, row] = place.at(&alt);
        r.alternatives.push_back({alt.Name(), alt.X, alt.Y, column, row});
    }

    // Goals in column order; their indices are fixed before members refer to them.
    std::unordered_map<const model::AhpGoal*, int> goalIndex;
    std::vector<const model::AhpGoal*> ordered;
    for (const auto& column : plan.columns) {
        for (const model::AhpAlternative* element : column) {
            if (const model::AhpGoal* goal = element->AsGoal()) {
                // The size before the push is the goal's index, 0 for the first. The loop below
                // adds exactly one ReportGoal per entry in this order, so the same number is valid
                // in r.goals.
                goalIndex[goal] = static_cast<int>(ordered.size());
                ordered.push_back(goal);
            }
        }
    }

    for (const model::AhpGoal* goal : ordered) {
        ReportGoal g;
        g.name = goal->Name();
        g.x = goal->X;
        g.y = goal->Y;
        std::tie(g.column, g.row) = place.at(goal);
        g.isTop = goal == top;
        g.inHierarchy = reached.contains(goal);
        // A goal with subgoals compares those; a goal without any compares all the alternatives,
        // and its member indices are then the alternatives' own.
        if (goal->HasSubgoals()) {
            for (const model::AhpAlternative* child : goal->Subgoals()) {
                // A child that is no goal, or that the plan did not list, is not found and gets
                // -1.
                const auto it = goalIndex.find(child->AsGoal());
                g.members.push_back({child->Name(), true, it == goalIndex.end() ? -1 : it->second});
            }
        } else {
            for (int a = 0; a < alternativeCount; ++a)
                g.members.push_back({alternatives[a]->Name(), false, a});
        }
        g.bounds = Bounds(*goal, g.inHierarchy);
        const engine::ConstraintMatrix& m = goal->Constraints();
        const int n = m.Size();
        // Intervals are matched to members by position, so a matrix of another size than the
        // member list gives none.
        if (g.inHierarchy && n > 0 && n == static_cast<int>(g.members.size())) {
            g.local.resize(static_cast<std::size_t>(n));
            // On failure the sized list is emptied again, so readers find either one interval per
            // member or nothing.
            if (!m.BottomIntervals(g.local)) g.local.clear();
        }
        const auto& weights = goal->GetWeights();
        // Only the leading entries, one per alternative, are taken; the stored weights must hold
        // at least that many.
        g.alternatives.assign(weights.begin(), weights.begin() + alternativeCount);
        g.ambiguity = goal->AmbiguityIndex();
        g.ambiguityText = AmbiguityText(g.ambiguity);
        r.goals.push_back(std::move(g));
    }
    if (top) {
        r.topGoal = goalIndex.at(top);
        // A copy of the top goal's intervals, so goals must be complete by now.
        r.overall = r.goals[static_cast<std::size_t>(*r.topGoal)].alternatives;
        r.dominance = model::TopGoalDominance(hierarchy);
    }

    // The tests follow the order of the Missing enum. Without a top goal nothing is reached, so
    // any goal present also raises kGoalsOutside.
    if (!top) r.missing.push_back(Missing::kTopGoal);
    if (alternativeCount == 0) r.missing.push_back(Missing::kAlternatives);
    if (alternativeCount == 1) r.missing.push_back(Missing::kOneAlternative);
    if (std::any_of(r.goals.begin(), r.goals.end(), [](const auto& g) { return !g.inHierarchy; }))
        r.missing.push_back(Missing::kGoalsOutside);
    return r;
}

}  // namespace report
