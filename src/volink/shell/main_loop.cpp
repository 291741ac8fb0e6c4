#include "volink/shell/command_table.h"
#include "volink/shell/dominance_key.h"
#include "volink/shell/hierarchy_editor.h"
#include "volink/shell/screen_layout.h"
#include "volink/shell/volink_run.h"

namespace shell {
namespace {

// The window was closed: EXIT with its question in normal mode, Update in group-link mode.
// Closing again while the question is open quits. An end signal quits without a question.
void AnswerClose(Program& program) {
    input::Host& host = program.ctx.host;
    if (program.Group.GroupMode || host.EndRequested()) {
        program.Loop.CommandCode = kCodeExit;
        return;
    }
    host.ClearCloseRequest();
    const bool quit = ReallyQuit(program.dialogs) || host.CloseRequested();
    program.Loop.CommandCode = quit ? kCodeExit : 0;
    if (!quit) DrawHeader(program);
}

}  // namespace

void DrawHeader(Program& program) {
    DrawHeader(program.ctx, program.Group, program.Hierarchy.CurrentFileName, program.Comparison);
}

void MainLoop(Program& program) {
    ui::Context& ctx = program.ctx;
    MainLoopState& loop = program.Loop;
    do {
        if (program.BetweenEvents) program.BetweenEvents();
        const bool keyWaiting = ctx.host.KeyPressed();
        ctx.mouse.MouseShow();
        // The ESC a close produces is not a key the user pressed: it must not stay in
        // LastKey to end a later group-link run.
        if (ctx.host.CloseRequested()) {
            AnswerClose(program);
            continue;
        }
        if (keyWaiting) {
            loop.LastKey = ctx.host.ReadKey();
            // An extended key's scan code comes with its 0; left waiting, a dialog opened
            // by a click in this pass would take it for a typed character.
            if (loop.LastKey == ui::kKeyNone && ctx.host.Keys().Waiting()) ctx.host.ReadKey();
            if (OpensDominancePage(ctx, loop.LastKey)) {
                if (const auto closing =
                        ShowDominance(ctx, *program.Hierarchy.CurrentModel, program.Group))
                    loop.LastKey = *closing;
                continue;
            }
        }
        const int button = ctx.mouse.MouseClicked(loop.MouseX, loop.MouseY);
        if (button != 0) {
            loop.CommandCode = HitTest(ctx, loop.MouseX, loop.MouseY);
            Dispatch(program, button);
            if (loop.CommandCode != kCodeWork && loop.CommandCode != kCodeAddAlt)
                LeaveAddAltMode(program.Hierarchy);
            DrawHeader(program);
            continue;
        }
        if (UpdateDue(program.Group, ctx.host)) loop.CommandCode = kCodeExit;
        if (program.Group.GroupMode && loop.LastKey == ui::kKeyEsc) loop.CommandCode = kCodeExit;
    } while (loop.CommandCode != kCodeExit);
}

}  // namespace shell
