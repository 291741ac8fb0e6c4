#pragma once
// What the report says of each decision rule, in one plain line.

#include <string_view>

#include "volink/engine/decision_rules.h"

namespace report {

std::string_view RuleExplanation(engine::DecisionRule rule);

}  // namespace report
