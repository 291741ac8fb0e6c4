// Test doubles, linked instead of the real weights panel and screen layout.

#include "test_doubles.h"

#include "volink/shell/hierarchy_page.h"
#include "volink/shell/screen_layout.h"
#include "volink/views/weight_panel.h"

namespace layouttest {

DoubleCalls& Calls() {
    static DoubleCalls calls;
    return calls;
}

void ResetCalls() {
    Calls() = DoubleCalls{};
}

}  // namespace layouttest

// Test double: draws nothing.
void views::RefreshWeightPanel(ui::Context&, WeightPanel&, const model::AhpHierarchy& model) {
    ++layouttest::Calls().panelRefreshes;
    layouttest::Calls().panelModel = &model;
}

// Test double: the work area of the active page filled light blue, pointer hidden.
void shell::ClearWorkArea(HierarchyPage& page) {
    ++layouttest::Calls().workAreaClears;
    ui::HiddenPointer hidden(page.ctx);
    page.ctx.gr.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
    page.ctx.gr.Bar(0, 110, 640, 350);
}
