#pragma once
// What a report shows of a loaded model, gathered once as plain data: the renderers read
// nothing else. Names are the model's bytes; the renderers convert them.

#include <optional>
#include <string>
#include <vector>

#include "volink/engine/bound_outcomes.h"
#include "volink/engine/weight_interval.h"
#include "volink/model/ahp_hierarchy.h"
#include "volink/model/dominance_walk.h"

namespace report {

// Why a stated bound takes no part in the goal's region, beyond what the engine decides.
enum class BoundStatus {
    kApplied,
    kImplied,
    kConflicting,
    kNotRatio,
    kSelf,
    kOutsideGroup,
    kNotRebuilt,  // the goal lies outside the hierarchy: no rebuild ever applies its bounds
};

struct ReportBound {
    int i = 0;  // w_i <= value * w_j, 0-based member indices
    int j = 0;
    double value = 0;
    BoundStatus status = BoundStatus::kApplied;
    double applied = 0;      // kApplied: the bound the region takes
    double lowerBefore = 0;  // the range of w_i / w_j the bounds before it imply
    double upperBefore = engine::kNoBound;
};

struct ReportMember {
    std::string name;
    bool isGoal = false;
    int index = 0;  // into ReportModel::goals or ReportModel::alternatives (-1: none)
};

struct ReportGoal {
    std::string name;
    int x = 0, y = 0;         // the stored position
    int column = 0, row = 0;  // on the hierarchy page
    bool isTop = false;
    bool inHierarchy = false;  // the top goal or below it
    std::vector<ReportMember> members;
    std::vector<ReportBound> bounds;  // in the order the rebuild applies them
    // The members' intervals over the goal's region; empty where it was never rebuilt or
    // the group is empty.
    std::vector<engine::WeightInterval> local;
    // The alternatives' intervals with respect to the goal (as computed; [0, 1] where the
    // goal was never computed).
    std::vector<engine::WeightInterval> alternatives;
    double ambiguity = 0;
    std::string ambiguityText;  // as the hierarchy page shows it: "0.24"
};

struct ReportAlternative {
    std::string name;
    int x = 0, y = 0;
    int column = 0, row = 0;
};

// Things a reader should be told are missing, in this order.
enum class Missing {
    kTopGoal,         // no top goal: no overall weights, no dominance
    kAlternatives,    // no alternatives
    kOneAlternative,  // a single alternative: nothing to compare it with
    kGoalsOutside,    // goals the top goal does not reach
};

struct ReportModel {
    std::string modelName;  // the hierarchy's name
    std::string fileName;   // as given on the command line
    std::vector<ReportAlternative> alternatives;
    // Every goal in hierarchy order: the hierarchy page's columns from left to right, each
    // from top to bottom.
    std::vector<ReportGoal> goals;
    int columns = 0;
    std::optional<int> topGoal;  // index into goals
    // The top goal's intervals per alternative; empty without a top goal.
    std::vector<engine::WeightInterval> overall;
    // With a top goal and two alternatives or more.
    std::optional<model::Dominance> dominance;
    std::vector<Missing> missing;
};

ReportModel BuildReportModel(const model::AhpHierarchy& hierarchy, const std::string& fileName);

}  // namespace report
