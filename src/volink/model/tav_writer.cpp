#include "volink/model/tav_writer.h"

#include <algorithm>

#include "tavformat/tav_lines.h"

namespace model {

namespace {

namespace tav = tavformat;

// The block of stated bounds a goal's file section holds: the larger of the group size of
// its last rebuild and its group size now. A goal not below the top goal is not rebuilt
// when its group grows, yet the comparison page states bounds among all its members, and
// a goal never rebuilt holds the bounds it was read with: saving drops none of them.
int WrittenBlock(const AhpGoal& goal) {
    return std::max(goal.Constraints().Size(), goal.GroupSize());
}

// The largest bound of ten decimals below the no-bound limit: a bound closer to it would
// be written as the limit and read back as no bound.
constexpr engine::Real kLargestWrittenBound = 9999.9989999;

const std::string& NameOf(const AhpAlternative* element) {
    return element->Name();
}

void WriteGoal(tav::TavLines& w, const AhpGoal& goal) {
    w.Line(tav::kGoal);
    w.Name(goal.Name());
    w.Position(goal.X, goal.Y);
    w.NameList(tav::kSupergoals, goal.Supergoals(), NameOf);
    w.NameList(tav::kSubgoals, goal.Subgoals(), NameOf);
    w.Line(tav::kConstraints);
    const int n = WrittenBlock(goal);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const engine::Real v = goal.Constraints().StatedEntry(j, i);
            if (engine::IsBound(v)) w.Constraint17(i, std::min(v, kLargestWrittenBound), j);
        }
    }
    w.EndConstraints17();
    w.End();
}

}  // namespace

std::string FormatTav(const AhpHierarchy& hierarchy, std::string_view saveName) {
    std::string text;
    tav::TavLines w(text);
    w.Line(tav::kHierarchy);
    w.Name(saveName);
    const AhpGoal* top = hierarchy.TopGoal();
    if (top) {
        w.Line(tav::kTopGoal);
        w.Name(top->Name());
    }
    if (!hierarchy.Alternatives().Empty()) {
        w.Line(tav::kAlternatives);
        for (const AhpAlternative* alternative : hierarchy.Alternatives()) {
            w.Name(alternative->Name());
            w.Position(alternative->X, alternative->Y);
        }
        w.End();
    }
    for (const AhpGoal* goal : hierarchy.Goals())
        WriteGoal(w, *goal);
    w.End();
    if (top) {
        w.Line(tav::kWeights);
        const Weights& weights = top->GetWeights();
        for (int a = 0; a < hierarchy.Alternatives().Count(); ++a)
            w.WeightsLine(hierarchy.Alternatives()[a]->Name(), weights[a].lower, weights[a].upper);
    }
    return text;
}

}  // namespace model
