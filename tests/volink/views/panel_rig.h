#pragma once
// The headless screen rig with both pages light blue, as the screen layout leaves them,
// and models to show.

#include <memory>
#include <string>
#include <string_view>

#include "support/screen_rig.h"
#include "volink/model/ahp_hierarchy.h"

namespace views::testing {

// Drive C (the current directory at its root) is the rig's temporary directory.
struct Rig : testsupport::ScreenRig {
    explicit Rig(const std::string& script = "") : ScreenRig(script) {
        gr.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
        for (int page = 0; page < 2; ++page) {
            gr.SetActivePage(page);
            gr.Bar(0, 0, 639, 349);
        }
        gr.SetActivePage(0);
        Watch(lastWaitPicture);
    }

    // True when the script was used up: asks once more, which applies a step still left.
    bool AllInputUsed() { return !host.KeyPressed() && host.ScriptDone(); }

    // Page 0 as it was at the latest input query: the picture of the last dialog that
    // waited, even after it put the screen back.
    gfx::Page lastWaitPicture{};
};

// Alternatives named stem1, stem2, ... under one top goal "Goal" (no bounds: every
// interval [0, 1]), weights computed.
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
