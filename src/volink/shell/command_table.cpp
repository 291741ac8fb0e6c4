// The commands of the command panel, the weights panel and the work areas. The key D on the
// hierarchy page, the one key with a command of its own, is the main loop's
// (dominance_key.h).

#include "volink/shell/command_table.h"

#include <array>
#include <utility>

#include "volink/group/group_file.h"
#include "volink/shell/file_commands.h"
#include "volink/shell/group_command.h"
#include "volink/shell/hierarchy_editor.h"
#include "volink/shell/hierarchy_layout.h"
#include "volink/shell/screen_layout.h"
#include "volink/views/comparison_view.h"
#include "volink/views/weight_panel.h"
#include "volink/views/weights_file.h"

namespace shell {
namespace {

constexpr int kLeft = 1;

bool OnHierarchyPage(const Program& program) {
    return program.ctx.ScreenPage == 0;
}

// Page 1's member list: either button.
void SelectMember(Program& program) {
    if (!OnHierarchyPage(program))
        views::SelectListEntry(program.ctx, program.Comparison, program.Loop.MouseX,
                               program.Loop.MouseY);
}

void ToggleWeights(Program& program) {
    views::ToggleWeightPanel(program.ctx, program.WeightPanel, *program.Hierarchy.CurrentModel);
}

void WriteWeights(Program& program) {
    views::WriteWeightsFile(program.dialogs, program.WeightPanel, *program.Hierarchy.CurrentModel);
}

// Page 0: the comparison page of the goal clicked. Page 1: a drag of a bound, after which
// the hierarchy page shows the goal's new ambiguity.
void OpenOrDrag(Program& program) {
    const int x = program.Loop.MouseX;
    const int y = program.Loop.MouseY;
    if (OnHierarchyPage(program)) {
        OpenElementAt(program.Hierarchy, program.Comparison, x, y, program.Group.GroupMode);
    } else if (program.Comparison.element &&
               views::DragBound(program.ctx, program.Comparison, program.WeightPanel,
                                *program.Hierarchy.CurrentModel, x, y)) {
        program.Hierarchy.drawing.UpdateAmbiguity(*program.Comparison.element);
    }
}

void EditHierarchy(Program& program) {
    if (OnHierarchyPage(program))
        EditHierarchyAt(program.Hierarchy, program.dialogs, program.Loop.MouseX,
                        program.Loop.MouseY);
}

void OnLoad(Program& program) {
    LoadFile(program.Hierarchy, program.dialogs, program.Dirs, "");
}

void OnGroup(Program& program) {
    GroupCommand(program.dialogs, program.Dirs, program.Group);
}

void OnSave(Program& program) {
    SaveFile(program.Hierarchy, program.dialogs, program.Dirs, program.Group);
}

void OnPause(Program& program) {
    std::swap(program.Group.UpdateRate, program.Group.PausedRate);
}

void OnNew(Program& program) {
    if (program.Group.GroupMode) return;
    program.Hierarchy.CurrentFileName.clear();
    ClearModel(program.Hierarchy);
}

void OnEnd(Program& program) {
    program.Group.GroupMode = false;
}

void OnAddAlt(Program& program) {
    ToggleAddAltMode(program.Hierarchy);
}

void OnLogInfo(Program& program) {
    group::ShowLogInfo(program.dialogs, program.Hierarchy.CurrentFileName);
}

void OnRemove(Program& program) {
    RemoveMarkedElement(program.Hierarchy);
}

void OnTimer(Program& program) {
    GroupLink& groupLink = program.Group;
    AskUpdateRate(program.dialogs,
                  groupLink.UpdateRate != 0 ? groupLink.UpdateRate : groupLink.PausedRate);
}

// Code 9 ends the main loop; a command that is refused sets the code back to 0.
void OnExit(Program& program) {
    if (program.Group.GroupMode || !ReallyQuit(program.dialogs)) program.Loop.CommandCode = 0;
}

void OnUpdate(Program& program) {
    if (!program.Group.GroupMode) program.Loop.CommandCode = 0;
}

void OnDone(Program& program) {
    ShowHierarchyPage(program.ctx);
    program.Comparison = {};
    program.ctx.mouse.DeleteMousePos();
}

void OnDoneGroup(Program& program) {
    if (program.Group.GroupMode) OnGroup(program);
}

}  // namespace

bool ReallyQuit(ui::Dialogs& dialogs) {
    const int answer =
        dialogs.MessageBox("Do you really want to quit?", "Answer 'y' if you really want to quit.");
    return answer == 'y' || answer == 'Y';
}

const std::array<Command, 10> kCommands = {{
    {kCodePanel, SelectMember, SelectMember},     // beside the buttons: page 1's member list
    {kCodeWeights, ToggleWeights, WriteWeights},  // the weights panel
    {kCodeWork, OpenOrDrag, EditHierarchy},       // the work area
    {kCodeLoad, OnLoad, OnGroup},                 // LOAD / Group
    {kCodeSave, OnSave, OnPause},                 // SAVE / Pause
    {kCodeNew, OnNew, OnEnd},                     // NEW / End
    {kCodeAddAlt, OnAddAlt, OnLogInfo},           // ADD ALT / LogInfo
    {kCodeRemove, OnRemove, OnTimer},             // REMOVE / Timer
    {kCodeExit, OnExit, OnUpdate},                // EXIT / Update
    {kCodeDone, OnDone, OnDoneGroup},             // DONE / Group (page 1)
}};

void Dispatch(Program& program, int button) {
    for (const Command& command : kCommands) {
        if (command.code != program.Loop.CommandCode) continue;
        (button == kLeft ? command.left : command.right)(program);
        return;
    }
}

}  // namespace shell
