/*
 * Gives each decision rule a fixed sentence, which the JSON report writes beside the rule's name.
 */
#include "volink/report/rule_texts.h"

namespace report {

// The views point at string literals and stay valid for the whole run. A new rule needs its own
// case; a value without one gets the empty text.
std::string_view RuleExplanation(engine::DecisionRule rule) {
    switch (rule) {
        case engine::DecisionRule::kNonDominated:
            return "No other alternative weighs more under every choice of weights the bounds "
                   "allow.";
        case engine::DecisionRule::kMaximax:
            return "The largest upper end of the overall interval: the best best case.";
        case engine::DecisionRule::kMaximin:
            return "The largest lower end of the overall interval: the best worst case.";
        case engine::DecisionRule::kCentralValues:
            return "The largest midpoint of the overall interval.";
        case engine::DecisionRule::kMinimaxRegret:
            return "The least regret: the most by which another alternative can outweigh it.";
    }
    return "";
}

}  // namespace report
