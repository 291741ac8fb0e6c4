// Random models saved and read back: the same model, as tav_round_trip.h defines it, for
// structures with one-sided links and cycles, names of awkward bytes and bounds over the
// whole range of a double; and the one kind of name the format cannot hold in a list.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/io_error.h"
#include "support/tav_round_trip.h"
#include "volink/model/tav_reader.h"
#include "volink/model/tav_writer.h"

namespace model {
namespace {

using Random = std::mt19937_64;

int Below(Random& random, int n) {
    return static_cast<int>(random() % static_cast<unsigned>(n));
}

// Names a file can hold: keywords other than the list end, blanks at either end, control
// bytes other than a line feed and the end-of-text byte, bytes above 127, number-like
// lines, the empty name and names beyond 30 characters.
std::vector<std::string> NamePool() {
    std::vector<std::string> names = {
        "Car A",
        "Price",
        " lead",
        "trail ",
        "End",
        "END ",
        " END",
        "end",
        "GOAL",
        "HIERARCHY",
        "TOPGOAL",
        "ALTERNATIVES",
        "SUPERGOALS",
        "SUBGOALS",
        "CONSTRAINTS",
        "WEIGHTS",
        "1 2",
        "-5",
        "\t",
        "\r",
        "a\rb",
        "x\r",
        "\r\r",
        "\xff\xfe",
        "\x80 \x7f",
        "",
        "[0.50,0.67]",
        "0  0.0000000000E+00 0",
        "Car A[0.25,0.40]",
        "HIERARCHY\r",
        "END\r\r",
        "exactly thirty characters long",
        "a name of thirty-five characters...",
    };
    names.push_back(std::string("\0z", 2));
    names.push_back(std::string(30, '\0'));
    return names;
}

double RandomBound(Random& random) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    static const double kSpecial[] = {
        0,
        -0.0,
        9999.999,
        std::nextafter(9999.999, 0.0),
        engine::kNoBound,
        1e300,
        DBL_MAX,
        -DBL_MAX,
        -1.79769313485e308,
        DBL_MIN,
        1e-310,
        std::numeric_limits<double>::denorm_min(),
        1.0 / 3,
        5,
        0.2,
        -5,
        kInf,
        -kInf,
        std::numeric_limits<double>::quiet_NaN(),
    };
    if (Below(random, 3) == 0) return kSpecial[Below(random, std::size(kSpecial))];
    // Spread evenly over the exponents, 1e-300 to 1e300, some of them negative.
    const double exponent = std::uniform_real_distribution<double>(-300, 300)(random);
    return (Below(random, 8) == 0 ? -1 : 1) * std::pow(10.0, exponent);
}

std::int16_t RandomCoordinate(Random& random) {
    static const std::int16_t kEdges[] = {0, -1, 1, INT16_MIN, INT16_MAX};
    if (Below(random, 4) == 0) return kEdges[Below(random, std::size(kEdges))];
    return static_cast<std::int16_t>(Below(random, 1000) - 100);
}

void Place(AhpAlternative* element, Random& random) {
    if (!element) return;
    element->X = RandomCoordinate(random);
    element->Y = RandomCoordinate(random);
}

// Bounds as a file records them and as the comparison page sets them, mostly within the
// group, some beyond it.
void StateBounds(AhpGoal& goal, Random& random) {
    const int count = Below(random, 20);
    const int range = std::min(engine::kMaxGroup, goal.GroupSize() + 2);
    for (int k = 0; k < count; ++k) {
        const int i = 1 + Below(random, Below(random, 4) == 0 ? engine::kMaxGroup : range);
        const int j = 1 + Below(random, Below(random, 4) == 0 ? engine::kMaxGroup : range);
        const double v = RandomBound(random);
        if (Below(random, 2) == 0)
            goal.Constraints().RecordStated(i, j, v);
        else
            goal.SetBound(i, j, v);
    }
}

void Link(AhpHierarchy& h, const std::vector<AhpGoal*>& goals, Random& random) {
    if (goals.size() < 2) return;
    AhpGoal* parent = goals[static_cast<std::size_t>(Below(random, goals.size()))];
    AhpGoal* child = goals[static_cast<std::size_t>(Below(random, goals.size()))];
    switch (Below(random, 4)) {
        case 0:  // one direction only, as a file may hold it; cycles too
            if (!parent->Subgoals().Contains(child)) parent->Subgoals().Append(child);
            break;
        case 1:
            if (!child->Supergoals().Contains(parent)) child->Supergoals().Append(parent);
            break;
        default:
            h.LinkGoals(parent->Name(), child->Name());
    }
}

std::unique_ptr<AhpHierarchy> RandomModel(Random& random) {
    std::vector<std::string> names = NamePool();
    auto h = AhpHierarchy::NewHierarchy("NoName");
    for (int k = Below(random, 15); k > 0; --k)
        Place(h->AddAlternative(names[static_cast<std::size_t>(Below(random, names.size()))]),
              random);
    std::vector<AhpGoal*> goals;
    for (int k = Below(random, 10); k > 0; --k)
        if (AhpGoal* g = h->AddGoal(names[static_cast<std::size_t>(Below(random, names.size()))]))
            goals.push_back(g);
    for (AhpGoal* g : goals)
        Place(g, random);
    // A goal named like the list end stands in no list: only so does the file hold it.
    if (Below(random, 4) == 0) Place(h->AddGoal("END"), random);
    std::vector<const AhpGoal*> all;
    for (const AhpGoal* g : h->Goals())
        all.push_back(g);
    if (!all.empty() && Below(random, 5) != 0)
        h->SetTopGoal(all[static_cast<std::size_t>(Below(random, all.size()))]->Name());
    for (int k = Below(random, 16); k > 0; --k)
        Link(*h, goals, random);
    if (Below(random, 2) == 0) h->Calculation();
    for (AhpGoal* g : goals)
        if (Below(random, 2) == 0) StateBounds(*g, random);
    // Groups changed after the last computation are saved as they stand.
    for (int k = Below(random, 3); k > 0; --k)
        Link(*h, goals, random);
    for (AhpGoal* g : goals)
        if (Below(random, 4) == 0) StateBounds(*g, random);
    return h;
}

TEST(TavRoundTrip, RandomModelsReadBackAsSaved) {
    const std::string saveNames[] = {"C:\\MODELS\\CAR.TAV", "",
                                     "D:\\A VERY\\LONG\\DIRECTORY\\PATH\\M.TAV"};
    std::string all;
    for (unsigned seed = 0; seed < 600; ++seed) {
        Random random(seed);
        const auto saved = RandomModel(random);
        const std::string& saveName = saveNames[seed % std::size(saveNames)];
        const std::string text = FormatTav(*saved, saveName);
        std::unique_ptr<AhpHierarchy> read;
        try {
            read = ReadTav(text, "RT.TAV");
        } catch (const dos::IoError& e) {
            ADD_FAILURE() << "seed " << seed << ": error " << e.Code() << "\n" << text;
            continue;
        }
        ASSERT_NE(read, nullptr) << seed;
        EXPECT_EQ(testing::SavedModelDifference(*saved, saveName, *read), "")
            << "seed " << seed << "\n"
            << text;
        all += text;
    }
    // The models reach what the test is about: the largest and the denormal values, and a
    // goal named END.
    for (const char* part : {"E+308 ", "E-324 ", "GOAL\r\nEND\r\n"})
        EXPECT_NE(all.find(part), std::string::npos) << part;
}

TEST(TavRoundTrip, ANameLikeTheListEndCannotStandInAList) {
    // The editor and the converter refuse the name for this reason.
    auto h = AhpHierarchy::NewHierarchy("NoName");
    h->AddAlternative("A");
    h->AddAlternative("END");
    h->AddAlternative("B");
    h->AddGoal("Top");
    h->AddGoal("END");
    h->SetTopGoal("Top");
    h->LinkGoals("Top", "END");
    const auto read = ReadTav(FormatTav(*h, "X.TAV"), "X.TAV");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Alternatives().Count(), 1);
    EXPECT_EQ(read->FindGoal("Top")->Subgoals().Count(), 0);
    EXPECT_NE(testing::SavedModelDifference(*h, "X.TAV", *read), "");
    EXPECT_FALSE(StorableName("END"));
}

}  // namespace
}  // namespace model
