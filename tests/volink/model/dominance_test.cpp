// The dominance walk over hierarchies: against the brute-force vertices of every goal, for
// trees against the range of the difference of the overall weights, the invariants on
// random models, and a worked example where overlapping intervals hide a dominance.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "brute_force.h"
#include "model_test_support.h"
#include "volink/model/dominance_walk.h"
#include "volink/model/tav_reader.h"

namespace model {
namespace {

using engine::DifferenceTable;
using Points = std::vector<std::vector<double>>;

// The structure of a test hierarchy: goal names with their subgoals (bottom goals have
// none), the first one the top goal.
struct Shape {
    std::string name;
    std::vector<std::pair<std::string, std::vector<std::string>>> goals;
};

// Bounds around one consistent judgment, widened at random (every one of them applies, so
// the brute force may take the stated bounds as the region); `pinned` states the ratios
// exactly instead.
void StateBounds(AhpGoal& g, int n, std::mt19937& rng, bool pinned = false) {
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<double> w(n);
    for (double& x : w)
        x = 0.1 + unit(rng);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j) continue;
            const double ratio = w[i - 1] / w[j - 1];
            if (pinned) {
                g.SetBound(i, j, ratio);
            } else if (unit(rng) < 0.6) {
                g.SetBound(i, j, ratio * (1 + 2 * unit(rng)));
            }
        }
    }
}

std::unique_ptr<AhpHierarchy> Build(const Shape& shape, int alternatives, std::mt19937& rng,
                                    bool pinned = false) {
    auto h = AhpHierarchy::NewHierarchy("h");
    for (int a = 0; a < alternatives; ++a)
        h->AddAlternative("A" + std::to_string(a));
    for (const auto& [name, below] : shape.goals)
        h->AddGoal(name);
    for (const auto& [name, below] : shape.goals)
        for (const std::string& child : below)
            EXPECT_TRUE(h->LinkGoals(name, child)) << name << " -> " << child;
    h->SetTopGoal(shape.goals.front().first);
    for (const auto& [name, below] : shape.goals) {
        const int n = below.empty() ? alternatives : static_cast<int>(below.size());
        StateBounds(*h->FindGoal(name), n, rng, pinned);
    }
    h->Calculation();
    return h;
}

DifferenceTable RangesOver(
    const Points& pts, const std::function<double(const std::vector<double>&, int, int, bool)>& f,
    int alternatives) {
    DifferenceTable d{};
    for (int i = 0; i < alternatives; ++i) {
        for (int j = 0; j < alternatives; ++j) {
            if (i == j) continue;
            d[i][j] = {1e9, -1e9};
            for (const auto& p : pts) {
                d[i][j].low = std::min(d[i][j].low, f(p, i, j, true));
                d[i][j].high = std::max(d[i][j].high, f(p, i, j, false));
            }
        }
    }
    return d;
}

// Every goal's ranges from the brute-force vertices of its region and its subgoals' brute
// ranges, each goal once.
DifferenceTable BruteRanges(const AhpGoal& g, int alternatives,
                            std::map<const AhpGoal*, DifferenceTable>& done) {
    if (auto it = done.find(&g); it != done.end()) return it->second;
    DifferenceTable d;
    if (g.Subgoals().Empty()) {
        d = RangesOver(
            testing::BruteVertices(g, alternatives),
            [](const auto& p, int i, int j, bool) { return p[i] - p[j]; }, alternatives);
    } else {
        std::vector<DifferenceTable> below;
        for (const AhpAlternative* child : g.Subgoals())
            below.push_back(BruteRanges(*child->AsGoal(), alternatives, done));
        d = RangesOver(
            testing::BruteVertices(g, g.Subgoals().Count()),
            [&](const auto& p, int i, int j, bool low) {
                double s = 0;
                for (std::size_t t = 0; t < below.size(); ++t)
                    s += p[t] * (low ? below[t][i][j].low : below[t][i][j].high);
                return s;
            },
            alternatives);
    }
    return done[&g] = d;
}

void ExpectSameRanges(const DifferenceTable& got, const DifferenceTable& expected, int n,
                      const std::string& where) {
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (i == j) continue;
            EXPECT_NEAR(got[i][j].low, expected[i][j].low, 1e-9) << where << " " << i << "," << j;
            EXPECT_NEAR(got[i][j].high, expected[i][j].high, 1e-9) << where << " " << i << "," << j;
        }
    }
}

const Shape kTwoLevel{"two levels",
                      {{"Top", {"B1", "B2", "B3"}}, {"B1", {}}, {"B2", {}}, {"B3", {}}}};
// S is below both middle goals: each path takes its ranges on its own.
const Shape kShared{"shared",
                    {{"Top", {"M1", "M2"}},
                     {"M1", {"B1", "S"}},
                     {"M2", {"S", "B2", "B3"}},
                     {"B1", {}},
                     {"S", {}},
                     {"B2", {}},
                     {"B3", {}}}};
const Shape kSharedAcrossLevels{
    "shared across levels",
    {{"Top", {"M1", "S", "B1"}}, {"M1", {"S", "B2"}}, {"S", {}}, {"B1", {}}, {"B2", {}}}};
const Shape kThreeLevelTree{"three levels",
                            {{"Top", {"M1", "M2"}},
                             {"M1", {"B1", "B2"}},
                             {"M2", {"B3", "B4"}},
                             {"B1", {}},
                             {"B2", {}},
                             {"B3", {}},
                             {"B4", {}}}};

TEST(DominanceWalk, MatchesTheBruteForceOfEveryGoal) {
    std::mt19937 rng(41);
    for (const Shape* shape : {&kTwoLevel, &kShared, &kSharedAcrossLevels, &kThreeLevelTree}) {
        for (int model = 0; model < 12; ++model) {
            const int alternatives = 2 + static_cast<int>(rng() % 4);  // 2..5
            auto h = Build(*shape, alternatives, rng);
            std::map<const AhpGoal*, DifferenceTable> done;
            for (const AhpGoal* g : h->Goals()) {
                const std::string where =
                    shape->name + " model " + std::to_string(model) + " " + g->Name();
                ExpectSameRanges(GoalDominance(*g, alternatives),
                                 BruteRanges(*g, alternatives, done), alternatives, where);
            }
            if (HasFailure()) return;
        }
    }
}

// The overall weights of a tree at every choice of one vertex per goal.
Points OverallPoints(const AhpGoal& g, int alternatives) {
    if (g.Subgoals().Empty()) return testing::BruteVertices(g, alternatives);
    std::vector<Points> below;
    for (const AhpAlternative* child : g.Subgoals())
        below.push_back(OverallPoints(*child->AsGoal(), alternatives));
    Points out;
    for (const auto& v : testing::BruteVertices(g, g.Subgoals().Count())) {
        std::vector<std::size_t> pick(below.size(), 0);
        for (;;) {
            std::vector<double> w(alternatives, 0);
            for (std::size_t t = 0; t < below.size(); ++t)
                for (int a = 0; a < alternatives; ++a)
                    w[a] += v[t] * below[t][pick[t]][a];
            out.push_back(w);
            std::size_t t = 0;
            while (t < pick.size() && ++pick[t] == below[t].size())
                pick[t++] = 0;
            if (t == pick.size()) break;
        }
    }
    return out;
}

// In a tree the goals' regions are independent, so the top goal's ranges are exactly those
// of the difference of the overall weights.
TEST(DominanceWalk, InATreeIsTheRangeOfTheOverallDifference) {
    std::mt19937 rng(8);
    for (const Shape* shape : {&kTwoLevel, &kThreeLevelTree}) {
        for (int model = 0; model < 8; ++model) {
            const int alternatives = 2 + static_cast<int>(rng() % 2);  // 2..3
            auto h = Build(*shape, alternatives, rng);
            const Points overall = OverallPoints(*h->TopGoal(), alternatives);
            const DifferenceTable expected = RangesOver(
                overall, [](const auto& p, int i, int j, bool) { return p[i] - p[j]; },
                alternatives);
            ExpectSameRanges(GoalDominance(*h->TopGoal(), alternatives), expected, alternatives,
                             shape->name + " model " + std::to_string(model));
        }
    }
}

// On models too large for the brute force: every range lies within the differences of its
// goal's intervals and low(i, j) = -high(j, i); a model pinned to one point gives single
// values.
TEST(DominanceWalk, HoldsItsInvariantsOnRandomModels) {
    std::mt19937 rng(12);
    for (bool pinned : {false, true}) {
        for (const Shape* shape : {&kTwoLevel, &kShared, &kSharedAcrossLevels, &kThreeLevelTree}) {
            for (int model = 0; model < 4; ++model) {
                const int alternatives = 6 + static_cast<int>(rng() % 8);  // 6..13
                auto h = Build(*shape, alternatives, rng, pinned);
                for (const AhpGoal* g : h->Goals()) {
                    const DifferenceTable d = GoalDominance(*g, alternatives);
                    const Weights& w = g->GetWeights();
                    for (int i = 0; i < alternatives; ++i) {
                        for (int j = 0; j < alternatives; ++j) {
                            if (i == j) continue;
                            const std::string where = shape->name + " " + g->Name() + " " +
                                                      std::to_string(i) + "," + std::to_string(j) +
                                                      (pinned ? " pinned" : "");
                            const engine::DifferenceRange& r = d[i][j];
                            ASSERT_TRUE(std::isfinite(r.low) && std::isfinite(r.high)) << where;
                            EXPECT_EQ(r.low, -d[j][i].high) << where;
                            EXPECT_LE(r.low, r.high + 1e-12) << where;
                            EXPECT_GE(r.low, w[i].lower - w[j].upper - 1e-9) << where;
                            EXPECT_LE(r.high, w[i].upper - w[j].lower + 1e-9) << where;
                            if (pinned) {
                                EXPECT_NEAR(r.low, w[i].lower - w[j].lower, 1e-9) << where;
                                EXPECT_NEAR(r.high, w[i].lower - w[j].lower, 1e-9) << where;
                            }
                        }
                    }
                }
                if (HasFailure()) return;
            }
        }
    }
}

// Two criteria, weighed freely. Under the first A, B, C weigh 0.5, 0.3, 0.2, under the
// second 0.2, 0.1, 0.7. Overall A lies in [0.2, 0.5] and B in [0.1, 0.3]: the intervals
// overlap, yet A - B is 0.2 or 0.1 under either criterion, so A beats B at every weighting.
std::unique_ptr<AhpHierarchy> WorkedExample() {
    auto h = AhpHierarchy::NewHierarchy("worked");
    for (const char* name : {"A", "B", "C"})
        h->AddAlternative(name);
    AhpGoal* top = h->AddGoal("Choice");
    AhpGoal* first = h->AddGoal("First");
    AhpGoal* second = h->AddGoal("Second");
    h->LinkGoals("Choice", "First");
    h->LinkGoals("Choice", "Second");
    h->SetTopGoal("Choice");
    auto pin = [](AhpGoal& g, std::array<double, 3> w) {
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                if (i != j) g.SetBound(i, j, w[i - 1] / w[j - 1]);
    };
    pin(*first, {0.5, 0.3, 0.2});
    pin(*second, {0.2, 0.1, 0.7});
    (void)top;
    h->Calculation();
    return h;
}

TEST(DominanceWalk, ShowsADominanceTheOverlappingIntervalsHide) {
    auto h = WorkedExample();
    const auto d = TopGoalDominance(*h);
    ASSERT_TRUE(d);
    const Weights& w = d->intervals;
    EXPECT_NEAR(w[0].lower, 0.2, 1e-12);
    EXPECT_NEAR(w[0].upper, 0.5, 1e-12);
    EXPECT_NEAR(w[1].upper, 0.3, 1e-12);
    EXPECT_GT(w[1].upper, w[0].lower);  // the intervals overlap
    const struct {
        int i, j;
        double low, high;
    } expected[] = {{0, 1, 0.1, 0.2}, {0, 2, -0.5, 0.3}, {1, 2, -0.6, 0.1}};
    for (const auto& e : expected) {
        EXPECT_NEAR(d->ranges[e.i][e.j].low, e.low, 1e-12) << e.i << "," << e.j;
        EXPECT_NEAR(d->ranges[e.i][e.j].high, e.high, 1e-12) << e.i << "," << e.j;
        EXPECT_NEAR(d->ranges[e.j][e.i].low, -e.high, 1e-12) << e.j << "," << e.i;
    }
    // B is dominated; A and C tie on the lower bound; C regrets least (0.3).
    using Picks = std::vector<int>;
    EXPECT_EQ(d->rules[0], (Picks{0, 2}));
    EXPECT_EQ(d->rules[1], (Picks{2}));
    EXPECT_EQ(d->rules[2], (Picks{0, 2}));
    EXPECT_EQ(d->rules[3], (Picks{2}));
    EXPECT_EQ(d->rules[4], (Picks{2}));
}

TEST(DominanceWalk, NeedsATopGoalAndTwoAlternatives) {
    auto h = WorkedExample();
    h->SetTopGoal("");
    EXPECT_FALSE(TopGoalDominance(*h));
    auto one = AhpHierarchy::NewHierarchy("one");
    one->AddAlternative("A");
    one->AddGoal("G");
    one->SetTopGoal("G");
    one->Calculation();
    EXPECT_FALSE(TopGoalDominance(*one));
}

// A file can link goals into a cycle; the walk ends, as the propagation does, with finite
// ranges that keep their symmetry.
TEST(DominanceWalk, EndsOnACycleAFileDescribes) {
    const std::string text =
        "HIERARCHY\r\nm\r\nTOPGOAL\r\nA\r\nALTERNATIVES\r\nx\r\n0 0\r\ny\r\n1 1\r\nEND\r\n"
        "GOAL\r\nA\r\n0 0\r\nSUBGOALS\r\nB\r\nA\r\nEND\r\nCONSTRAINTS\r\n1 2 2\r\n0 0 0\r\nEND\r\n"
        "GOAL\r\nB\r\n0 0\r\nSUBGOALS\r\nA\r\nEND\r\nEND\r\nEND\r\n";
    auto h = ReadTav(text, "CYCLE.TAV");
    ASSERT_TRUE(h);
    const auto d = TopGoalDominance(*h);
    ASSERT_TRUE(d);
    EXPECT_TRUE(std::isfinite(d->ranges[0][1].low) && std::isfinite(d->ranges[0][1].high));
    EXPECT_EQ(d->ranges[0][1].low, -d->ranges[1][0].high);
}

}  // namespace
}  // namespace model
