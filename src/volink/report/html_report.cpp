/*
 * Writes a ReportModel as one HTML page by joining strings from a function per section. Each
 * section checks for the parts of the model it needs and writes a sentence in their place when
 * they are absent, so the page is complete even for a model with no goals. Names are converted and
 * escaped once, by Name, and the resulting markup is passed on to the sentences and charts. The
 * helpers only read the model; its optional parts and parallel lists must agree, as they are
 * indexed without range checks.
 */
#include "volink/report/html_report.h"

#include <string_view>

#include "volink/engine/decision_rules.h"
#include "volink/model/dominance_lines.h"
#include "volink/report/bound_sentences.h"
#include "volink/report/hierarchy_diagram.h"
#include "volink/report/interval_chart.h"
#include "volink/report/report_text.h"
#include "volink/report/rule_texts.h"

namespace report {
namespace {

// The diagram and the charts write only class names, so their colours and line styles come from
// here. The 12-pixel monospace rule for SVG text goes with the character width the diagram uses to
// size its boxes; a larger font here would let names run out of them. The print rules swap the bar
// colours for greys with an outline. The text goes into the page unescaped.
constexpr std::string_view kStyle = R"(
:root { color-scheme: light; }
body { font-family: sans-serif; color: #111; background: #fff; line-height: 1.4;
       max-width: 62em; margin: 1.5em auto; padding: 0 1em; }
h1 { font-size: 1.7em; margin: 0 0 .2em; }
h2 { font-size: 1.3em; margin: 1.6em 0 .5em; border-bottom: 1px solid #999; }
h3 { font-size: 1.1em; margin: 1.2em 0 .3em; }
p, ul { margin: .3em 0; }
.file, .summary, .caption { color: #333; }
.notes { border: 1px solid #555; padding: .4em .8em; margin: 1em 0; }
.tag { font-size: .8em; font-weight: normal; border: 1px solid #555; padding: 0 .3em; }
figure { margin: .6em 0; }
svg { display: block; max-width: 100%; height: auto; }
svg text { font-family: monospace; font-size: 12px; fill: #111; }
svg .chart-title { font-family: sans-serif; font-size: 13px; font-weight: bold; }
svg .axis-title { font-family: sans-serif; font-size: 11px; fill: #333; }
svg .index, svg .tick { fill: #444; }
.bar, .axis, .grid { shape-rendering: crispEdges; }
.bar-overall { fill: #1f5fa8; }
.bar-local { fill: #3b8a3e; }
.axis { stroke: #000; stroke-width: 1; }
.grid { stroke: #bbb; stroke-dasharray: 2 3; }
.box { fill: #fff; stroke: #333; stroke-width: 1; }
.box.top { stroke-width: 2.5; }
.box.alternative { fill: #eef2f8; }
.box.outside { fill: #f2f2f2; stroke-dasharray: 4 3; }
.link { stroke: #777; stroke-width: 1; }
.link.outside { stroke-dasharray: 4 3; }
table { border-collapse: collapse; margin: .5em 0; }
th, td { border: 1px solid #999; padding: .15em .4em; }
th { background: #eee; text-align: left; }
table.dominance td { text-align: center; font-family: monospace; font-size: .85em;
                     line-height: 1.15; min-width: 4.2em; }
table.dominance th.row, table.rules td:first-child { white-space: nowrap; }
table.dominance .sym { font-size: 1.35em; font-weight: bold; }
td.dominates { background: #cdebcd; }
td.dominated { background: #f4cccc; }
td.self { background: #ddd; }
.legend span { font-family: monospace; font-weight: bold; font-size: 1.2em; }
ul.bounds { padding-left: 1.3em; }
li.not-applied .stated { text-decoration: line-through; }
li.not-applied .reason, li.implied .reason { font-style: italic; }
@media print {
  @page { size: A4; margin: 15mm 14mm 16mm; }
  body { max-width: none; margin: 0; padding: 0; font-size: 10pt; }
  h2, h3 { break-after: avoid; }
  #goals, #outside { break-before: page; }
  figure, table, tr, .notes, section.goal, section.small { break-inside: avoid; }
  table.dominance td { font-size: .75em; min-width: 0; }
  .bar { stroke: #000; stroke-width: 1; }
  .bar-overall { fill: #9a9a9a; }
  .bar-local { fill: #d6d6d6; }
  td.dominates, td.dominated, td.self, th { print-color-adjust: exact;
                                            -webkit-print-color-adjust: exact; }
}
)";

// The result is finished markup. Escaping it a second time would show entities such as &amp;amp;
// to the reader, so callers insert it as it is.
std::string Name(const std::string& bytes) {
    return EscapeHtml(NameUtf8(bytes));
}

// Only 1 takes the singular, so zero reads as "0 goals".
std::string Plural(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string Header(const ReportModel& m) {
    std::string out = "<header>\n<h1>" + Name(m.modelName) + "</h1>\n";
    // The file name has its own conversion, apart from the one used for names held in the model.
    out += "<p class=\"file\">File: " + EscapeHtml(HostTextUtf8(m.fileName)) + "</p>\n";
    out += "<p class=\"summary\">";
    // topGoal is an optional index into goals, so it is tested before it is read; index 0 is a
    // valid top goal.
    out += m.topGoal ? "Top goal: " + Name(m.goals[static_cast<std::size_t>(*m.topGoal)].name)
                     : std::string("No top goal");
    out += " &middot; " + Plural(m.alternatives.size(), "alternative", "alternatives") +
           " &middot; " + Plural(m.goals.size(), "goal", "goals") + "</p>\n</header>\n";
    return out;
}

// The notes, the diagram's caption and the last section all use this count, so they agree on
// whether there are goals outside.
std::size_t GoalsOutside(const ReportModel& m) {
    std::size_t n = 0;
    for (const ReportGoal& g : m.goals)
        n += g.inHierarchy ? 0 : 1;
    return n;
}

// Gives an empty string when nothing is missing, so that no empty box appears on the page. The
// notes keep the order of the model's list.
std::string MissingNotes(const ReportModel& m) {
    if (m.missing.empty()) return "";
    std::string out =
        "<section class=\"notes\" id=\"missing\">\n<p><strong>Missing from this "
        "model</strong></p>\n<ul>\n";
    for (Missing what : m.missing) {
        out += "<li>";
        // There is no default case: a new kind of Missing needs a case here, or it shows as an
        // empty list item.
        switch (what) {
            case Missing::kTopGoal:
                out +=
                    "There is no top goal: the model has no overall weights and no dominance, "
                    "and no goal's bounds have been applied.";
                break;
            case Missing::kAlternatives:
                out += "There are no alternatives: there is nothing to weigh.";
                break;
            case Missing::kOneAlternative:
                out += "There is only one alternative: there is nothing to compare it with.";
                break;
            case Missing::kGoalsOutside: {
                const std::size_t n = GoalsOutside(m);
                out += Plural(n, "goal lies", "goals lie") +
                       " outside the hierarchy (no top goal reaches " + (n == 1 ? "it" : "them") +
                       "), so " + (n == 1 ? "its" : "their") +
                       " bounds are not applied; they are listed at the end.";
                break;
            }
        }
        out += "</li>\n";
    }
    return out + "</ul>\n</section>\n";
}

std::string HierarchySection(const ReportModel& m) {
    std::string out = "<section class=\"small\" id=\"hierarchy\">\n<h2>Hierarchy</h2>\n";
    // A model with goals but no alternatives, or the reverse, still gets a diagram; only one with
    // neither gets the sentence.
    if (m.goals.empty() && m.alternatives.empty())
        return out + "<p>The model has no goals and no alternatives.</p>\n</section>\n";
    out += "<figure>\n" + HierarchyDiagram(m) + "</figure>\n";
    out +=
        "<p class=\"caption\">Each goal's box shows its ambiguity index: 0 where its bounds "
        "fix the weights of its members, 1 where they leave them open. The top goal is drawn "
        "heavier";
    if (GoalsOutside(m) > 0) out += ", goals outside the hierarchy dashed";
    return out + ".</p>\n</section>\n";
}

std::string OverallSection(const ReportModel& m) {
    std::string out =
        "<section class=\"small\" id=\"overall\">\n<h2>Overall weight intervals</h2>\n";
    // Both tests must come before the chart, which reads the top goal's name and one overall
    // interval per alternative.
    if (!m.topGoal)
        return out +
               "<p>There are no overall weights: the model has no top goal.</p>\n</section>\n";
    if (m.alternatives.empty())
        return out +
               "<p>There are no overall weights: the model has no alternatives.</p>\n"
               "</section>\n";
    std::vector<ChartRow> rows;
    // The overall intervals run parallel to the alternatives, so the name and interval are paired
    // here, before sorting changes the order.
    for (std::size_t a = 0; a < m.alternatives.size(); ++a)
        rows.push_back({Name(m.alternatives[a].name), m.overall[a]});
    const std::string top = Name(m.goals[static_cast<std::size_t>(*m.topGoal)].name);
    out += "<figure>\n" +
           IntervalChart(SortedByMidpoint(rows), {"bar-overall", top + ": overall weight intervals",
                                                  "overall weight under " + top}) +
           "</figure>\n";
    return out + "<p class=\"caption\">Each alternative's weight under " + top +
           " can lie anywhere in its interval; largest midpoint first.</p>\n</section>\n";
}

// Needs a model whose dominance is set; DominanceSection checks that before calling. Column heads
// hold only numbers and row heads a number and a name, which keeps the table narrow when names are
// long.
std::string DominanceTable(const ReportModel& m) {
    const model::Dominance& d = *m.dominance;
    std::string out = "<table class=\"dominance\">\n<tr><th></th>";
    for (int j = 0; j < d.alternatives; ++j)
        out += "<th>" + std::to_string(j + 1) + "</th>";
    out += "</tr>\n";
    for (int i = 0; i < d.alternatives; ++i) {
        out += "<tr><th class=\"row\">" + std::to_string(i + 1) + " " +
               Name(m.alternatives[static_cast<std::size_t>(i)].name) + "</th>";
        for (int j = 0; j < d.alternatives; ++j) {
            // An alternative is not compared with itself, so the diagonal gets a dash and its
            // range is not read.
            if (i == j) {
                out += "<td class=\"self\">&mdash;</td>";
                continue;
            }
            const engine::DifferenceRange& r = d.ranges[i][j];
            // The whole range must lie beyond the tolerance on one side of zero. With a tolerance
            // below 0.05, a range of 0.05 to 0.2 dominates, -0.2 to -0.05 is dominated, and -0.1
            // to 0.2 is neither. The mirrored cell (j, i) is judged from its own range.
            const bool dominates = r.low > engine::kDominanceTolerance;
            const bool dominated = r.high < -engine::kDominanceTolerance;
            out += dominates   ? "<td class=\"dominates\"><span class=\"sym\">&gt;</span><br>"
                   : dominated ? "<td class=\"dominated\"><span class=\"sym\">&lt;</span><br>"
                               : "<td><span class=\"sym\">&asymp;</span><br>";
            out += Fixed(r.low, 3) + "<br>" + Fixed(r.high, 3) + "</td>";
        }
        out += "</tr>\n";
    }
    return out + "</table>\n";
}

std::string RulesTable(const ReportModel& m) {
    const model::Dominance& d = *m.dominance;
    std::string out =
        "<table class=\"rules\">\n<tr><th>Rule</th><th>Picks</th><th>What it "
        "picks</th></tr>\n";
    // The loop number serves both as the enum value and as the index into the rules, so the rules
    // must be stored in enum order, counted from 0.
    for (int k = 0; k < engine::kDecisionRuleCount; ++k) {
        const auto rule = static_cast<engine::DecisionRule>(k);
        std::string picks;
        // A rule may pick several alternatives, which are listed with commas; one with no picks
        // leaves the cell empty.
        for (int a : d.rules[static_cast<std::size_t>(k)])
            picks += (picks.empty() ? "" : ", ") +
                     Name(m.alternatives[static_cast<std::size_t>(a)].name);
        out += "<tr><td>" + std::string(model::DecisionRuleName(rule)) + "</td><td>" + picks +
               "</td><td>" + std::string(RuleExplanation(rule)) + "</td></tr>\n";
    }
    return out + "</table>\n";
}

std::string DominanceSection(const ReportModel& m) {
    std::string out = "<section id=\"dominance\">\n<h2>Dominance and decision rules</h2>\n";
    if (!m.dominance) {
        out += "<p>There is no dominance to show: ";
        // The reasons are tried in this order and the last is reached by elimination, so a further
        // cause for absent dominance would need its own test before it.
        out += !m.topGoal               ? "the model has no top goal."
               : m.alternatives.empty() ? "the model has no alternatives."
                                        : "the model has only one alternative.";
        return out + "</p>\n</section>\n";
    }
    out +=
        "<p>Each cell holds the smallest and the largest value of the row's weight minus the "
        "column's. <span class=\"legend\"><span>&gt;</span> the row dominates the column (it "
        "weighs more whatever weights the bounds allow), <span>&lt;</span> the column "
        "dominates the row, <span>&asymp;</span> neither.</span></p>\n";
    out += DominanceTable(m);
    out += "<h3>Decision rules</h3>\n" + RulesTable(m);
    return out + "</section>\n";
}

// Writes the list items for a goal's bounds, pair by pair: first the sentence that joins the
// applied bounds, then one item for each bound with a reason for not shaping the region. A pair
// with an applied upper and a conflicting lower bound gives two items. The result is empty when
// there is nothing to list, which GoalSection relies on.
std::string BoundItems(const ReportGoal& g) {
    // The index is used unchecked, so this must be called only for members of the goal; the
    // sentence functions themselves name an index beyond the group.
    const MemberName name = [&](int k) {
        return Name(g.members[static_cast<std::size_t>(k)].name);
    };
    std::string out;
    for (const PairBounds& pair : PairsOf(g)) {
        if (const auto sentence = AppliedSentence(g, pair, name))
            out += "<li>" + *sentence + ".</li>\n";
        for (const std::optional<int>& part : {pair.upper, pair.lower}) {
            if (!part) continue;
            const ReportBound& b = g.bounds[static_cast<std::size_t>(*part)];
            const auto reason = BoundReason(g, b);
            // A bound without a reason is an applied one, and the joined sentence above has
            // already covered it.
            if (!reason) continue;
            // The class decides the look: the style sheet strikes through a bound that is not
            // applied, but leaves an implied one readable since it still holds. The stated
            // sentence already contains escaped names, so only the reason is escaped here.
            out +=
                std::string("<li class=\"") + (NotApplied(b.status) ? "not-applied" : "implied") +
                "\"><span class=\"stated\">" + StatedSentence(g, b, name) +
                "</span> &mdash; <span class=\"reason\">" + EscapeHtml(*reason) + "</span></li>\n";
        }
    }
    return out;
}

std::string GoalSection(const ReportGoal& g) {
    std::string out = "<section class=\"goal\">\n<h3>" + Name(g.name);
    if (g.isTop) out += " <span class=\"tag\">top goal</span>";
    out += "</h3>\n";
    if (g.members.empty()) {
        out += "<p>No members: the goal has no subgoals and the model no alternatives.</p>\n";
    } else {
        out += "<p class=\"members\">";
        // The first member alone decides the word, which assumes that a goal's members are all
        // goals or all alternatives.
        out += g.members.front().isGoal ? "Subgoals: " : "Alternatives: ";
        for (std::size_t k = 0; k < g.members.size(); ++k)
            out += (k ? ", " : "") + Name(g.members[k].name);
        out += ". Ambiguity index " + g.ambiguityText + ".</p>\n";
    }
    const std::string items = BoundItems(g);
    out += items.empty() ? "<p>No bounds are stated.</p>\n"
                         : "<ul class=\"bounds\">\n" + items + "</ul>\n";
    // Local intervals run parallel to the members. They stay in member order, unlike the overall
    // chart, so the bars follow the list of names above them.
    if (!g.local.empty()) {
        std::vector<ChartRow> rows;
        for (std::size_t k = 0; k < g.local.size(); ++k)
            rows.push_back({Name(g.members[k].name), g.local[k]});
        out += "<figure>\n" +
               IntervalChart(rows, {"bar-local", Name(g.name) + ": local weight intervals",
                                    "local weight under " + Name(g.name)}) +
               "</figure>\n";
    } else if (g.inHierarchy && !g.members.empty()) {
        // Goals outside the hierarchy get no such sentence, because the caption of their section
        // already says that their bounds have not been applied.
        out += "<p>No local weights have been computed for this goal.</p>\n";
    }
    return out + "</section>\n";
}

std::string GoalSections(const ReportModel& m) {
    std::string out;
    if (m.topGoal) {
        out +=
            "<section id=\"goals\">\n<h2>Goals of the hierarchy</h2>\n"
            "<p class=\"caption\">The top goal, then the goals below it as the hierarchy "
            "page's columns give them, from left to right and each from top to bottom.</p>\n";
        out += GoalSection(m.goals[static_cast<std::size_t>(*m.topGoal)]);
        // The top goal has just been written, so it is skipped here. The others keep the order of
        // the model's goals, and the caption's promise about columns rests on that order.
        for (const ReportGoal& g : m.goals)
            if (g.inHierarchy && !g.isTop) out += GoalSection(g);
        out += "</section>\n";
    }
    // This does not depend on a top goal: without one the first section is left out and the goals
    // marked as outside are still listed.
    if (GoalsOutside(m) > 0) {
        out +=
            "<section id=\"outside\">\n<h2>Goals outside the hierarchy</h2>\n"
            "<p class=\"caption\">No top goal reaches these goals, so their bounds have never "
            "been applied.</p>\n";
        for (const ReportGoal& g : m.goals)
            if (!g.inHierarchy) out += GoalSection(g);
        out += "</section>\n";
    }
    return out;
}

}  // namespace

// Joins the head and the sections in reading order. The ids goals and outside are also used by the
// print rules to start new pages.
std::string FormatHtmlReport(const ReportModel& m) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    // Nothing is ever loaded: not a script, a font, an image or a style sheet.
    out +=
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += "<title>" + Name(m.modelName) + " &ndash; volink report</title>\n";
    // The policy above admits inline styles for the sake of this element; without that exception
    // the browser would ignore the whole style sheet.
    out += "<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
    out += Header(m);
    out += MissingNotes(m);
    out += HierarchySection(m);
    out += OverallSection(m);
    out += DominanceSection(m);
    out += GoalSections(m);
    out += "</body>\n</html>\n";
    return out;
}

}  // namespace report
