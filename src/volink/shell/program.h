#pragma once
// The state of one volink run: what the original kept in globals, in one object owned by
// main and passed by reference.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "volink/group/directories.h"
#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/hierarchy_page.h"
#include "volink/ui/context.h"
#include "volink/ui/dialogs.h"
#include "volink/views/comparison_view.h"
#include "volink/views/weight_panel.h"

namespace shell {

inline constexpr std::size_t kMaxFileNameLength = 20;  // CurrentFileName
inline constexpr std::size_t kMaxGroupParamsLength = 80;

struct Program {
    Program(gfx::Graphics& gr, input::Mouse& mouse, input::Host& host, dos::FileSystem& files)
        : ctx{gr, mouse, host, files}, dialogs(ctx), Hierarchy(ctx, WeightPanel) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ui::Context ctx;      // holds ScreenPage
    ui::Dialogs dialogs;  // holds DialogBuffer, ListBuffer, FieldBuffer

    bool GroupMode = false;
    std::int16_t UpdateRate = 10;
    std::int16_t PausedRate = 0;
    std::string GroupParams = "DEFGROUP.GRP";
    std::int16_t StartSecond = 0;
    std::string CurrentFileName;
    std::uint8_t CommandCode = 0;
    std::uint8_t LastKey = 0;
    int MouseX = 0;
    int MouseY = 0;

    views::WeightPanel WeightPanel;
    HierarchyPage Hierarchy;  // holds CurrentModel, AddAltMode
    views::ComparisonView Comparison;
    group::Directories Dirs;

    // Called at the start of every pass of the main loop, when no dialog, list window or
    // drag is open: the soak driver checks the model there. It must not ask for input.
    std::function<void()> BetweenEvents;
};

}  // namespace shell
