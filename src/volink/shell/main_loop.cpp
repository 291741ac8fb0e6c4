#include <string>

#include "volink/group/group_file.h"
#include "volink/shell/command_line_args.h"
#include "volink/shell/dominance_key.h"
#include "volink/shell/file_commands.h"
#include "volink/shell/group_command.h"
#include "volink/shell/hierarchy_editor.h"
#include "volink/shell/hierarchy_layout.h"
#include "volink/shell/screen_layout.h"
#include "volink/shell/volink_run.h"
#include "volink/views/comparison_view.h"
#include "volink/views/weight_panel.h"
#include "volink/views/weights_file.h"

namespace shell {
namespace {

constexpr int kLeft = 1;
constexpr int kSecondsPerMinute = 60;

// EXIT in normal mode: true when the user answers y.
bool ReallyQuit(Program& program) {
    const int answer = program.dialogs.MessageBox("Do you really want to quit?",
                                                  "Answer 'y' if you really want to quit.");
    return answer == 'y' || answer == 'Y';
}

void Dispatch(Program& program, int button) {
    ui::Context& ctx = program.ctx;
    const bool left = button == kLeft;
    const bool hierarchyPage = ctx.ScreenPage == 0;
    switch (program.CommandCode) {
        case kCodePanel:
            if (!hierarchyPage)
                views::SelectListEntry(ctx, program.Comparison, program.MouseX, program.MouseY);
            break;
        case kCodeWeights:
            if (left)
                views::ToggleWeightPanel(ctx, program.WeightPanel, *program.Hierarchy.CurrentModel);
            else
                views::WriteWeightsFile(program.dialogs, program.WeightPanel,
                                        *program.Hierarchy.CurrentModel);
            break;
        case kCodeWork:
            if (hierarchyPage) {
                if (left)
                    OpenElementAt(program.Hierarchy, program.Comparison, program.MouseX,
                                  program.MouseY, program.GroupMode);
                else
                    EditHierarchyAt(program.Hierarchy, program.dialogs, program.MouseX,
                                    program.MouseY);
            } else if (left && program.Comparison.element) {
                if (views::DragBound(ctx, program.Comparison, program.WeightPanel,
                                     *program.Hierarchy.CurrentModel, program.MouseX,
                                     program.MouseY))
                    program.Hierarchy.drawing.UpdateAmbiguity(*program.Comparison.element);
            }
            break;
        case kCodeLoad:
            if (left)
                LoadFile(program, "");
            else
                GroupCommand(program);
            break;
        case kCodeSave:
            if (left)
                SaveFile(program);
            else
                std::swap(program.UpdateRate, program.PausedRate);
            break;
        case kCodeNew:
            if (left) {
                if (!program.GroupMode) {
                    program.CurrentFileName.clear();
                    ClearModel(program.Hierarchy);
                }
            } else {
                program.GroupMode = false;
            }
            break;
        case kCodeAddAlt:
            if (left)
                ToggleAddAltMode(program.Hierarchy);
            else
                group::ShowLogInfo(program.dialogs, program.CurrentFileName);
            break;
        case kCodeRemove:
            if (left)
                RemoveMarkedElement(program.Hierarchy);
            else
                AskUpdateRate(program.dialogs,
                              program.UpdateRate != 0 ? program.UpdateRate : program.PausedRate);
            break;
        case kCodeExit:
            if (left) {
                if (program.GroupMode || !ReallyQuit(program)) program.CommandCode = 0;
            } else if (!program.GroupMode) {
                program.CommandCode = 0;
            }
            break;
        case kCodeDone:
            if (left) {
                ShowHierarchyPage(program);
                program.Comparison = {};
                ctx.mouse.DeleteMousePos();
            } else if (program.GroupMode) {
                GroupCommand(program);
            }
            break;
        default:
            break;
    }
}

// The window was closed: EXIT with its question in normal mode, Update in group-link mode.
// Closing again while the question is open quits. An end signal quits without a question.
void AnswerClose(Program& program) {
    input::Host& host = program.ctx.host;
    if (program.GroupMode || host.EndRequested()) {
        program.CommandCode = kCodeExit;
        return;
    }
    host.ClearCloseRequest();
    const bool quit = ReallyQuit(program) || host.CloseRequested();
    program.CommandCode = quit ? kCodeExit : 0;
    if (!quit) DrawHeader(program);
}

bool TimerRanOut(const Program& program) {
    int elapsed = program.ctx.host.SecondOfMinute() - program.StartSecond;
    if (elapsed < 0) elapsed += kSecondsPerMinute;
    return elapsed >= program.UpdateRate;
}

}  // namespace

void MainLoop(Program& program) {
    ui::Context& ctx = program.ctx;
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
            program.LastKey = ctx.host.ReadKey();
            // An extended key's scan code comes with its 0; left waiting, a dialog opened
            // by a click in this pass would take it for a typed character.
            if (program.LastKey == ui::kKeyNone && ctx.host.Keys().Waiting()) ctx.host.ReadKey();
            if (OpensDominancePage(program, program.LastKey)) {
                ShowDominance(program);
                continue;
            }
        }
        const int button = ctx.mouse.MouseClicked(program.MouseX, program.MouseY);
        if (button != 0) {
            program.CommandCode = HitTest(ctx, program.MouseX, program.MouseY);
            Dispatch(program, button);
            if (program.CommandCode != kCodeWork && program.CommandCode != kCodeAddAlt)
                LeaveAddAltMode(program.Hierarchy);
            DrawHeader(program);
            continue;
        }
        if (program.GroupMode && program.UpdateRate != 0 && TimerRanOut(program))
            program.CommandCode = kCodeExit;
        if (program.GroupMode && program.LastKey == ui::kKeyEsc) program.CommandCode = kCodeExit;
    } while (program.CommandCode != kCodeExit);
}

}  // namespace shell
