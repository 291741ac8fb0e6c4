#pragma once
// The state of one volink run: what the original kept in globals, in one object owned by
// main and passed by reference, in parts by what owns them. Only the main loop's commands
// see the whole; every other function takes the parts it uses.

#include <cstdint>
#include <functional>

#include "volink/group/directories.h"
#include "volink/shell/group_link.h"
#include "volink/shell/hierarchy_page.h"
#include "volink/ui/context.h"
#include "volink/ui/dialogs.h"
#include "volink/views/comparison_view.h"
#include "volink/views/weight_panel.h"

namespace shell {

// What the main loop read last: the command code of the latest click (9 ends the loop), the
// last key, and where the pointer was at the click.
struct MainLoopState {
    std::uint8_t CommandCode = 0;
    std::uint8_t LastKey = 0;
    int MouseX = 0;
    int MouseY = 0;
};

struct Program {
    Program(gfx::Graphics& gr, input::Mouse& mouse, input::Host& host, dos::FileSystem& files)
        : ctx{gr, mouse, host, files}, dialogs(ctx), Hierarchy(ctx, WeightPanel) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ui::Context ctx;          // holds ScreenPage
    ui::Dialogs dialogs;      // holds DialogBuffer, ListBuffer, FieldBuffer
    group::Directories Dirs;  // the settings: VolinkDirectory and GroupDirectory
    GroupLink Group;          // holds GroupMode, UpdateRate, PausedRate, GroupParams

    views::WeightPanel WeightPanel;    // on both pages
    HierarchyPage Hierarchy;           // page 0: holds CurrentModel, CurrentFileName, AddAltMode
    views::ComparisonView Comparison;  // page 1
    MainLoopState Loop;                // holds CommandCode, LastKey

    // Called at the start of every pass of the main loop, when no dialog, list window or
    // drag is open: the soak driver checks the model there. It must not ask for input.
    std::function<void()> BetweenEvents;
};

}  // namespace shell
