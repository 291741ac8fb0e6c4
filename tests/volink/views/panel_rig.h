#pragma once
// A headless screen, host and mouse for the panel and the weights file, and models to show.

#include <memory>
#include <string>
#include <string_view>

#include "platform/backends/headless/headless_host.h"
#include "platform/dos/file_system.h"
#include "platform/graphics/graphics.h"
#include "platform/input/mouse.h"
#include "volink/model/ahp_hierarchy.h"
#include "volink/ui/context.h"

namespace views::testing {

// Keeps a copy of page 0 as it was at the last input query: the picture of the last
// dialog that waited for input, even after it put the screen back.
class CapturingHost : public backends::HeadlessHost {
  public:
    CapturingHost(const gfx::Screen& screen, std::string_view script)
        : HeadlessHost(screen, backends::ParseScript(script).commands), screen_(screen) {}
    const gfx::Page& LastWaitPicture() const { return picture_; }

  protected:
    void Pump(bool asks) override {
        if (asks) picture_ = screen_.pages[0];
        HeadlessHost::Pump(asks);
    }

  private:
    const gfx::Screen& screen_;
    gfx::Page picture_{};
};

// Graphics started, both pages light blue as the screen layout leaves them. The DOS current
// directory is the host's at construction.
struct Rig {
    explicit Rig(std::string_view script = "") : host(screen, script), mouse(host, files) {
        int driver = gfx::kVga, mode = gfx::kMode640x350;
        gr.InitGraph(driver, mode, "");
        gr.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
        for (int page = 0; page < 2; ++page) {
            gr.SetActivePage(page);
            gr.Bar(0, 0, 639, 349);
        }
        gr.SetActivePage(0);
        mouse.MouseInit();
    }

    // True when the script was used up: asks once more, which applies a step still left.
    bool AllInputUsed() { return !host.KeyPressed() && host.ScriptDone(); }

    int Pixel(int page, int x, int y) const {
        return screen.pages[page][static_cast<std::size_t>(y) * gfx::kScreenWidth + x];
    }

    gfx::Screen screen;
    gfx::Graphics gr{screen};
    CapturingHost host;
    dos::FileSystem files;
    input::Mouse mouse;
    ui::Context ctx{gr, mouse, host, files};
};

// Alternatives with these names under one top goal "Goal" (no bounds: every interval [0, 1]),
// weights computed.
inline std::unique_ptr<model::AhpHierarchy> FlatModel(int alternatives,
                                                      std::string_view stem = "Alternative") {
    auto h = model::AhpHierarchy::NewHierarchy("TEST");
    for (int i = 1; i <= alternatives; ++i)
        h->AddAlternative(std::string(stem) + std::to_string(i));
    h->AddGoal("Goal");
    h->SetTopGoal("Goal");
    h->Calculation();
    return h;
}

}  // namespace views::testing
