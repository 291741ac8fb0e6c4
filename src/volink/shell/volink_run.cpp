#include "volink/shell/volink_run.h"

#include <iostream>

#include "volink/group/directories.h"
#include "volink/group/update_batch.h"
#include "volink/shell/command_line_args.h"
#include "volink/shell/file_commands.h"
#include "volink/shell/hierarchy_layout.h"
#include "volink/shell/screen_layout.h"
#include "volink/shell/title_screen.h"
#include "volink/views/weight_panel.h"

namespace shell {
namespace {

constexpr int kNoDriverExit = 1;

// Back to text mode: the last step of every run that got as far as graphics.
int CloseDown(ui::Context& ctx) {
    ctx.mouse.MouseHide();
    ctx.gr.CloseGraph();
    return 0;
}

// The end of a run whose main loop ran.
int EndRun(Program& program) {
    // The outer cycle runs TAVCONV.BAT after every run: in group-link mode it converts the
    // group and starts volink again; empty, it ends the cycle. A refused batch keeps the
    // previous cycle's. A run ended by a signal ends the cycle too.
    const GroupLink& groupLink = program.Group;
    if (groupLink.GroupMode && !program.ctx.host.EndRequested())
        group::WriteUpdateBatch(program.dialogs, program.Dirs, groupLink.GroupParams,
                                groupLink.UpdateRate, groupLink.PausedRate);
    else
        group::ClearUpdateBatch(program.ctx.files);
    return CloseDown(program.ctx);
}

}  // namespace

int RunVolink(Program& program, const std::vector<std::string>& dosArgs, std::ostream& out) {
    ui::Context& ctx = program.ctx;
    if (!RegisterDriver(ctx, out)) return kNoDriverExit;
    ctx.ScreenPage = 0;
    HierarchyPage& page = program.Hierarchy;
    page.Layout = HierarchyLayout{};
    page.AddAltMode = false;

    if (!ctx.mouse.MouseReset()) {
        out << "Microsoft Mouse Not Installed\n";
        return 0;
    }
    if (!InitGraphics(ctx, out)) return 0;
    DrawPanels(ctx);
    // The dialogs' save buffers were allocated with the program object.
    ctx.mouse.MouseInit();
    views::InitWeightPanel(ctx, program.WeightPanel);
    page.CurrentModel = model::AhpHierarchy::NewHierarchy("NoName");

    group::ReadGroupSettings(program.dialogs, program.Dirs);
    // Before the check's question: an unmapped drive makes a sound installation look broken.
    std::cerr << group::UnmappedDriveNote(ctx.files, program.Dirs) << std::flush;
    if (!group::CheckDirectories(program.dialogs, program.Dirs)) return CloseDown(ctx);

    page.CurrentFileName.clear();
    program.Loop.CommandCode = 0;
    if (!ApplyCommandLine(program.dialogs, program.Group, dosArgs)) TitleScreen(ctx);
    program.Group.StartSecond = static_cast<std::int16_t>(ctx.host.SecondOfMinute());
    if (!dosArgs.empty()) LoadFile(page, program.dialogs, program.Dirs, dosArgs.front());

    int x = 0;
    int y = 0;
    if (ctx.mouse.LoadMousePos(x, y))
        OpenElementAt(page, program.Comparison, x, y, program.Group.GroupMode);
    DrawHeader(program);

    MainLoop(program);
    return EndRun(program);
}

}  // namespace shell
