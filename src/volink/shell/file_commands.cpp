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
std::string AskFileName(HierarchyPage& page, ui::Dialogs& dialogs, const group::Directories& dirs) {
    const CommandLineResult r = CommandLineBox(dialogs, dirs, kFileMode, page.CurrentFileName);
    if (r.emptyEnter) page.CurrentFileName.clear();
    std::string name = r.text;
    if (!name.empty()) group::DefaultModelExtension(name);
    return name;
}

}  // namespace

void LoadFile(HierarchyPage& page, ui::Dialogs& dialogs, const group::Directories& dirs,
              std::string_view given) {
    std::string name = Cut(given, kMaxLoadName);
    if (name.empty()) name = AskFileName(page, dialogs, dirs);
    if (name.empty()) return;

    // Everything a large model needs is taken before the current model goes: one that
    // cannot be held leaves the current model, its layout and the screen as they were.
    model::LoadResult loaded;
    PlannedLayout planned;
    try {
        loaded = model::LoadModel(page.ctx.files, name);
        if (loaded.status == model::LoadStatus::kLoaded) planned = PlanLayout(*loaded.hierarchy);
    } catch (const std::bad_alloc&) {
        planned = {};
        loaded = {};
        dialogs.MessageBox("Insufficient memory for '" + name + "'.", ui::kPressAnyKey);
        return;
    }
    if (loaded.status == model::LoadStatus::kNotFound) {
        dialogs.MessageBox(model::NotFoundMessage(name), ui::kPressAnyKey);
        return;
    }
    if (loaded.status != model::LoadStatus::kLoaded) return;

    page.CurrentFileName = Cut(name, kMaxFileNameLength);
    DisposeModel(page);
    page.CurrentModel = std::move(loaded.hierarchy);
    ShowPlannedLayout(page, std::move(planned));
    views::RefreshWeightPanel(page.ctx, page.WeightPanel, *page.CurrentModel);
}

void SaveFile(HierarchyPage& page, ui::Dialogs& dialogs, const group::Directories& dirs,
              const GroupLink& groupLink) {
    std::string name = AskFileName(page, dialogs, dirs);
    if (name.empty()) return;
    try {
        model::SaveModel(page.ctx.files, name, *page.CurrentModel);
    } catch (const dos::IoError& e) {
        // Ending the run here would lose the model the user is trying to keep; the old
        // file is intact, so say so and let the user choose another name.
        const bool opening = e.Code() != dos::kDiskWriteError;
        dialogs.MessageBox(
            std::string(opening ? "Error in opening file '" : "Error in writing file '") + name +
                "'.",
            ui::kPressAnyKey);
        return;
    }
    page.CurrentFileName = Cut(name, kMaxFileNameLength);
    if (groupLink.GroupMode) group::WriteGroupLog(dialogs, dirs, groupLink.GroupParams, name);
}

void ShowHierarchyPage(ui::Context& ctx) {
    ui::HiddenPointer hidden(ctx);
    ctx.SetScreenPage(0);
    ctx.mouse.MouseSetPage(0);
    ctx.gr.SetVisualPage(0);
}

}  // namespace shell
