#include "volink/shell/file_commands.h"

#include <new>
#include <string>

#include "platform/dos/io_error.h"
#include "volink/group/path_text.h"
#include "volink/group/update_batch.h"
#include "volink/model/model_files.h"
#include "volink/shell/command_line_box.h"
#include "volink/views/weight_panel.h"

namespace shell {
namespace {

std::string Cut(std::string_view text, std::size_t n) {
    return std::string(text.substr(0, n));
}

// The file-mode box on the current file name; empty when nothing was given.
std::string AskFileName(Program& program) {
    const CommandLineResult r =
        CommandLineBox(program.dialogs, program.Dirs, kFileMode, program.CurrentFileName);
    if (r.emptyEnter) program.CurrentFileName.clear();
    std::string name = r.text;
    if (!name.empty()) group::DefaultModelExtension(name);
    return name;
}

}  // namespace

void LoadFile(Program& program, std::string_view given) {
    std::string name = Cut(given, kMaxLoadName);
    if (name.empty()) name = AskFileName(program);
    if (name.empty()) return;

    // Everything a large model needs is taken before the current model goes: one that
    // cannot be held leaves the current model, its layout and the screen as they were.
    model::LoadResult loaded;
    PlannedLayout planned;
    try {
        loaded = model::LoadModel(program.ctx.files, name);
        if (loaded.status == model::LoadStatus::kLoaded) planned = PlanLayout(*loaded.hierarchy);
    } catch (const std::bad_alloc&) {
        planned = {};
        loaded = {};
        program.dialogs.MessageBox("Insufficient memory for '" + name + "'.", ui::kPressAnyKey);
        return;
    }
    if (loaded.status == model::LoadStatus::kNotFound) {
        program.dialogs.MessageBox(model::NotFoundMessage(name), ui::kPressAnyKey);
        return;
    }
    if (loaded.status != model::LoadStatus::kLoaded) return;

    program.CurrentFileName = Cut(name, kMaxFileNameLength);
    DisposeModel(program.Hierarchy);
    program.Hierarchy.CurrentModel = std::move(loaded.hierarchy);
    ShowPlannedLayout(program.Hierarchy, std::move(planned));
    views::RefreshWeightPanel(program.ctx, program.WeightPanel, *program.Hierarchy.CurrentModel);
}

void SaveFile(Program& program) {
    std::string name = AskFileName(program);
    if (name.empty()) return;
    try {
        model::SaveModel(program.ctx.files, name, *program.Hierarchy.CurrentModel);
    } catch (const dos::IoError& e) {
        // Ending the run here would lose the model the user is trying to keep; the old
        // file is intact, so say so and let the user choose another name.
        const bool opening = e.Code() != dos::kDiskWriteError;
        program.dialogs.MessageBox(
            std::string(opening ? "Error in opening file '" : "Error in writing file '") + name +
                "'.",
            ui::kPressAnyKey);
        return;
    }
    program.CurrentFileName = Cut(name, kMaxFileNameLength);
    if (program.GroupMode)
        group::WriteGroupLog(program.dialogs, program.Dirs, program.GroupParams, name);
}

void ShowHierarchyPage(Program& program) {
    ui::HiddenPointer hidden(program.ctx);
    program.ctx.SetScreenPage(0);
    program.ctx.mouse.MouseSetPage(0);
    program.ctx.gr.SetVisualPage(0);
}

}  // namespace shell
