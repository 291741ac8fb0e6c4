// Picking a file name in the list window, and the text viewer.

#include "volink/group/file_browser.h"

#include "platform/dos/text_reader.h"
#include "volink/group/path_text.h"
#include "volink/ui/context.h"

namespace group {

namespace {

constexpr std::size_t kViewWidth = 40;
constexpr std::size_t kPathShown = 40;

bool IsGroupDirectoryExtension(std::string_view e) {
    return e == "MOD" || e == "mod" || e == "GRP" || e == "grp";
}

// The directory of the files with that extension: the group directory for model and group
// files, when there is one.
std::string DirectoryFor(const Directories& dirs, std::string_view extension) {
    if (IsGroupDirectoryExtension(extension) && !dirs.GroupDirectory.empty())
        return dirs.GroupDirectory + "\\";
    return {};
}

void Message(ui::Dialogs& dialogs, std::string_view text) {
    dialogs.MessageBox(text, ui::kPressAnyKey);
}

void UnmarkAll(FileList& list) {
    for (FileEntry& e : list.entries)
        e.marked = false;
}

}  // namespace

BrowseRequest PickRequest(const Directories& dirs, std::string_view extension) {
    BrowseRequest request;
    request.title = "*." + std::string(extension);
    request.pattern = request.title;
    request.directory = DirectoryFor(dirs, extension);
    request.dosNamesOnly = true;
    return request;
}

FileList BrowseFiles(ui::Dialogs& dialogs, const BrowseRequest& request) {
    ui::Context& ctx = dialogs.Ctx();
    gfx::Graphics& gr = ctx.gr;
    dialogs.OpenListWindow();
    {
        ui::HiddenPointer hidden(ctx);
        gr.SetColor(ui::kBlack);
        gr.SetTextJustify(gfx::kLeftText, gfx::kBottomText);
        gr.OutTextXY(10, 15, request.title);
        gr.OutTextXY(122, 15, "PREV    Next");
        gr.OutTextXY(234, 15, "ESC   Select");
    }

    FileList list;
    const std::string search = request.directory + request.pattern;
    std::vector<std::string> found = ctx.files.FindFiles(search);
    if (request.dosNamesOnly)
        std::erase_if(found, [](const std::string& n) { return !IsDosName(n); });
    for (std::size_t i = 0; i < found.size() && !list.Full(); ++i)
        list.entries.push_back({found[i], false});
    if (found.size() > kMaxListEntries)
        Message(dialogs, "Too many " + search + "@files to be included.");

    ctx.mouse.MouseShow();
    int page = 1;
    std::size_t chosen = 0;  // 1-based; 0: none
    DrawListPage(dialogs, list, page, true);
    bool cancelled = false;
    for (bool done = false; !done;) {
        const ui::UserInput in = ui::AwaitUserInput(ctx);
        if (in.button == 0) {
            if (in.key == ui::kKeyEsc) {
                cancelled = done = true;
            } else if (in.key == ui::kKeyBackspace) {
                UnmarkAll(list);
                chosen = 0;
                DrawListPage(dialogs, list, page, false);
            }
            continue;
        }
        const ListHit hit = ListWindowHit(in.x, in.y);
        const bool left = in.button == 1;
        switch (hit.area) {
            case ListHit::Area::kEntry: {
                const std::size_t k =
                    static_cast<std::size_t>(kEntriesPerPage) * (page - 1) + hit.slot;
                if (k > list.Count()) break;
                // A single choice: the entry chosen before loses its mark.
                if (chosen != 0) list.entries[chosen - 1].marked = false;
                list.entries[k - 1].marked = true;
                chosen = k;
                DrawListPage(dialogs, list, page, false);
                break;
            }
            case ListHit::Area::kPageButtons:
                if (left && page > 1) {
                    DrawListPage(dialogs, list, --page, true);
                } else if (!left && FollowsPage(list, page)) {
                    DrawListPage(dialogs, list, ++page, true);
                }
                break;
            case ListHit::Area::kEndButtons:
                cancelled = left;
                done = true;
                break;
            case ListHit::Area::kNothing:
                break;
        }
    }
    if (cancelled) list.entries.clear();
    dialogs.CloseListWindow();
    ctx.mouse.MouseHide();
    return list;
}

std::string PickFileName(ui::Dialogs& dialogs, const Directories& dirs, std::string_view name) {
    const std::string extension = ExtensionOf(name);
    if (name != "." + extension) return {};
    const FileList list = BrowseFiles(dialogs, PickRequest(dirs, extension));
    for (const FileEntry& e : list.entries)
        if (e.marked) return e.name.substr(0, e.name.find('.'));
    return {};
}

void ViewFileByName(ui::Dialogs& dialogs, const Directories& dirs, std::string_view name) {
    const FileArgument arg = SplitFileArgument(name);
    if (arg.file.empty() || !arg.prefix.empty()) {
        Message(dialogs, "Suspicious file name: " + std::string(name) + ".");
        return;
    }
    std::string file = arg.file;
    if (file.size() > 12) file = file.substr(0, 8) + "." + arg.extension;
    ViewTextFile(dialogs, DirectoryFor(dirs, arg.extension) + file);
}

void ViewTextFile(ui::Dialogs& dialogs, std::string_view path) {
    ui::Context& ctx = dialogs.Ctx();
    gfx::Graphics& gr = ctx.gr;
    dialogs.OpenListWindow();
    dos::TextReader reader;
    {
        ui::HiddenPointer hidden(ctx);
        gr.SetColor(ui::kBlack);
        gr.SetTextJustify(gfx::kLeftText, gfx::kBottomText);
        if (path.empty()) {
            gr.OutTextXY(10, 15, "No file specified.");
        } else {
            gr.OutTextXY(10, 15, path.substr(0, kPathShown));
            if (!reader.Open(ctx.files, path)) gr.OutTextXY(10, 35, "File not found.");
        }
    }
    if (reader.IsOpen()) {
        const std::string_view bar(&ui::kVerticalBar, 1);
        std::string line;
        bool cut = false;
        int row = 0;
        bool stopped = false;
        while (!stopped && reader.ReadLine(kViewWidth, line, cut)) {
            ++row;
            {
                ui::HiddenPointer hidden(ctx);
                gr.SetColor(ui::kBlack);
                gr.OutTextXY(10, 10 * row + 25, line);
                gr.SetColor(line.size() < kViewWidth ? ui::kRed : ui::kLightGrey);
                gr.OutTextXY(337, 10 * row + 25, bar);
                gr.SetColor(ui::kBlack);
            }
            // A full page waits only when another line follows it.
            if (row < kListRows || reader.AtEnd()) continue;
            dialogs.DrawListRule(3, ui::kLightGrey);
            for (;;) {
                const ui::UserInput in = ui::AwaitUserInput(ctx);
                if (in.button == 1 || (in.button == 0 && in.key == ui::kKeyEsc)) {
                    stopped = true;
                    break;
                }
                if (in.button == 2) {
                    dialogs.ClearListWindow(2);
                    row = 0;
                    break;
                }
            }
        }
        if (!stopped) {
            ui::HiddenPointer hidden(ctx);
            gr.SetColor(ui::kRed);
            for (int k = row + 1; k <= kListRows; ++k)
                gr.OutTextXY(337, 10 * k + 25, bar);
            gr.SetColor(ui::kBlack);
        }
        reader.Close();
    }
    dialogs.DrawListRule(3, ui::kRed);
    for (;;) {
        const ui::UserInput in = ui::AwaitUserInput(ctx);
        if (in.button == 1 || (in.button == 0 && in.key == ui::kKeyEsc)) break;
    }
    dialogs.CloseListWindow();
}

}  // namespace group
