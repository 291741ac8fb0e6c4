// Laying out a loaded model in one pass gives what placing its elements one by one with the
// editor's own Locate and InsertElement gives: the same columns, cursor, top goal, weights
// and pixels, for random models with near misses, ties and off-screen positions; and a tall
// column of many goals comes out in y order.

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "layout_fixture.h"
#include "volink/model/tav_reader.h"

namespace layouttest {
namespace {

using shell::HierarchyLayout;
using shell::LayoutColumn;

// One element of a loaded model placed as the editor places a new one: Locate, then
// InsertElement (which makes a goal put on top of the first column the top goal at once).
void PlaceOneByOne(shell::Program& program, model::AhpAlternative& element) {
    HierarchyLayout& layout = program.Hierarchy.Layout;
    int x = element.X;
    const int y = element.Y;
    if (!element.IsGoal() && layout.AltColumn) {
        shell::FindPosition(layout, layout.AltColumn, nullptr);
        layout.CurElement = layout.AltColumn->FirstElement;
        while (layout.CurElement && layout.CurElement->Y <= y) {
            layout.PrevElement = layout.CurElement;
            layout.CurElement = layout.NextInColumn(*layout.CurElement);
        }
        element.X = layout.AltColumn->X;
        shell::InsertElement(program.Hierarchy, element, shell::kInColumn, element.X);
        return;
    }
    int code = shell::Locate(layout, x, y);
    element.X = static_cast<std::int16_t>(x);
    const bool besideColumn = !layout.CurElement && !layout.PrevElement;
    if ((code == shell::kNearLeft || code == shell::kNearRight) && besideColumn) {
        code = layout.CurColumn ? shell::kFarLeft : shell::kFarRight;
    } else if (code == shell::kOnElement) {
        while (layout.CurElement && layout.CurElement->Y <= y) {
            layout.PrevElement = layout.CurElement;
            layout.CurElement = layout.NextInColumn(*layout.CurElement);
        }
    }
    shell::InsertElement(program.Hierarchy, element, code, x);
}

// The whole model so, then the flags, the weights and the drawing as BuildLayout has them.
void BuildOneByOne(shell::Program& program) {
    shell::ResetLayout(program.Hierarchy.Layout);
    model::AhpHierarchy& hierarchy = *program.Hierarchy.CurrentModel;
    const model::AhpGoal* loadedTop = hierarchy.TopGoal();
    for (model::AhpGoal* goal : hierarchy.Goals())
        PlaceOneByOne(program, *goal);
    for (model::AhpAlternative* alternative : hierarchy.Alternatives())
        PlaceOneByOne(program, *alternative);
    HierarchyLayout& layout = program.Hierarchy.Layout;
    for (LayoutColumn* column = layout.FirstColumn.get(); column; column = column->Next.get())
        shell::RecomputeGoalColumnFlag(layout, *column);
    if (hierarchy.Alternatives().Count() >= 2 && layout.AltColumn) {
        shell::FindPosition(layout, layout.AltColumn, nullptr);
        if (layout.PrevColumn) layout.PrevColumn->LinksToNext = true;
    }
    if (hierarchy.TopGoal() != loadedTop) shell::ModelChanged(program.Hierarchy);
    shell::DrawLayout(program.Hierarchy);
}

// A random model: elements near, on and between a few column positions, with ties and near
// ties in y, random links downwards, bounds, a top goal or none, sections in random order.
// Off the work area only when `offArea`.
std::string RandomModel(std::mt19937& rng, bool offArea) {
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rng); };
    static const int kColumnXs[] = {40, 100, 150, 151, 200, 210, 258, 330, 400, 451, 520, 600};
    const auto x = [&] {
        const int base = kColumnXs[pick(0, std::size(kColumnXs) - 1)];
        return pick(0, 2) == 0 ? base : base + pick(-115, 115);
    };
    const auto y = [&] {
        if (offArea && pick(0, 5) == 0) return pick(-40, 400);
        static const int kRows[] = {130, 150, 158, 159, 168, 176, 200, 217, 218, 240, 300, 330};
        const int row = kRows[pick(0, std::size(kRows) - 1)];
        return pick(0, 1) == 0 ? row : std::clamp(row + pick(-20, 20), 114, 345);
    };
    const int alternatives = pick(0, 3) == 0 ? pick(0, 13) : pick(2, 5);
    const int goals = pick(0, 30);
    std::string text = "HIERARCHY\r\nR\r\n";
    if (goals > 0 && pick(0, 2) != 0)
        text += "TOPGOAL\r\nG" + std::to_string(pick(0, goals - 1)) + "\r\n";
    std::vector<std::string> sections;
    std::string alternativesSection = "ALTERNATIVES\r\n";
    for (int a = 0; a < alternatives; ++a)
        alternativesSection += "A" + std::to_string(a) + "\r\n" + std::to_string(x()) + " " +
                               std::to_string(y()) + "\r\n";
    sections.push_back(alternativesSection + "END\r\n");
    std::vector<std::vector<int>> below(static_cast<std::size_t>(goals));
    std::vector<std::vector<int>> above(static_cast<std::size_t>(goals));
    for (int g = 0; g < goals; ++g)
        for (int k = pick(0, 3); k > 0; --k)
            if (const int child = pick(g, goals - 1); child > g) {
                below[g].push_back(child);
                above[child].push_back(g);
            }
    for (int g = 0; g < goals; ++g) {
        std::string s = "GOAL\r\nG" + std::to_string(g) + "\r\n" + std::to_string(x()) + " " +
                        std::to_string(y()) + "\r\n";
        for (const auto& [keyword, list] :
             {std::pair{"SUPERGOALS", above[g]}, {"SUBGOALS", below[g]}}) {
            if (list.empty()) continue;
            s += std::string(keyword) + "\r\n";
            for (int other : list)
                s += "G" + std::to_string(other) + "\r\n";
            s += "END\r\n";
        }
        s += "CONSTRAINTS\r\n";
        for (int k = pick(0, 4); k > 0; --k)
            s += std::to_string(pick(1, 4)) + " " + std::to_string(pick(1, 8)) + " " +
                 std::to_string(pick(1, 4)) + "\r\n";
        sections.push_back(s + "0 0 0\r\nEND\r\n");
    }
    std::shuffle(sections.begin(), sections.end(), rng);
    for (const std::string& s : sections)
        text += s;
    return text + "END\r\n";
}

// What a layout and its model came to: the columns, every element's place, the cursor by
// its names, the top goal with its intervals and every ambiguity text.
struct Outcome {
    std::vector<ColumnView> columns;
    std::vector<std::string> elements;
    std::string cursor;
    std::string top;
    std::vector<engine::WeightInterval> weights;
    std::vector<std::string> ambiguity;
    bool operator==(const Outcome&) const = default;
};

std::string NameOf(const model::AhpAlternative* e) {
    return e ? e->Name() : "-";
}

Outcome Capture(const shell::Program& program) {
    Outcome o;
    const HierarchyLayout& layout = program.Hierarchy.Layout;
    o.columns = Columns(layout);
    const model::AhpHierarchy& h = *program.Hierarchy.CurrentModel;
    for (const model::AhpGoal* g : h.Goals())
        o.elements.push_back(g->Name() + "@" + std::to_string(g->X) + "," + std::to_string(g->Y));
    for (const model::AhpAlternative* a : h.Alternatives())
        o.elements.push_back(a->Name() + "@" + std::to_string(a->X) + "," + std::to_string(a->Y));
    const auto columnX = [](const LayoutColumn* c) { return c ? std::to_string(c->X) : "-"; };
    o.cursor = columnX(layout.PrevColumn) + " " + columnX(layout.CurColumn) + " " +
               NameOf(layout.PrevElement) + " " + NameOf(layout.CurElement);
    o.top = NameOf(h.TopGoal());
    if (h.TopGoal()) {
        const model::Weights& w = h.TopGoal()->GetWeights();
        o.weights.assign(w.begin(), w.end());
    }
    for (const model::AhpGoal* g : h.Goals())
        o.ambiguity.emplace_back(layout.Elements.Of(*g).AmbiguityText());
    return o;
}

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "top " << o.top << ", cursor " << o.cursor << ", columns";
    for (const ColumnView& c : o.columns) {
        *os << " ";
        PrintTo(c, os);
    }
}

class PlanTest : public LayoutTest {
  protected:
    void Load(const std::string& text) {
        shell::ResetLayout(program.Hierarchy.Layout);
        program.Hierarchy.CurrentModel = model::ReadTav(text, "R.TAV");
        ASSERT_TRUE(program.Hierarchy.CurrentModel);
        screen.pages = blank_;
    }
    const std::array<gfx::Page, gfx::kPageCount> blank_ = screen.pages;
};

TEST_F(PlanTest, OnePassPlacesAsTheEditorPlacesOneByOne) {
    std::mt19937 rng(17);
    int compared = 0, pixelsCompared = 0;
    for (int n = 0; n < 400; ++n) {
        const bool offArea = n % 4 == 3;
        const std::string text = RandomModel(rng, offArea);
        SCOPED_TRACE(text);
        Load(text);
        BuildOneByOne(program);
        const Outcome oneByOne = Capture(program);
        const auto pages = screen.pages;

        Load(text);
        shell::BuildLayout(program.Hierarchy);
        EXPECT_EQ(Capture(program), oneByOne);
        ++compared;
        // Placing one by one drew every goal's ambiguity text wherever the goal then stood
        // each time it made a top goal; off the work area those traces stayed. In it they
        // are cleared before the layout is drawn, so the pages must agree.
        if (!offArea) {
            EXPECT_TRUE(screen.pages == pages) << "pages differ";
            ++pixelsCompared;
        }
        if (HasFailure()) break;
    }
    EXPECT_EQ(compared, 400);
    EXPECT_EQ(pixelsCompared, 300);
}

TEST_F(PlanTest, ATallColumnOfManyGoalsComesOutInYOrderWithItsTopGoal) {
    // 51 000 goals in one column, placed bottom first (each would go on top of the column:
    // the worst order for a walk down the column), with ties in y and two alternatives.
    constexpr int kGoals = 51000;
    std::string text =
        "HIERARCHY\r\nTALL\r\nALTERNATIVES\r\nA\r\n400 150\r\nB\r\n400 250\r\nEND\r\n";
    for (int g = 0; g < kGoals; ++g)
        text += "GOAL\r\nG" + std::to_string(g) + "\r\n" + std::to_string(100 + g % 7) + " " +
                std::to_string(g / 3) + "\r\nEND\r\n";
    text += "END\r\n";
    Load(text);
    shell::BuildLayout(program.Hierarchy);

    const HierarchyLayout& layout = program.Hierarchy.Layout;
    ASSERT_NE(layout.FirstColumn, nullptr);
    const LayoutColumn& column = *layout.FirstColumn;
    ASSERT_NE(column.Next, nullptr);
    EXPECT_EQ(column.Next.get(), layout.AltColumn);
    EXPECT_EQ(column.Next->Next, nullptr);
    // The goal list runs from G49999 to G0, so of three goals with the same y the one
    // placed first is the highest numbered.
    int k = 0;
    for (const model::AhpAlternative* e = column.FirstElement; e;
         e = layout.NextInColumn(*e), ++k) {
        const int y = k / 3;
        const int expected = 3 * y + 2 - k % 3;
        if (e->Name() != "G" + std::to_string(expected) || e->X != column.X) {
            ADD_FAILURE() << "place " << k << ": " << e->Name() << " at x " << e->X;
            break;
        }
    }
    EXPECT_EQ(k, kGoals);
    EXPECT_EQ(column.X, 100 + (kGoals - 1) % 7);  // the first goal placed made the column
    ASSERT_NE(program.Hierarchy.CurrentModel->TopGoal(), nullptr);
    EXPECT_EQ(program.Hierarchy.CurrentModel->TopGoal()->Name(), "G2");
    EXPECT_TRUE(column.LinksToNext);  // left of two alternatives
}

}  // namespace
}  // namespace layouttest
