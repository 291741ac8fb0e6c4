// The element drawing of the hierarchy page, pixel by pixel against pages drawn by other
// means (texts placed by their top-left corners instead of centred).

#include <string>
#include <vector>

#include "layout_fixture.h"
#include "volink/shell/screen_painter.h"

namespace layouttest {
namespace {

// Checks the drawing of element boxes, their ambiguity texts and the links between them, pixel by
// pixel. The box tests call the program's drawing object, then let Differences count the pixels of
// page 0 that disagree with the page Expected paints from Box records on a screen of its own. The
// link tests compare with a snapshot or look at chosen pixels instead. PainterTest supplies a
// calculated hierarchy with an alternative and a goal at known places on a cleared work area.
// Cases in one loop share page 0, so ClearWork has to run before each of them.
struct Box {
    int x;
    int y;
    std::string name;
    int colour;
    std::string index;  // a goal's ambiguity text; empty for an alternative
};

// Page 0 with a light blue work area and the boxes on it.
gfx::Page Expected(const std::vector<Box>& boxes) {
    gfx::Screen s;
    gfx::Graphics g(s);
    int driver = gfx::kDetect, mode = 0;
    g.InitGraph(driver, mode, "");
    g.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
    g.Bar(0, kWorkTop, 639, 349);
    g.SetTextJustify(gfx::kLeftText, gfx::kTopText);
    for (const Box& b : boxes) {
        g.SetFillStyle(gfx::kSolidFill, b.colour);
        g.Bar(b.x - 50, b.y - 8, b.x + 50, b.y + 8);
        g.SetColor(ui::kBlue);
        // The name is centred 18 pixels left of the box centre. A character is 8 pixels wide, so
        // half the text is 4 per character: "Price" at x = 420 starts at 420 - 18 - 20 = 382.
        g.OutTextXY(b.x - 18 - 4 * static_cast<int>(b.name.size()), b.y - 4, b.name);
        if (b.index.empty()) continue;
        g.SetColor(b.colour);
        g.OutTextXY(b.x + 18, b.y - 4, "\xDB\xDB\xDB\xDB");
        g.SetColor(ui::kDarkGrey);
        g.OutTextXY(b.x + 18, b.y - 4, b.index);
    }
    return s.pages[0];
}

class PainterTest : public LayoutTest {
  protected:
    PainterTest() {
        model::AhpHierarchy& h = *program.Hierarchy.CurrentModel;
        car = h.AddAlternative("Car A");
        h.AddAlternative("Car B");
        goal = h.AddGoal("Price");
        h.SetTopGoal("Price");
        h.Calculation();
        drawing.UpdateAmbiguity(*goal);  // "1.00": nothing is bounded yet
        // Comes after UpdateAmbiguity so that anything it drew is wiped. The positions below are
        // set without drawing, so each test starts with an empty work area.
        ClearWork(0);
        car->X = 200;
        car->Y = 200;
        goal->X = 420;
        goal->Y = 260;
    }

    void ClearWork(int page) {
        ui::HiddenPointer hidden(program.ctx);
        gr.SetActivePage(page);
        gr.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
        gr.Bar(0, kWorkTop, 639, 349);
        // The program's current page need not be the one just cleared, so drawing is pointed back
        // at it.
        gr.SetActivePage(program.ctx.ScreenPage);
    }

    // Work-area pixels of page 0 that differ from the expected page.
    int Differences(const gfx::Page& expected) const {
        // Rows above kWorkTop are left out because Expected paints nothing there.
        int n = 0;
        for (int y = kWorkTop; y < gfx::kScreenHeight; ++y)
            for (int x = 0; x < gfx::kScreenWidth; ++x)
                n += Pixel(0, x, y) != expected[y * gfx::kScreenWidth + x];
        return n;
    }

    std::string Ambiguity() const {
        return std::string(program.Hierarchy.Layout.Elements.Of(*goal).AmbiguityText());
    }

    // Bound before the constructor body runs, which already draws through it.
    shell::ElementDrawing& drawing = program.Hierarchy.drawing;
    model::AhpAlternative* car = nullptr;
    model::AhpGoal* goal = nullptr;
};

TEST_F(PainterTest, BoxesInTheirColoursWithNameAndIndex) {
    // The goal cases below take their expected index from Ambiguity() itself, so its value is
    // pinned first.
    ASSERT_EQ(Ambiguity(), "1.00");
    struct Case {
        bool isGoal;
        bool highlighted;
        int colour;
    };
    for (const Case& c : {Case{false, false, ui::kWhite}, Case{false, true, ui::kLightRed},
                          Case{true, false, ui::kWhite}, Case{true, true, ui::kLightRed}}) {
        SCOPED_TRACE(std::string(c.isGoal ? "goal" : "alternative") +
                     (c.highlighted ? " highlighted" : ""));
        // On a cleared page Highlight and Unhighlight must paint the whole box, not just recolour
        // one that is already there.
        ClearWork(0);
        model::AhpAlternative& e = c.isGoal ? *goal : *car;
        if (c.highlighted)
            drawing.Highlight(e);
        else
            drawing.Unhighlight(e);
        EXPECT_EQ(
            Differences(Expected({{e.X, e.Y, e.Name(), c.colour, c.isGoal ? Ambiguity() : ""}})),
            0);
    }
}

TEST_F(PainterTest, EraseThenDrawAtNewYLeavesNoTrace) {
    // A box covers 17 rows, 242 to 258 at y = 250. Moving by 10 or -12 gives 252 to 268 or 230 to
    // 246, overlapping the old box; 40 gives 282 to 298, clear of it, so an incomplete erase would
    // show.
    for (int dy : {10, 40, -12}) {
        SCOPED_TRACE(dy);
        for (model::AhpAlternative* e : {car, static_cast<model::AhpAlternative*>(goal)}) {
            ClearWork(0);
            e->Y = 250;
            drawing.Draw(*e);
            drawing.EraseBox(*e);
            e->Y = static_cast<std::int16_t>(250 + dy);
            drawing.Draw(*e);
            EXPECT_EQ(Differences(Expected(
                          {{e->X, e->Y, e->Name(), ui::kWhite, e->IsGoal() ? Ambiguity() : ""}})),
                      0);
        }
    }
}

TEST_F(PainterTest, ShownThenHiddenLinkLeavesOnlyTheBoxes) {
    model::AhpGoal* child = program.Hierarchy.CurrentModel->AddGoal("Safety");
    child->X = 300;
    child->Y = 150;
    goal->X = 100;
    goal->Y = 290;
    drawing.Draw(*goal);
    drawing.Draw(*child);
    const gfx::Page boxes = screen.pages[0];

    drawing.ShowLink(*goal, *child);
    // Boxes reach 50 pixels to each side of their centre, so the link runs from 100 + 51 = 151 to
    // 300 - 51 = 249, just outside both.
    EXPECT_EQ(Pixel(0, 151, 290), ui::kBlack);
    EXPECT_EQ(Pixel(0, 249, 150), ui::kBlack);
    EXPECT_EQ(Differences(boxes), 141);  // one pixel per row of the steep line, 290 - 150 + 1

    drawing.HideLink(*goal, *child);
    EXPECT_EQ(Differences(boxes), 0);
}

TEST_F(PainterTest, LineColourSurvivesBoxDrawnBetween) {
    model::AhpGoal* child = program.Hierarchy.CurrentModel->AddGoal("Safety");
    child->X = 300;
    child->Y = 200;
    goal->X = 100;
    goal->Y = 200;
    // Set before the box is drawn on purpose: a line that took its colour from the last SetColor
    // would come out in the blue of the name.
    program.Hierarchy.painter.SetLineColour(shell::kLinkShownColour);
    drawing.Draw(*child);  // writes its name in blue
    drawing.DrawLink(*goal, *child);
    EXPECT_EQ(CountOther(0, 151, 200, 249, 200, ui::kBlack), 0);
    // The second line goes over the black one, so finding only light blue shows that it was
    // painted out.
    program.Hierarchy.painter.SetLineColour(shell::kLinkHiddenColour);
    drawing.Draw(*child);
    drawing.DrawLink(*goal, *child);
    EXPECT_EQ(CountOther(0, 151, 200, 249, 200, ui::kLightBlue), 0);
}

TEST_F(PainterTest, AmbiguityGoesToPageZeroWhileTheComparisonPageIsActive) {
    drawing.Draw(*goal);  // "1.00" on page 0
    program.ctx.SetScreenPage(1);
    // Fixed ratios: no ambiguity left; the new text must cover the old one.
    goal->SetBound(1, 2, 1);
    goal->SetBound(2, 1, 1);
    drawing.UpdateAmbiguity(*goal);
    EXPECT_EQ(Ambiguity(), "0.00");
    EXPECT_EQ(gr.GetActivePage(), 1);
    EXPECT_EQ(program.ctx.ScreenPage, 1);
    // The text must not land on the active page 1; on page 0, leftover strokes of "1.00" would
    // count as differences.
    EXPECT_EQ(CountOther(1, 0, kWorkTop, 639, 349, ui::kLightBlue), 0);
    EXPECT_EQ(Differences(Expected({{goal->X, goal->Y, "Price", ui::kWhite, "0.00"}})), 0);
}

TEST_F(LayoutTest, WatcherCountsDrawingWithThePointerShown) {
    gr.Bar(10, 200, 20, 210);
    mouse.MouseHide();
    mouse.MouseShow();
    EXPECT_EQ(host.drawsWithPointerShown, 1);
    // That draw was deliberate, so it is taken out of the count again.
    host.drawsWithPointerShown = 0;
}

}  // namespace
}  // namespace layouttest
