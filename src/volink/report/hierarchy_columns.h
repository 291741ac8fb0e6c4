#pragma once
// The columns the hierarchy page arranges a loaded model in, worked out from the stored
// positions without touching the model: goals, then alternatives, placed one after the
// other; an element within 50 pixels of a column's x joins it, any other starts a column
// at its own x; once an alternative has started a column, the later alternatives join
// that one. A column's elements run top to bottom by y, those of equal y in placing order.

#include <vector>

#include "volink/model/ahp_hierarchy.h"

namespace report {

struct ColumnPlan {
    // Left to right, each column top to bottom.
    std::vector<std::vector<const model::AhpAlternative*>> columns;
    int alternativesColumn = -1;  // the column an alternative started, if any
};

ColumnPlan PlanColumns(const model::AhpHierarchy& hierarchy);

}  // namespace report
