/*
 * Builds the JSON form of a report as a tree of ordered objects and prints it in one go.
 * FormatJsonReport walks the ReportModel from top to bottom and calls a small builder for goals,
 * bounds, intervals, dominance and rules; the builders share no state and return finished values
 * that are moved into their parent. The order of the assignments is the order of the keys in the
 * output, so moving a line changes the file. Null stands for a value that was not computed or does
 * not exist, an empty array for a list with nothing in it.
 */
#include "volink/report/json_report.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "volink/engine/decision_rules.h"
#include "volink/model/dominance_lines.h"
#include "volink/report/bound_sentences.h"
#include "volink/report/report_text.h"
#include "volink/report/rule_texts.h"

namespace report {
namespace {

// Keys stay in the order written, so the file reads as the layout describes it.
using Json = nlohmann::ordered_json;

// JSON has no form for infinity or NaN; null keeps such a value apart from a real 0.
Json Number(double v) {
    return std::isfinite(v) ? Json(v) : Json(nullptr);
}

// nlohmann reads a list of pairs that each start with a string as an object, so this gives
// {"lower": ..., "upper": ...} and not nested arrays.
Json Interval(const engine::WeightInterval& w) {
    return {{"lower", Number(w.lower)}, {"upper", Number(w.upper)}};
}

Json Intervals(const std::vector<engine::WeightInterval>& list) {
    // Starting from an explicit array makes an empty list print as []; a default Json would print
    // as null.
    Json out = Json::array();
    for (const auto& w : list)
        out.push_back(Interval(w));
    return out;
}

// The glyph text is for reading; the hex beside it gives back the exact bytes, with no code page
// table needed.
void PutName(Json& out, const std::string& bytes) {
    out["name"] = NameUtf8(bytes);
    out["name_hex"] = Hex(bytes);
}

std::string MissingName(Missing what) {
    switch (what) {
        case Missing::kTopGoal:
            return "top goal";
        case Missing::kAlternatives:
            return "alternatives";
        case Missing::kOneAlternative:
            return "second alternative";
        case Missing::kGoalsOutside:
            return "goals outside the hierarchy";
    }
    // Reached just for a value outside the enum, since each enumerator returns above.
    return "";
}

Json Bound(const ReportGoal& g, const ReportBound& b) {
    const MemberName name = [&](int k) {
        return NameUtf8(g.members[static_cast<std::size_t>(k)].name);
    };
    Json out;
    out["i"] = b.i;
    out["j"] = b.j;
    out["value"] = Number(b.value);
    out["status"] = StatusName(b.status);
    out["applied"] = b.status == BoundStatus::kApplied;
    // The model copies an applied value for every status, but it has a meaning for kApplied alone,
    // so other bounds write null instead of a misleading number.
    out["applied_value"] = b.status == BoundStatus::kApplied ? Number(b.applied) : Json(nullptr);
    // These two statuses mean the bound was never weighed against the ones before it, so there is
    // no implied range to give. A self bound or one that is no ratio still counts as replayed.
    const bool replayed =
        b.status != BoundStatus::kNotRebuilt && b.status != BoundStatus::kOutsideGroup;
    // A range open at the top keeps its object and sets just the upper end to null: a lower end of
    // 0.5 without an upper bound gives {"lower": 0.5, "upper": null}.
    out["implied_before"] =
        replayed ? Json{{"lower", Number(b.lowerBefore)},
                        {"upper",
                         engine::IsBound(b.upperBefore) ? Number(b.upperBefore) : Json(nullptr)}}
                 : Json(nullptr);
    out["statement"] = StatedSentence(g, b, name);
    const auto reason = BoundReason(g, b);
    out["reason"] = reason ? Json(*reason) : Json(nullptr);
    return out;
}

Json Goal(const ReportGoal& g) {
    Json out;
    PutName(out, g.name);
    out["x"] = g.x;
    out["y"] = g.y;
    out["column"] = g.column;
    out["row"] = g.row;
    out["top"] = g.isTop;
    out["in_hierarchy"] = g.inHierarchy;
    Json members = Json::array();
    for (const ReportMember& m : g.members) {
        Json member;
        member["kind"] = m.isGoal ? "goal" : "alternative";
        // The model marks a member it cannot index with -1; readers get null, so they cannot take
        // it for a position.
        member["index"] = m.index < 0 ? Json(nullptr) : Json(m.index);
        member["name"] = NameUtf8(m.name);
        members.push_back(std::move(member));
    }
    out["members"] = std::move(members);
    out["ambiguity"] = Number(g.ambiguity);
    // An empty local list means the intervals could not be had, hence null and not [].
    out["local"] = g.local.empty() ? Json(nullptr) : Intervals(g.local);
    out["alternatives"] = Intervals(g.alternatives);
    Json bounds = Json::array();
    for (const ReportBound& b : g.bounds)
        bounds.push_back(Bound(g, b));
    out["bounds"] = std::move(bounds);
    return out;
}

// Both results are square tables read as [i][j]. The diagonal compares an alternative with itself
// and holds null in one and false in the other, so column j always means alternative j.
Json Dominance(const model::Dominance& d) {
    Json ranges = Json::array(), dominates = Json::array();
    for (int i = 0; i < d.alternatives; ++i) {
        Json row = Json::array(), flags = Json::array();
        for (int j = 0; j < d.alternatives; ++j) {
            const engine::DifferenceRange& r = d.ranges[i][j];
            row.push_back(i == j ? Json(nullptr)
                                 : Json{{"low", Number(r.low)}, {"high", Number(r.high)}});
            // The whole range must lie above the tolerance: a low end equal to it does not count
            // as dominance.
            flags.push_back(i != j && r.low > engine::kDominanceTolerance);
        }
        ranges.push_back(std::move(row));
        dominates.push_back(std::move(flags));
    }
    Json out;
    out["ranges"] = std::move(ranges);
    out["dominates"] = std::move(dominates);
    return out;
}

// k serves both as the rule's enum value and as the index into d.rules, so the enumerators must
// run from 0 without gaps and in the order of that table.
Json Rules(const model::Dominance& d) {
    Json out = Json::array();
    for (int k = 0; k < engine::kDecisionRuleCount; ++k) {
        const auto rule = static_cast<engine::DecisionRule>(k);
        Json picks = Json::array();
        for (int a : d.rules[static_cast<std::size_t>(k)])
            picks.push_back(a);
        out.push_back({{"rule", std::string(model::DecisionRuleName(rule))},
                       {"alternatives", picks},
                       {"explanation", std::string(RuleExplanation(rule))}});
    }
    return out;
}

}  // namespace

std::string FormatJsonReport(const ReportModel& m) {
    Json out;
    out["format"] = "volink report";
    out["version"] = kJsonVersion;
    Json model;
    PutName(model, m.modelName);
    out["model"] = std::move(model);
    out["file"] = HostTextUtf8(m.fileName);
    Json missing = Json::array();
    for (Missing what : m.missing)
        missing.push_back(MissingName(what));
    out["missing"] = std::move(missing);
    out["top_goal"] = m.topGoal ? Json(*m.topGoal) : Json(nullptr);
    Json alternatives = Json::array();
    for (std::size_t a = 0; a < m.alternatives.size(); ++a) {
        const ReportAlternative& alt = m.alternatives[a];
        Json entry;
        PutName(entry, alt.name);
        entry["x"] = alt.x;
        entry["y"] = alt.y;
        entry["column"] = alt.column;
        entry["row"] = alt.row;
        // When overall is filled it holds one interval per alternative in the same order, so a
        // indexes both lists.
        entry["overall"] = m.overall.empty() ? Json(nullptr) : Interval(m.overall[a]);
        alternatives.push_back(std::move(entry));
    }
    out["alternatives"] = std::move(alternatives);
    Json goals = Json::array();
    for (const ReportGoal& g : m.goals)
        goals.push_back(Goal(g));
    out["goals"] = std::move(goals);
    // Without dominance this key is null, while rules below becomes an empty array that a reader
    // can still loop over.
    out["dominance"] = m.dominance ? Dominance(*m.dominance) : Json(nullptr);
    out["rules"] = m.dominance ? Rules(*m.dominance) : Json::array();
    // dump throws on a string that is not valid UTF-8, which is why names and the file name are
    // converted before they enter the tree. The 1 indents each level by one blank.
    return out.dump(1) + "\n";
}

}  // namespace report
