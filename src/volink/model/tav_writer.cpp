#include "volink/model/tav_writer.h"

#include <algorithm>

#include "volink/model/tav_numbers.h"

namespace model {

namespace {

class Writer {
  public:
    void Line(std::string_view text) {
        out_.append(text);
        out_.append("\r\n");
    }
    void Position(const AhpAlternative& element) {
        Line(std::to_string(element.X) + " " + std::to_string(element.Y));
    }
    void NameList(std::string_view keyword, const ElementList& list) {
        if (list.Empty()) return;
        Line(keyword);
        for (const AhpAlternative* element : list)
            Line(element->Name());
        Line("END");
    }
    std::string Take() { return std::move(out_); }

  private:
    std::string out_;
};

// The block of stated bounds a goal's file section holds: the larger of the group size of
// its last rebuild and its group size now. A goal not below the top goal is not rebuilt
// when its group grows, yet the comparison page states bounds among all its members, and
// a goal never rebuilt holds the bounds it was read with: saving drops none of them.
int WrittenBlock(const AhpGoal& goal) {
    return std::max(goal.Constraints().Size(), goal.GroupSize());
}

}  // namespace

std::string FormatConstraintLine(int i, engine::Real v, int j) {
    return std::to_string(i) + " " + FormatExponent17(v) + " " + std::to_string(j);
}

std::string FormatTav(const AhpHierarchy& hierarchy, std::string_view saveName) {
    Writer w;
    w.Line("HIERARCHY");
    w.Line(saveName);
    const AhpGoal* top = hierarchy.TopGoal();
    if (top) {
        w.Line("TOPGOAL");
        w.Line(top->Name());
    }
    if (!hierarchy.Alternatives().Empty()) {
        w.Line("ALTERNATIVES");
        for (const AhpAlternative* alternative : hierarchy.Alternatives()) {
            w.Line(alternative->Name());
            w.Position(*alternative);
        }
        w.Line("END");
    }
    for (const AhpGoal* goal : hierarchy.Goals()) {
        w.Line("GOAL");
        w.Line(goal->Name());
        w.Position(*goal);
        w.NameList("SUPERGOALS", goal->Supergoals());
        w.NameList("SUBGOALS", goal->Subgoals());
        w.Line("CONSTRAINTS");
        const int n = WrittenBlock(*goal);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                engine::Real v = goal->Constraints().StatedEntry(j, i);
                if (engine::IsBound(v)) w.Line(FormatConstraintLine(i, v, j));
            }
        }
        w.Line(kConstraintTerminator);
        w.Line("END");
    }
    w.Line("END");
    if (top) {
        w.Line("WEIGHTS");
        const Weights& weights = top->GetWeights();
        for (int a = 0; a < hierarchy.Alternatives().Count(); ++a) {
            w.Line(hierarchy.Alternatives()[a]->Name() + "[" + FormatFixed2(weights[a].lower) +
                   "," + FormatFixed2(weights[a].upper) + "]");
        }
    }
    return w.Take();
}

}  // namespace model
