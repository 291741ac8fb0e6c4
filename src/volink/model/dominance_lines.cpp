/*
 * Turns the top goal's dominance into tab-separated text. Both formatters compute it afresh
 * through TopGoalDominance and return empty text when there is none. The indices in the result are
 * positions in the hierarchy's list of alternatives, which is how numbers become names again.
 */
#include "volink/model/dominance_lines.h"

#include "volink/model/dominance_walk.h"
#include "volink/model/tav_numbers.h"

namespace model {

std::string_view DecisionRuleName(engine::DecisionRule rule) {
    switch (rule) {
        case engine::DecisionRule::kNonDominated:
            return "non-dominated";
        case engine::DecisionRule::kMaximax:
            return "maximax";
        case engine::DecisionRule::kMaximin:
            return "maximin";
        case engine::DecisionRule::kCentralValues:
            return "central values";
        case engine::DecisionRule::kMinimaxRegret:
            return "minimax regret";
    }
    return "";
}

std::string FormatDominanceLines(const AhpHierarchy& hierarchy) {
    std::string text;
    const auto d = TopGoalDominance(hierarchy);
    if (!d) return text;
    const ElementList& alternatives = hierarchy.Alternatives();
    // Both directions of a pair get a line, as each has its own entry in the table: three
    // alternatives give 3 * 2 = 6 lines, (0,1), (0,2), (1,0), (1,2), (2,0), (2,1).
    for (int i = 0; i < d->alternatives; ++i) {
        for (int j = 0; j < d->alternatives; ++j) {
            if (i == j) continue;
            const engine::DifferenceRange& r = d->ranges[i][j];
            text += LineName(alternatives[i]->Name()) + "\t" + LineName(alternatives[j]->Name()) +
                    "\t" + FormatExponent17(r.low) + "\t" + FormatExponent17(r.high) + "\r\n";
        }
    }
    return text;
}

std::string FormatRulesLines(const AhpHierarchy& hierarchy) {
    std::string text;
    const auto d = TopGoalDominance(hierarchy);
    if (!d) return text;
    for (int rule = 0; rule < engine::kDecisionRuleCount; ++rule) {
        // The cast needs the rules to be numbered from 0 without gaps; the same number picks the
        // rule's entry in the result.
        text += DecisionRuleName(static_cast<engine::DecisionRule>(rule));
        for (int a : d->rules[rule])
            text += "\t" + LineName(hierarchy.Alternatives()[a]->Name());
        text += "\r\n";
    }
    return text;
}

}  // namespace model
