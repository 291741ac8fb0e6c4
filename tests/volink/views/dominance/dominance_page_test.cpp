// The dominance page: drawn for a known model (cells and rule lines in their places), opened
// with D from the hierarchy page of a whole headless run, and closed again leaving both
// pages as they were.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "volink/model/tav_writer.h"
#include "volink/program/program_rig.h"
#include "volink/views/dominance_page.h"

namespace views {
namespace {

// Two criteria, weighed freely: under the first A, B, C weigh 0.5, 0.3, 0.2, under the
// second 0.2, 0.1, 0.7. A's interval [0.2, 0.5] overlaps B's [0.1, 0.3], yet A beats B at
// every weighting; the rules pick A and C (non-dominated), C, A and C (a tie), C, C.
std::unique_ptr<model::AhpHierarchy> WorkedExample() {
    auto h = model::AhpHierarchy::NewHierarchy("WORKED.TAV");
    const char* names[] = {"A", "B", "C"};
    for (int k = 0; k < 3; ++k) {
        model::AhpAlternative* a = h->AddAlternative(names[k]);
        a->X = 330;
        a->Y = static_cast<std::int16_t>(170 + 40 * k);
    }
    model::AhpGoal* choice = h->AddGoal("Choice");
    model::AhpGoal* first = h->AddGoal("First");
    model::AhpGoal* second = h->AddGoal("Second");
    choice->X = 90, choice->Y = 210;
    first->X = 210, first->Y = 190;
    second->X = 210, second->Y = 230;
    h->LinkGoals("Choice", "First");
    h->LinkGoals("Choice", "Second");
    h->SetTopGoal("Choice");
    auto pin = [](model::AhpGoal& g, std::array<double, 3> w) {
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                if (i != j) g.SetBound(i, j, w[i - 1] / w[j - 1]);
    };
    pin(*first, {0.5, 0.3, 0.2});
    pin(*second, {0.2, 0.1, 0.7});
    h->Calculation();
    return h;
}

struct Screen : testsupport::ScreenRig {
    Screen() {
        gr.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
        gr.Bar(0, 0, 639, 349);
    }
};

// The text as the 8 x 8 font draws it there, on the light blue of the page: the rows of its
// cells must be the same on the page, from x = 0 to the right edge.
void ExpectTextRow(const Screen& page, int y, const std::vector<std::pair<int, std::string>>& texts,
                   const std::vector<int>& colours, const std::string& what) {
    Screen reference;
    reference.gr.SetTextJustify(gfx::kLeftText, gfx::kTopText);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        reference.gr.SetColor(colours[k]);
        reference.gr.OutTextXY(texts[k].first, y, texts[k].second);
    }
    int differing = 0;
    for (int row = y; row < y + 8; ++row)
        for (int x = 0; x < 640; ++x)
            differing += page.Pixel(0, x, row) != reference.Pixel(0, x, row);
    EXPECT_EQ(differing, 0) << what;
}

TEST(DominancePage, ShowsTheCellsAndRuleLinesOfAKnownModel) {
    auto h = WorkedExample();
    Screen s;
    DrawDominancePage(s.ctx, *h);
    const DominanceLayout layout = LayoutDominance(3, 1);
    // Fill colour at a corner of each cell (the glyph sits in the middle), and the glyph's
    // colour somewhere inside.
    const struct {
        int i, j, fill, glyph;
    } cells[] = {{0, 1, ui::kGreen, ui::kWhite}, {1, 0, ui::kRed, ui::kWhite},
                 {0, 2, ui::kWhite, ui::kBlue},  {2, 0, ui::kWhite, ui::kBlue},
                 {1, 2, ui::kWhite, ui::kBlue},  {2, 1, ui::kWhite, ui::kBlue}};
    for (const auto& c : cells) {
        const CellBox box = CellAt(layout, c.i, c.j);
        EXPECT_EQ(s.Pixel(0, box.x1, box.y1), c.fill) << c.i << "," << c.j;
        EXPECT_EQ(s.Pixel(0, box.x2, box.y2), c.fill) << c.i << "," << c.j;
        int glyph = 0;
        for (int y = box.y1; y <= box.y2; ++y)
            for (int x = box.x1; x <= box.x2; ++x)
                glyph += s.Pixel(0, x, y) == c.glyph;
        EXPECT_GT(glyph, 0) << c.i << "," << c.j;
    }
    for (int k = 0; k < 3; ++k) {
        const CellBox box = CellAt(layout, k, k);
        EXPECT_EQ(s.Pixel(0, (box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2), ui::kDarkGrey) << k;
    }
    const std::string lines[][2] = {{"non-dominated", "A  C"},
                                    {"maximax", "C"},
                                    {"maximin", "A  C"},
                                    {"central values", "C"},
                                    {"minimax regret", "C"}};
    for (int rule = 0; rule < 5; ++rule) {
        ExpectTextRow(s, RuleLineTop(layout, rule),
                      {{8, lines[rule][0]}, {kRuleNamesX, lines[rule][1]}},
                      {ui::kWhite, ui::kBlack}, lines[rule][0]);
    }
    ExpectTextRow(s, 116,
                  {{8, "Dominance under Choice"}, {632 - 28 * 8, std::string(ui::kPressAnyKey)}},
                  {ui::kWhite, ui::kWhite}, "title");
}

TEST(DominancePage, SaysWhenThereIsNothingToCompare) {
    auto h = WorkedExample();
    h->SetTopGoal("");
    Screen s;
    DrawDominancePage(s.ctx, *h);
    ExpectTextRow(s, 141, {{8, "No top goal: nothing to compare."}}, {ui::kBlack}, "no top goal");
    auto one = model::AhpHierarchy::NewHierarchy("ONE");
    one->AddAlternative("A");
    one->AddGoal("G");
    one->SetTopGoal("G");
    one->Calculation();
    Screen t;
    DrawDominancePage(t.ctx, *one);
    ExpectTextRow(t, 141, {{8, "Fewer than two alternatives: nothing to compare."}}, {ui::kBlack},
                  "one alternative");
}

// Thirteen alternatives with names of 30 characters still fit: columns within the page,
// names cut, and a rule line of all thirteen within its line.
TEST(DominancePage, FitsThirteenLongNames) {
    const DominanceLayout wide = LayoutDominance(13, 30);
    EXPECT_LE(CellAt(wide, 12, 12).x2, 632);
    EXPECT_GE(wide.columnChars, 3);
    EXPECT_EQ(wide.nameChars, 12);
    const DominanceLayout two = LayoutDominance(2, 5);
    EXPECT_EQ(two.columnChars, 9);
    EXPECT_EQ(RuleNames({"Car A", "Car B"}), "Car A  Car B");
    const std::vector<std::string> long13(13, std::string(30, 'x'));
    const std::string cut = RuleNames(long13);
    EXPECT_LE(kRuleNamesX + 8 * static_cast<int>(cut.size()), 632);
    EXPECT_EQ(cut.substr(0, 4), "xxx ");  // every name cut alike, one blank between
}

// --- The page in a whole run -------------------------------------------------------------

using testsupport::ProgramRig;

// Runs volink on the model with the script and no end: when the script is used up the run
// stops where it is, both pages as the last step left them.
struct VolinkRun {
    explicit VolinkRun(const std::string& script,
                       const std::vector<std::string>& args = {"CAR.TAV"})
        : rig(script) {
        rig.AddExample("CAR.TAV");
        testsupport::WriteText(rig.tree.Root() / "WORKED.TAV",
                               model::FormatTav(*WorkedExample(), "WORKED.TAV"));
        try {
            status = rig.Run(args);
        } catch (const input::EndOfInput&) {
            status = -1;
        }
    }
    ProgramRig rig;
    int status = 0;
};

void ExpectSamePages(const VolinkRun& a, const VolinkRun& b, const std::string& what) {
    for (int page = 0; page < 2; ++page) {
        int differing = 0;
        for (std::size_t k = 0; k < a.rig.screen.pages[page].size(); ++k)
            differing += a.rig.screen.pages[page][k] != b.rig.screen.pages[page][k];
        EXPECT_EQ(differing, 0) << what << ", page " << page;
    }
    EXPECT_EQ(a.rig.screen.visualPage, b.rig.screen.visualPage) << what;
}

TEST(DominancePage, OpensWithDAndLeavesTheHierarchyPageAsItWas) {
    // Afterwards the run goes on to a comparison page and back, which would show any drawing
    // state the page left behind.
    const std::string after = "click left 210 230\nwait 100\nclick left 183 75\nwait 100\n";
    const VolinkRun plain("wait 100\n" + after);
    for (const std::string open : {"key D\n", "key d\n"}) {
        const VolinkRun shown("wait 100\n" + open + "wait 100\nkey x\n" + after);
        EXPECT_EQ(shown.status, plain.status);
        ExpectSamePages(shown, plain, open);
    }
    // While it is open the work area shows it.
    VolinkRun open("wait 100\nkey D\nwait 100\n");
    EXPECT_EQ(open.rig.Pixel(0, CellAt(LayoutDominance(4, 5), 0, 0).x1 + 1, 142), ui::kDarkGrey);
}

TEST(DominancePage, AClickClosesItAndDoesNothingElse) {
    // The click lands on the Safety box: without the page it would open Safety's page.
    const VolinkRun plain("wait 100\n");
    const VolinkRun shown("wait 100\nkey D\nclick left 210 230\nwait 100\n");
    EXPECT_EQ(shown.rig.program.ctx.ScreenPage, 0);
    ExpectSamePages(shown, plain, "closed by a click");
}

TEST(DominancePage, DOnTheComparisonPageIsAKeyLikeAnyOther) {
    const std::string safety = "wait 100\nclick left 210 230\nwait 100\n";
    const VolinkRun plain(safety);
    const VolinkRun typed(safety + "key D\nwait 100\n");
    ExpectSamePages(typed, plain, "D on the comparison page");
}

// The page reflects the model as it is when opened. In the worked example only A is over B;
// a drag on Choice's page then lets Second weigh at most a ninth of First, and A and B are
// both over C as well.
TEST(DominancePage, ShowsTheModelAsItIsWhenOpened) {
    const DominanceLayout layout = LayoutDominance(3, 1);
    auto fill = [&](const VolinkRun& run, int i, int j) {
        const CellBox box = CellAt(layout, i, j);
        return run.rig.Pixel(0, box.x1, box.y1);
    };
    const VolinkRun loaded("wait 100\nkey D\nwait 100\n", {"WORKED.TAV"});
    EXPECT_EQ(fill(loaded, 0, 1), ui::kGreen);
    EXPECT_EQ(fill(loaded, 0, 2), ui::kWhite);
    EXPECT_EQ(fill(loaded, 1, 2), ui::kWhite);
    const VolinkRun dragged(
        "wait 100\nclick left 90 210\nwait 100\n"
        "move 525 153\ndown left\nmove 400 153\nmove 250 153\nmove 134 153\nup left\n"
        "click left 183 75\nwait 100\nkey D\nwait 100\n",
        {"WORKED.TAV"});
    EXPECT_EQ(fill(dragged, 0, 1), ui::kGreen);
    EXPECT_EQ(fill(dragged, 0, 2), ui::kGreen);
    EXPECT_EQ(fill(dragged, 1, 2), ui::kGreen);
    EXPECT_EQ(fill(dragged, 2, 0), ui::kRed);
}

// In group-link mode the page keeps the cycle going: the update interval closes it and ends
// the run, and the ESC that closes it is the key that ends the run, as ESC always does.
TEST(DominancePage, InGroupLinkModeLetsTheRunEnd) {
    const std::vector<std::string> group = {"CAR.TAV", "30", "0", "G.GRP"};
    const VolinkRun timer("key D\nwait 31000\n", group);
    EXPECT_EQ(timer.status, 0);
    const VolinkRun esc("key D\nkey ESC\n", group);
    EXPECT_EQ(esc.status, 0);
    const VolinkRun other("key D\nkey x\n", group);
    EXPECT_EQ(other.status, -1);  // nothing ends it: the script runs out
}

}  // namespace
}  // namespace views
