#include "example_models.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace model::examples {

namespace {

struct Judgment {
    int i;
    int j;
    double lower;  // of w_i / w_j
    double upper;
};

// States lower <= w_i / w_j <= upper as the two bounds the file holds.
void Judge(AhpGoal& goal, const Judgment& p) {
    goal.SetBound(p.i, p.j, p.upper);
    goal.SetBound(p.j, p.i, 1 / p.lower);
}

void Place(AhpHierarchy&, AhpAlternative& element, int x, int y) {
    element.X = static_cast<std::int16_t>(x);
    element.Y = static_cast<std::int16_t>(y);
}

}  // namespace

std::unique_ptr<AhpHierarchy> BuildCarModel() {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    const char* cars[] = {"Car A", "Car B", "Car C", "Car D"};
    for (int k = 0; k < 4; ++k)
        Place(*h, *h->AddAlternative(cars[k]), 330, 170 + 40 * k);

    AhpGoal& top = *h->AddGoal("Best car");
    Place(*h, top, 90, 230);
    h->SetTopGoal("Best car");
    const char* criteria[] = {"Price", "Safety", "Comfort"};
    for (int k = 0; k < 3; ++k) {
        Place(*h, *h->AddGoal(criteria[k]), 210, 190 + 40 * k);
        h->LinkGoals("Best car", criteria[k]);
    }

    // Price matters most, safety at least as much as comfort.
    for (const Judgment& p : {Judgment{1, 2, 1, 3}, {1, 3, 2, 5}, {2, 3, 1, 4}})
        Judge(top, p);
    // Car A is the cheapest, Car C the dearest.
    AhpGoal& price = *h->FindGoal("Price");
    for (const Judgment& p : {Judgment{1, 2, 2, 4},
                              {1, 3, 4, 7},
                              {1, 4, 1, 2},
                              {2, 3, 1, 3},
                              {2, 4, 1.0 / 3, 1},
                              {3, 4, 1.0 / 5, 1.0 / 2}})
        Judge(price, p);
    // Car C has the best crash results, Car B comes close.
    AhpGoal& safety = *h->FindGoal("Safety");
    for (const Judgment& p : {Judgment{1, 2, 1.0 / 4, 1.0 / 2},
                              {1, 3, 1.0 / 6, 1.0 / 3},
                              {1, 4, 1.0 / 2, 2},
                              {2, 3, 1.0 / 3, 1},
                              {2, 4, 2, 3},
                              {3, 4, 3, 5}})
        Judge(safety, p);
    // Car C rides best; A and D are alike.
    AhpGoal& comfort = *h->FindGoal("Comfort");
    for (const Judgment& p : {Judgment{1, 2, 1.0 / 3, 1},
                              {1, 3, 1.0 / 5, 1.0 / 3},
                              {1, 4, 1, 2},
                              {2, 3, 1.0 / 2, 1},
                              {2, 4, 1, 3},
                              {3, 4, 2, 4}})
        Judge(comfort, p);

    h->Calculation();
    return h;
}

namespace {

// A reproducible source of uniform numbers in [0, 1): the standard fixes mt19937's
// sequence, but not the standard distributions', so they are not used.
class Uniform {
  public:
    explicit Uniform(std::uint32_t seed) : engine_(seed) {}
    double operator()() { return engine_() / 4294967296.0; }

  private:
    std::mt19937 engine_;
};

// The nearest value of the 1/9 .. 9 comparison scale, as a member's model editor stores it.
double ToScale(double ratio) {
    double best = 1;
    for (int s = 1; s <= 9; ++s) {
        for (double v : {double(s), 1.0 / s})
            if (std::fabs(std::log(v / ratio)) < std::fabs(std::log(best / ratio))) best = v;
    }
    return best;
}

// Bounds on every ordered pair from five members who judge a hidden weight vector with
// some noise: the largest judgment of w_i / w_j, rounded to a 32-bit float.
void MergedJudgments(AhpGoal& goal, int n, Uniform& random) {
    constexpr int kMembers = 5;
    std::vector<double> weight(n);
    for (double& w : weight)
        w = 0.2 + random();
    std::vector<std::vector<double>> largest(n, std::vector<double>(n, 0));
    for (int m = 0; m < kMembers; ++m) {
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                double noise = std::exp((random() - 0.5) * 1.2);
                double a = ToScale(weight[i] / weight[j] * noise);
                largest[i][j] = std::max(largest[i][j], a);
                largest[j][i] = std::max(largest[j][i], 1 / a);
            }
        }
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (i != j) goal.SetBound(i + 1, j + 1, static_cast<float>(largest[i][j]));
}

}  // namespace

std::unique_ptr<AhpHierarchy> BuildLargeModel() {
    auto h = AhpHierarchy::NewHierarchy("NoName");
    const char* alternatives[] = {"Atlas",   "Breeze", "Comet",  "Dune", "Ember",
                                  "Falcon",  "Glide",  "Harbor", "Iris", "Jade",
                                  "Kestrel", "Lumen",  "Mistral"};
    for (int k = 0; k < 13; ++k)
        Place(*h, *h->AddAlternative(alternatives[k]), 570, 122 + 18 * k);

    struct Node {
        const char* name;
        int x;
        int y;
        std::vector<const char*> subgoals;
    };
    // Goal names of at most 8 characters, as the name box of a goal takes.
    const char* technology[] = {"Engine",   "Gearbox", "Brakes",  "Steering", "Chassis",
                                "Electric", "Lights",  "Climate", "Audio",    "Satnav",
                                "Assist",   "Seats",   "Luggage"};
    std::vector<Node> nodes = {
        {"Overall", 90, 230, {"Economy", "Quality", "Ecology"}},
        {"Economy", 210, 170, {"Purchase", "Upkeep", "Resale"}},
        {"Quality", 210, 230, {"Hardware", "Service", "Design"}},
        {"Ecology", 210, 290, {"Exhaust", "Noise"}},
        {"Purchase", 330, 122, {}},
        {"Upkeep", 330, 152, {}},
        {"Resale", 330, 182, {}},
        {"Hardware", 330, 212, {}},
        {"Service", 330, 242, {"Engine", "Gearbox", "Electric"}},
        {"Design", 330, 272, {}},
        {"Exhaust", 330, 302, {}},
        {"Noise", 330, 332, {}},
    };
    for (int k = 0; k < 13; ++k) {
        nodes[7].subgoals.push_back(technology[k]);
        nodes.push_back({technology[k], 450, 122 + 18 * k, {}});
    }
    for (const Node& node : nodes)
        Place(*h, *h->AddGoal(node.name), node.x, node.y);
    h->SetTopGoal("Overall");
    for (const Node& node : nodes)
        for (const char* child : node.subgoals)
            h->LinkGoals(node.name, child);

    Uniform random(20261222);
    for (const Node& node : nodes) {
        AhpGoal& goal = *h->FindGoal(node.name);
        MergedJudgments(goal, goal.GroupSize(), random);
    }
    h->Calculation();
    return h;
}

}  // namespace model::examples
