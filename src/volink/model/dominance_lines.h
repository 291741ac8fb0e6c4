#pragma once
// The text of the two dominance batch modes. Every line ends in CR LF; numbers are in the
// weights file's 17-character exponent form.

#include <string>
#include <string_view>

#include "volink/engine/decision_rules.h"
#include "volink/model/ahp_hierarchy.h"
#include "volink/model/weights_lines.h"  // LineName

namespace model {

// The rule's name as the lines give it: "non-dominated", "maximax", "maximin",
// "central values", "minimax regret".
std::string_view DecisionRuleName(engine::DecisionRule rule);

// For every ordered pair (i, j), i != j, i in model order and j in model order within it:
// "NAME_i TAB NAME_j TAB LOW TAB HIGH" for the top goal. Empty without a top goal or with
// fewer than two alternatives.
std::string FormatDominanceLines(const AhpHierarchy& hierarchy);

// Five lines "RULE TAB NAME [TAB NAME ...]", in the order of engine::DecisionRule, the names
// in model order. Empty when FormatDominanceLines is.
std::string FormatRulesLines(const AhpHierarchy& hierarchy);

}  // namespace model
