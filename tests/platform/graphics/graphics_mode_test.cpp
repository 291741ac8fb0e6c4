// Driver, mode, pages, settings, results and the generation counter.
#include <set>
#include <string>

#include "graphics_fixture.h"

namespace gfx::testing {
namespace {

// Checks the state around drawing: starting and closing graphics mode, defaults, error results,
// page selection and the generation counter. The plain TEST cases build their own Screen and
// Graphics because they need to control what happens before InitGraph, while the TEST_F cases
// start with a fixture ready to draw. Reading GraphResult also resets it, so tests read it right
// after the call they judge. Pixels and counters are then read from the Screen itself.
TEST(GraphicsModeTest, InitGraphAcceptsTheLinkedDriverInMode1Only) {
    struct Case {
        int driver, mode, result;
    };
    const Case cases[] = {
        {kDetect, 0, kGrOk},       {kEga, kMode640x350, kGrOk}, {kVga, kMode640x350, kGrOk},
        {kEga, 0, kGrInvalidMode}, {kVga, 2, kGrInvalidMode},   {7, kMode640x350, kGrInvalidDriver},
    };
    for (const Case& c : cases) {
        auto screen = std::make_unique<Screen>();
        Graphics g(*screen);
        // InitGraph writes to both arguments, so it gets copies and the table keeps the requested
        // values.
        int driver = c.driver, mode = c.mode;
        g.InitGraph(driver, mode, "C:\\NOWHERE");
        SCOPED_TRACE(::testing::Message() << "driver " << c.driver << " mode " << c.mode);
        EXPECT_EQ(g.GraphResult(), c.result);
        EXPECT_EQ(g.GraphResult(), kGrOk) << "reading the result resets it";
        EXPECT_EQ(g.IsGraphicsMode(), c.result == kGrOk);
        if (c.result == kGrOk) {
            EXPECT_TRUE(driver == kEga || driver == kVga);
            EXPECT_EQ(mode, kMode640x350);
        } else {
            EXPECT_EQ(driver, c.result) << "a failed start reports the error in the driver";
        }
    }
}

TEST(GraphicsModeTest, DetectAndRegisterReportTheLinkedVga) {
    Screen screen;
    Graphics g(screen);
    // The -1 values show that DetectGraph really fills in both variables. Neither it nor GetMaxX
    // and GetMaxY need InitGraph first.
    int driver = -1, mode = -1;
    g.DetectGraph(driver, mode);
    EXPECT_EQ(driver, kVga);
    EXPECT_EQ(mode, kMode640x350);
    EXPECT_GE(g.RegisterBGIdriver(), 0);
    EXPECT_EQ(g.GetMaxX(), 639);
    EXPECT_EQ(g.GetMaxY(), 349);
}

TEST(GraphicsModeTest, DrawingOutsideGraphicsModeDoesNothing) {
    auto screen = std::make_unique<Screen>();
    Graphics g(*screen);
    g.SetFillStyle(kSolidFill, 4);
    g.Bar(0, 0, 10, 10);
    EXPECT_EQ(g.GraphResult(), kGrNoInitGraph);
    EXPECT_EQ(BoundsOf(*screen, 0, 4).count, 0);

    int driver = kDetect, mode = 0;
    g.InitGraph(driver, mode, "");
    g.CloseGraph();
    // Taken after CloseGraph, so that changes made while starting up do not count. The full block
    // and the line would both light pixels if drawing were still possible.
    const auto generation = screen->generation;
    g.OutTextXY(0, 0, "\xDB");
    g.Line(0, 0, 9, 9);
    EXPECT_EQ(g.GraphResult(), kGrNoInitGraph);
    EXPECT_EQ(screen->generation, generation);
}

TEST(GraphicsModeTest, InitGraphClearsBothPagesAndRestoresTheDefaults) {
    auto screen = std::make_unique<Screen>();
    screen->pages[0].fill(7);
    screen->pages[1].fill(7);
    // Pages, colour, justification and position are all moved away from their defaults before
    // InitGraph, so each check below fails if the start leaves an old value in place.
    screen->activePage = screen->visualPage = 1;
    Graphics g(*screen);
    g.SetColor(4);
    g.SetTextJustify(kCenterText, kCenterText);
    g.MoveTo(5, 5);
    int driver = kDetect, mode = 0;
    g.InitGraph(driver, mode, "");
    EXPECT_EQ(BoundsOf(*screen, 0, 0), Solid(0, 0, 639, 349));
    EXPECT_EQ(BoundsOf(*screen, 1, 0), Solid(0, 0, 639, 349));
    EXPECT_EQ(g.GetActivePage(), 0);
    EXPECT_EQ(g.GetVisualPage(), 0);
    EXPECT_EQ(g.GetColor(), 15);
    EXPECT_EQ(g.GetX(), 0);
    // Default fill is solid 15, text left/top in the 8 x 8 font.
    g.Bar(0, 0, 0, 0);
    EXPECT_EQ(screen->Pixels(0)[0], 15);
    g.OutTextXY(10, 10, "\xDB");
    // One pixel from the bar at (0, 0) plus the 64 of the block at 10..17. Had centred
    // justification survived, the block would start further up and left.
    EXPECT_EQ(BoundsOf(*screen, 0, 15), (Bounds{0, 0, 17, 17, 1 + 64}));
}

TEST(GraphicsModeTest, ErrorMessagesAreDistinct) {
    // A set drops duplicates, so its size reaches eight only if no two codes share a message.
    std::set<std::string> texts;
    for (int code : {kGrOk, kGrNoInitGraph, kGrNotDetected, kGrFileNotFound, kGrInvalidDriver,
                     kGrInvalidMode, kGrError, kGrInvalidFont})
        texts.insert(std::string(Graphics::GraphErrorMsg(code)));
    EXPECT_EQ(texts.size(), 8u);
    EXPECT_FALSE(Graphics::GraphErrorMsg(-99).empty());
    EXPECT_EQ(texts.count(std::string(Graphics::GraphErrorMsg(-99))), 0u);
}

TEST_F(GraphicsTest, RefusedSettingsKeepTheirValueAndReportAnError) {
    // This accepted call sets the value that must survive. GraphResult is read after each refusal
    // below, so an error left by one call cannot stand in for the next.
    g.SetFillStyle(kSolidFill, 2);
    g.SetFillStyle(5, 4);  // a hatch style this layer does not draw
    EXPECT_EQ(g.GraphResult(), kGrError);
    g.SetLineStyle(kSolidLine, 0, 2);
    EXPECT_EQ(g.GraphResult(), kGrError);
    g.SetLineStyle(1, 0, kThickWidth);  // dotted
    EXPECT_EQ(g.GraphResult(), kGrError);
    g.SetTextJustify(3, kTopText);
    EXPECT_EQ(g.GraphResult(), kGrError);
    g.SetTextJustify(kLeftText, 3);
    EXPECT_EQ(g.GraphResult(), kGrError);
    g.SetTextStyle(4, kHorizDir, 1);
    EXPECT_EQ(g.GraphResult(), kGrInvalidFont);
    g.SetTextStyle(kDefaultFont, 1, 1);  // vertical text
    EXPECT_EQ(g.GraphResult(), kGrError);
    g.SetTextStyle(kDefaultFont, kHorizDir, 0);
    EXPECT_EQ(g.GraphResult(), kGrError);
    g.SetActivePage(2);
    EXPECT_EQ(g.GraphResult(), kGrError);
    g.SetVisualPage(-1);
    EXPECT_EQ(g.GraphResult(), kGrError);
    g.Bar3D(0, 0, 10, 10, 5, true);
    EXPECT_EQ(g.GraphResult(), kGrError);

    // Still solid colour 2, thin lines, left/top, size 1, page 0.
    g.SetColor(4);
    g.Bar3D(10, 10, 20, 20, 0, false);
    EXPECT_EQ(Of(2), Solid(11, 11, 19, 19));
    // The outline of a square with 11 pixels a side has 4 * 11 - 4 = 40 pixels. A thick line
    // style, had it been accepted, would give more.
    EXPECT_EQ(Of(4).count, 40);
    g.OutTextXY(100, 100, "\xDB");
    EXPECT_EQ(At(100, 100), 4);
    EXPECT_EQ(At(107, 107), 4);
    EXPECT_EQ(At(108, 108), 0);
}

TEST_F(GraphicsTest, ColoursAreTakenModulo16) {
    g.SetColor(16 + 3);
    EXPECT_EQ(g.GetColor(), 3);
    // -1 must become 15, its low four bits; the % operator would leave it at -1.
    g.SetFillStyle(kSolidFill, -1);
    g.Bar(0, 0, 0, 0);
    g.PutPixel(1, 0, 255);
    EXPECT_EQ(At(0, 0), 15);
    EXPECT_EQ(At(1, 0), 15);
}

TEST_F(GraphicsTest, DrawingOnTheHiddenPageLeavesTheVisualOne) {
    g.SetActivePage(1);
    EXPECT_EQ(g.GetVisualPage(), 0);
    Paint(12);
    g.SetColor(14);
    g.Line(0, 0, 639, 349);
    g.OutTextXY(10, 10, "Hidden");
    EXPECT_EQ(Of(0, 0), Solid(0, 0, 639, 349));
    // Line and text only replace pixels of colour 12 by 14, so the two counts together still cover
    // the whole page.
    EXPECT_EQ(Of(12, 1).count + Of(14, 1).count, 640L * 350);

    g.SetActivePage(0);
    g.SetFillStyle(kSolidFill, 9);
    g.Bar(0, 0, 9, 9);
    EXPECT_EQ(Of(9, 0), Solid(0, 0, 9, 9));
    // Pixel (0, 0) is the start of the line drawn on page 1 and also lies under the bar just drawn
    // on page 0.
    EXPECT_EQ(At(0, 0, 1), 14) << "page 1 keeps its own pixels";
}

TEST_F(GraphicsTest, GenerationCountsChangesOnly) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; they receive the
        // Graphics object as their argument.
        void (*op)(Graphics&);
        bool changes;
    };
    // The cases share one screen and run in order. Selecting visual page 1 the second time changes
    // nothing only because the case before it selected that page, so the two must stay together.
    const Case cases[] = {
        {"bar", [](Graphics& g) { g.Bar(1, 1, 2, 2); }, true},
        {"bar off screen", [](Graphics& g) { g.Bar(-10, -10, -1, -1); }, false},
        {"bar3d", [](Graphics& g) { g.Bar3D(1, 1, 5, 5, 0, false); }, true},
        {"line", [](Graphics& g) { g.Line(0, 0, 5, 0); }, true},
        {"line off screen", [](Graphics& g) { g.Line(700, 0, 800, 349); }, false},
        {"line to", [](Graphics& g) { g.LineTo(5, 5); }, true},
        {"text", [](Graphics& g) { g.OutTextXY(0, 0, "A"); }, true},
        {"blank text", [](Graphics& g) { g.OutTextXY(0, 0, "  "); }, false},
        {"text off screen", [](Graphics& g) { g.OutTextXY(0, 350, "A"); }, false},
        {"pixel", [](Graphics& g) { g.PutPixel(3, 3, 1); }, true},
        {"clear", [](Graphics& g) { g.ClearDevice(); }, true},
        {"visual page 1", [](Graphics& g) { g.SetVisualPage(1); }, true},
        {"visual page 1 again", [](Graphics& g) { g.SetVisualPage(1); }, false},
        {"active page", [](Graphics& g) { g.SetActivePage(1); }, false},
        {"settings",
         [](Graphics& g) {
             g.SetColor(3);
             g.SetFillStyle(kCloseDotFill, 4);
             g.SetLineStyle(kSolidLine, 0, kThickWidth);
             g.SetTextJustify(kCenterText, kCenterText);
             g.MoveTo(9, 9);
         },
         false},
        {"get image",
         [](Graphics& g) {
             std::vector<std::uint8_t> buffer(g.ImageSize(0, 0, 3, 3));
             g.GetImage(0, 0, 3, 3, buffer);
         },
         false},
    };
    for (const Case& c : cases) {
        // Read anew for each case, so a change made by one operation is not charged to the next.
        const auto before = screen->generation;
        c.op(g);
        EXPECT_EQ(screen->generation != before, c.changes) << c.what;
    }
}

}  // namespace
}  // namespace gfx::testing
