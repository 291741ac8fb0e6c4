// The drawing operations of the model's elements: what each asks of the painter, with the
// highlight and the ambiguity text the page keeps for each element; and the text of an
// ambiguity index.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/element_drawing.h"

namespace shell {
namespace {

using Strings = std::vector<std::string>;

// Records every drawing call as one text line.
class RecordingPainter : public ElementPainter {
  public:
    void DrawBox(const model::AhpAlternative& e, bool highlighted) override {
        // The position is part of the text, so a box drawn with the right name in the wrong place,
        // or with X and Y swapped, fails the comparison.
        calls.push_back("box " + e.Name() + (highlighted ? " lit" : "") + " @" +
                        std::to_string(e.X) + "," + std::to_string(e.Y));
    }
    void EraseBox(const model::AhpAlternative& e) override { calls.push_back("erase " + e.Name()); }
    void DrawAmbiguityText(const model::AhpGoal& g, std::string_view text,
                           bool highlighted) override {
        // The space before the text is written even when the text is empty: drawing no text for T
        // gives "ambiguity T ", which still differs from not calling at all.
        calls.push_back("ambiguity " + g.Name() + (highlighted ? " lit " : " ") +
                        std::string(text));
    }
    // A colour change gets its own entry, so the expected list also fixes which lines are drawn
    // after it.
    void SetLineColour(int colour) override { calls.push_back("colour " + std::to_string(colour)); }
    void DrawLinkLine(const model::AhpAlternative& upper,
                      const model::AhpAlternative& lower) override {
        calls.push_back("line " + upper.Name() + " -> " + lower.Name());
    }
    Strings calls;
};

TEST(ElementDrawing, EachOperationDrawsWhatItsElementHas) {
    auto h = model::AhpHierarchy::NewHierarchy("h");
    h->AddAlternative("x");
    model::AhpGoal& top = *h->AddGoal("T");
    h->AddGoal("A");
    // B is given no position, which is why its box is expected at 0,0.
    model::AhpGoal& b = *h->AddGoal("B");
    h->LinkGoals("T", "A");
    h->LinkGoals("T", "B");
    model::AhpAlternative& x = *h->FindAlternative("x");
    top.X = 90;
    top.Y = 200;
    x.X = 330;
    x.Y = 150;

    RecordingPainter painter;
    ElementStates states;
    // The drawing works on this same states object, so the test can read from it afterwards what
    // the operations stored.
    ElementDrawing drawing(painter, states);
    drawing.Draw(top);  // no ambiguity text before the first update
    // Both calls redraw the box, with and without "lit"; unhighlighting does not erase. For an
    // alternative no ambiguity text follows.
    drawing.Highlight(x);
    drawing.Unhighlight(x);
    drawing.EraseBox(x);
    // With both flags true on T, its two links down are drawn in colour 0, in the order they were
    // made. With both false on A, its link up to T is drawn in colour 9, still named from the
    // upper end.
    drawing.DrawLinks(top, true, true);
    drawing.DrawLinks(*h->FindGoal("A"), false, false);
    drawing.ShowLink(top, b);
    // Hiding draws the same line again in colour 9 where showing used colour 0.
    drawing.HideLink(top, b);
    // This draws the text without the box and stores it. It has to come before the highlight,
    // which repeats the stored text after the lit box.
    drawing.UpdateAmbiguity(b);
    drawing.Highlight(b);
    // An alternative has no links of its own and no ambiguity.
    drawing.DrawLinks(x, true, true);
    drawing.UpdateAmbiguity(x);
    // The whole list is compared in order. It ends with B's lit text, so the last two calls, on x,
    // must have recorded nothing.
    EXPECT_EQ(painter.calls, (Strings{
                                 "box T @90,200",
                                 "ambiguity T ",
                                 "box x lit @330,150",
                                 "box x @330,150",
                                 "erase x",
                                 "colour 0",
                                 "line T -> A",
                                 "line T -> B",
                                 "colour 9",
                                 "line T -> A",
                                 "colour 0",
                                 "line T -> B",
                                 "colour 9",
                                 "line T -> B",
                                 "ambiguity B 0.00",
                                 "box B lit @0,0",
                                 "ambiguity B lit 0.00",
                             }));
    EXPECT_EQ(states.Of(b).AmbiguityText(), "0.00");
    EXPECT_TRUE(states.Of(b).Highlighted);
    EXPECT_FALSE(states.Of(x).Highlighted);
    // Drawing T passed an empty text to the painter and stored none.
    EXPECT_EQ(states.Of(top).AmbiguityText(), "");
}

TEST(ElementDrawing, AnElementForgottenReadsAsANewOne) {
    auto h = model::AhpHierarchy::NewHierarchy("h");
    model::AhpGoal& g = *h->AddGoal("G");
    RecordingPainter painter;
    ElementStates states;
    ElementDrawing drawing(painter, states);
    drawing.UpdateAmbiguity(g);
    drawing.Highlight(g);
    // The text and the highlight of one goal share a single entry.
    ASSERT_EQ(states.Count(), 1);
    states.Forget(g);
    EXPECT_EQ(states.Count(), 0);
    EXPECT_FALSE(states.Of(g).Highlighted);
    EXPECT_EQ(states.Of(g).AmbiguityText(), "");
    // Counted again because the two reads above come after the entry was removed; they must return
    // defaults without adding it back.
    EXPECT_EQ(states.Count(), 0) << "reading made an entry";
}

TEST(AmbiguityText, FourCharactersOfTheIndex) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The text is the index rounded to two decimals and held within 0.00 and 9.99, so it stays
    // four characters wide: 1 / 1.0001 is about 0.9999 and gives "1.00", while 12.5 would need
    // five characters and gives "9.99". Not-a-number reads as zero.
    const struct {
        double index;
        const char* text;
    } cases[] = {
        {1 / 1.0001, "1.00"}, {0, "0.00"},
        {1.0 / 6, "0.17"},    {(4 - 1e-4) / (1.0001 * 5), "0.80"},
        {0.004999, "0.00"},   {-0.0, "0.00"},  // never "-0.00"
        {-1e-9, "0.00"},      {nan, "0.00"},
        {12.5, "9.99"},       {inf, "9.99"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmbiguityText(c.index), c.text) << c.index;
}

}  // namespace
}  // namespace shell
