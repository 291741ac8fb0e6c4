// Graphics start-up, the panels of the top strip and the work area.

#include "volink/shell/screen_layout.h"

#include <iostream>
#include <ostream>

#include "volink/shell/hierarchy_editor.h"
#include "volink/shell/hierarchy_page.h"
#include "volink/views/comparison_view.h"

namespace shell {
namespace {

// With the outline three pixels thick, this edge paints rows 107 to 109, just short of the work
// area, which starts at 110.
constexpr int kStripBottom = 108;
constexpr int kCommandPanelRight = 222;
constexpr int kWeightsPanelLeft = 223;
constexpr int kWeightsPanelRight = 639;

}  // namespace

bool RegisterDriver(ui::Context& ctx, std::ostream& out) {
    if (ctx.gr.RegisterBGIdriver() >= 0) return true;
    out << "EGA/VGA"
        << ": " << gfx::Graphics::GraphErrorMsg(ctx.gr.GraphResult()) << '\n';
    return false;
}

bool RegisterDriver(ui::Context& ctx) {
    return RegisterDriver(ctx, std::cout);
}

bool InitGraphics(ui::Context& ctx, std::ostream& out) {
    int driver = gfx::kDetect;
    int mode = 0;
    ctx.gr.DetectGraph(driver, mode);
    // Another adapter is turned away here, before graphics mode starts.
    if (driver != gfx::kEga && driver != gfx::kVga) {
        out << "EGA or VGA expected" << '\n';
        return false;
    }
    // The detected mode is replaced because 640 x 350 has two pages on both EGA and VGA, while
    // VGA's 640 x 480 has one.
    mode = gfx::kMode640x350;
    ctx.gr.InitGraph(driver, mode, "");
    // Reading GraphResult resets it, so the code is kept for both the test and the message.
    const int result = ctx.gr.GraphResult();
    if (result != gfx::kGrOk) {
        out << "Graphics error: " << gfx::Graphics::GraphErrorMsg(result) << '\n';
        return false;
    }
    for (int page : {0, 1}) {
        ctx.gr.SetActivePage(page);
        FillWorkArea(ctx);
    }
    // The loop leaves page 1 active, so page 0 is chosen before anything more is drawn.
    ctx.SetScreenPage(0);
    views::DrawComparisonScale(ctx);
    return true;
}

bool InitGraphics(ui::Context& ctx) {
    return InitGraphics(ctx, std::cout);
}

void DrawPanels(ui::Context& ctx) {
    for (int page : {1, 0}) {
        ctx.SetScreenPage(page);
        ctx.gr.SetLineStyle(gfx::kSolidLine, 0, gfx::kThickWidth);
        // DrawButtons fills in black, so the second pass needs light blue set again.
        ctx.gr.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
        ctx.gr.SetColor(ui::kWhite);
        // Depth 0 gives a flat filled panel with an outline in the current colour, which Bar would
        // not draw.
        ctx.gr.Bar3D(0, 0, kCommandPanelRight, kStripBottom, 0, false);
        ctx.gr.Bar3D(kWeightsPanelLeft, 0, kWeightsPanelRight, kStripBottom, 0, false);
        DrawButtons(ctx);
    }
}

void FillWorkArea(ui::Context& ctx) {
    ctx.gr.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
    ctx.gr.Bar(kWorkAreaLeft, kWorkAreaTop, kWorkAreaRight, kWorkAreaBottom);
}

// Fills the page that is active at the call; a redraw through here, such as DrawLayout, therefore
// also ends ADD ALT mode.
void ClearWorkArea(HierarchyPage& page) {
    ui::HiddenPointer hidden(page.ctx);
    FillWorkArea(page.ctx);
    LeaveAddAltMode(page);
}

}  // namespace shell
