// The report's data gathered from a model: the hierarchy page's columns and order, members,
// local and overall intervals, and what a model lacks.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <set>

#include "volink/model/tav_reader.h"
#include "volink/report/hierarchy_columns.h"
#include "volink/report/report_model.h"
#include "volink/shell/hierarchy_layout.h"

namespace report {
namespace {

// Parses sample files and inline texts with ReadTav, then checks what BuildReportModel gathers
// against hand-worked numbers and against the hierarchy's own weights. Column planning is checked
// by comparison: one parse of a text goes through PlanColumns, a second parse of the same text
// through shell::PlanLayout, and both results are reduced to a map from goal flag and name to
// column number. A last test pins the order inside a column, which that map does not hold.
std::unique_ptr<model::AhpHierarchy> Example(const std::string& name) {
    const std::string path = std::string(VOLINK_EXAMPLES) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    return model::ReadTav(in, path);
}

// Keeps the order of r.goals, so one comparison checks both which goals are there and how they are
// sorted.
std::vector<std::string> GoalNames(const ReportModel& r) {
    std::vector<std::string> names;
    for (const ReportGoal& g : r.goals)
        names.push_back(g.name);
    return names;
}

TEST(ReportModel, GathersTheSampleModel) {
    const auto h = Example("CAR.TAV");
    ASSERT_NE(h, nullptr);
    const ReportModel r = BuildReportModel(*h, "examples/CAR.TAV");
    EXPECT_EQ(r.modelName, "CAR.TAV");
    EXPECT_EQ(r.fileName, "examples/CAR.TAV");
    EXPECT_EQ(r.columns, 3);
    EXPECT_EQ(GoalNames(r), (std::vector<std::string>{"Best car", "Price", "Safety", "Comfort"}));
    // An index into r.goals, as are the member indices of goals below.
    ASSERT_EQ(r.topGoal, 0);
    EXPECT_TRUE(r.missing.empty());
    const ReportGoal& top = r.goals[0];
    EXPECT_TRUE(top.isTop && top.inHierarchy);
    ASSERT_EQ(top.members.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(top.members[k].isGoal);
        EXPECT_EQ(top.members[k].index, k + 1);  // Price, Safety, Comfort
    }
    // Price <= 3 Safety and <= 5 Comfort give its largest share, 1 / (1 + 1/3 + 1/5);
    // Safety <= Price and Comfort <= Price / 2 its least, 1 / 2.5.
    ASSERT_EQ(top.local.size(), 3u);
    EXPECT_NEAR(top.local[0].lower, 0.4, 1e-12);
    EXPECT_NEAR(top.local[0].upper, 15.0 / 23, 1e-12);
    EXPECT_EQ(top.ambiguityText, "0.24");
    EXPECT_EQ(top.bounds.size(), 6u);
    for (const ReportBound& b : top.bounds)
        EXPECT_EQ(b.status, BoundStatus::kApplied);

    ASSERT_EQ(r.alternatives.size(), 4u);
    ASSERT_EQ(r.overall.size(), 4u);
    for (int a = 0; a < 4; ++a) {
        // Columns count from zero, so with three of them column 2 is the last. Rows count from
        // zero too, and here follow the order of the alternatives.
        EXPECT_EQ(r.alternatives[a].column, 2);
        EXPECT_EQ(r.alternatives[a].row, a);
        // Exact equality, not a near one: the report has to carry the hierarchy's interval
        // unrounded, and rounding belongs to the formatters.
        EXPECT_EQ(r.overall[a], h->TopGoal()->GetWeights()[a]);
    }
    // A bottom goal's local intervals are its alternatives' intervals.
    const ReportGoal& price = r.goals[1];
    EXPECT_FALSE(price.members.front().isGoal);
    ASSERT_EQ(price.local.size(), 4u);
    for (int a = 0; a < 4; ++a)
        EXPECT_EQ(price.local[a], h->FindGoal("Price")->GetWeights()[a]);
    ASSERT_TRUE(r.dominance);
    EXPECT_EQ(r.dominance->alternatives, 4);
}

// The cases start from a complete model and leave out or add one part at a time, so a wrong entry
// in missing points at the part that caused it.
TEST(ReportModel, SaysWhatAModelLacks) {
    const std::string alternatives = "ALTERNATIVES\r\nA\r\n300 10\r\nB\r\n300 30\r\nEND\r\n";
    const std::string goal = "GOAL\r\nG\r\n100 20\r\nCONSTRAINTS\r\n1 2 2\r\n0 0 0\r\nEND\r\n";
    const struct {
        const char* what;
        std::string text;
        // Compared as a vector, so the order counts as well: a missing top goal is reported before
        // the goals it leaves outside.
        std::vector<Missing> missing;
        // One flag per goal in the order of r.goals. Its size is also the expected number of
        // goals, which is why the last case has an empty list.
        std::vector<bool> inHierarchy;
    } cases[] = {
        {"complete",
         "HIERARCHY\r\nm\r\nTOPGOAL\r\nG\r\n" + alternatives + goal + "END\r\n",
         {},
         {true}},
        {"no top goal",
         "HIERARCHY\r\nm\r\n" + alternatives + goal + "END\r\n",
         {Missing::kTopGoal, Missing::kGoalsOutside},
         {false}},
        {"no alternatives",
         "HIERARCHY\r\nm\r\nTOPGOAL\r\nG\r\n" + goal + "END\r\n",
         {Missing::kAlternatives},
         {true}},
        {"one alternative",
         "HIERARCHY\r\nm\r\nTOPGOAL\r\nG\r\nALTERNATIVES\r\nA\r\n300 10\r\nEND\r\n" + goal +
             "END\r\n",
         {Missing::kOneAlternative},
         {true}},
        {"a goal outside",
         "HIERARCHY\r\nm\r\nTOPGOAL\r\nG\r\n" + alternatives + goal +
             "GOAL\r\nStray\r\n100 60\r\nCONSTRAINTS\r\n2 3 1\r\n0 0 0\r\nEND\r\nEND\r\n",
         {Missing::kGoalsOutside},
         {true, false}},
        {"nothing at all",
         "HIERARCHY\r\nm\r\nEND\r\n",
         {Missing::kTopGoal, Missing::kAlternatives},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto h = model::ReadTav(c.text, "M.TAV");
        ASSERT_NE(h, nullptr);
        const ReportModel r = BuildReportModel(*h, "M.TAV");
        EXPECT_EQ(r.missing, c.missing);
        ASSERT_EQ(r.goals.size(), c.inHierarchy.size());
        for (std::size_t g = 0; g < r.goals.size(); ++g) {
            EXPECT_EQ(r.goals[g].inHierarchy, c.inHierarchy[g]) << r.goals[g].name;
            // A goal outside the hierarchy was never rebuilt: no bound of it applies.
            for (const ReportBound& b : r.goals[g].bounds)
                EXPECT_EQ(b.status == BoundStatus::kNotRebuilt, !c.inHierarchy[g]);
            // A goal has local intervals only when it is in the hierarchy and there is something
            // to weigh. One alternative is enough: that case expects a list that is not empty.
            EXPECT_EQ(r.goals[g].local.empty(), !c.inHierarchy[g] || r.alternatives.empty());
        }
        // The case without a top goal still has two alternatives, yet expects no overall
        // intervals, since there is no goal to weigh them under.
        EXPECT_EQ(r.overall.size(), r.topGoal ? r.alternatives.size() : 0u);
        // Dominance compares pairs, so the case with one alternative has an overall interval but
        // no dominance.
        EXPECT_EQ(r.dominance.has_value(), r.topGoal && r.alternatives.size() >= 2);
    }
}

// The columns the hierarchy page makes of a model: after shell::PlanLayout every element
// stands at its column's x, so the columns are the distinct x values in order.
std::map<std::pair<bool, std::string>, int> ShellColumns(model::AhpHierarchy& h) {
    // Has to run before any X is read, because it moves the elements. That is why this function
    // takes a hierarchy it may change.
    shell::PlanLayout(h);
    std::set<int> xs;
    std::map<std::pair<bool, std::string>, int> column;
    for (const model::AhpGoal* g : h.Goals())
        xs.insert(g->X);
    for (const model::AhpAlternative* a : h.Alternatives())
        xs.insert(a->X);
    // The set has already sorted the values and dropped duplicates, so a position in this vector
    // is a column number. With x values 20, 150 and 300, an element at 150 gets rank 1.
    const std::vector<int> ordered(xs.begin(), xs.end());
    const auto rank = [&](int x) {
        return static_cast<int>(std::lower_bound(ordered.begin(), ordered.end(), x) -
                                ordered.begin());
    };
    // The flag in the key keeps a goal and an alternative of the same name apart.
    for (const model::AhpGoal* g : h.Goals())
        column[{true, g->Name()}] = rank(g->X);
    for (const model::AhpAlternative* a : h.Alternatives())
        column[{false, a->Name()}] = rank(a->X);
    return column;
}

// The plan hands out goals and alternatives alike through AhpAlternative pointers, so IsGoal
// supplies the flag that ShellColumns knows from the list it is reading.
std::map<std::pair<bool, std::string>, int> ReportColumns(const model::AhpHierarchy& h) {
    std::map<std::pair<bool, std::string>, int> column;
    const ColumnPlan plan = PlanColumns(h);
    for (int c = 0; c < static_cast<int>(plan.columns.size()); ++c)
        for (const model::AhpAlternative* e : plan.columns[static_cast<std::size_t>(c)])
            column[{e->IsGoal(), e->Name()}] = c;
    return column;
}

TEST(PlanColumns, GivesTheColumnsOfTheHierarchyPage) {
    std::vector<std::string> texts;
    for (const char* name : {"CAR.TAV", "LARGE.TAV"}) {
        // Binary mode keeps the CR LF line ends as they are in the file, like those of the texts
        // built below.
        std::ifstream in(std::string(VOLINK_EXAMPLES) + "/" + name, std::ios::binary);
        texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Random models whose elements stand near each other's columns, off the screen too.
    std::mt19937 rng(21);
    for (int round = 0; round < 200; ++round) {
        std::string text = "HIERARCHY\r\nm\r\nALTERNATIVES\r\n";
        const int alternatives = static_cast<int>(rng() % 6);
        // x runs from -30 to 669. y takes only multiples of 9 from 0 to 351, so equal heights come
        // up often.
        const auto x = [&] { return std::to_string(static_cast<int>(rng() % 700) - 30); };
        const auto y = [&] { return std::to_string(static_cast<int>(rng() % 40) * 9); };
        for (int a = 0; a < alternatives; ++a)
            text += "A" + std::to_string(a) + "\r\n" + x() + " " + y() + "\r\n";
        text += "END\r\n";
        // At least one goal, so a random model is never without elements even when it drew no
        // alternatives.
        const int goals = 1 + static_cast<int>(rng() % 8);
        for (int g = 0; g < goals; ++g)
            text += "GOAL\r\nG" + std::to_string(g) + "\r\n" + x() + " " + y() + "\r\nEND\r\n";
        texts.push_back(text + "END\r\n");
    }
    for (const std::string& text : texts) {
        const auto mine = model::ReadTav(text, "M.TAV");
        // A second parse of the same text, because PlanLayout overwrites the positions PlanColumns
        // has to start from.
        const auto shells = model::ReadTav(text, "M.TAV");
        ASSERT_NE(mine, nullptr);
        // The random models have no names, so the start of the text is printed to tell which one
        // failed.
        EXPECT_EQ(ReportColumns(*mine), ShellColumns(*shells)) << text.substr(0, 400);
    }
}

// The file lists the goals out of height order, Low at y 90 first and High at y 10 last, so a plan
// that merely kept the file's order would fail.
TEST(PlanColumns, RunsEachColumnDownByHeightThenPlacingOrder) {
    const auto h = model::ReadTav(
        "HIERARCHY\r\nm\r\nGOAL\r\nLow\r\n100 90\r\nEND\r\nGOAL\r\nTieFirst\r\n120 40\r\nEND\r\n"
        "GOAL\r\nTieSecond\r\n80 40\r\nEND\r\nGOAL\r\nHigh\r\n100 10\r\nEND\r\nEND\r\n",
        "M.TAV");
    ASSERT_NE(h, nullptr);
    const ColumnPlan plan = PlanColumns(*h);
    // The x values 80, 100 and 120 are close enough to share a column, which leaves only height
    // and placing order to decide.
    ASSERT_EQ(plan.columns.size(), 1u);
    std::vector<std::string> names;
    for (const model::AhpAlternative* e : plan.columns[0])
        names.push_back(e->Name());
    // Goals are placed newest first: TieSecond before TieFirst.
    EXPECT_EQ(names, (std::vector<std::string>{"High", "TieSecond", "TieFirst", "Low"}));
}

}  // namespace
}  // namespace report
