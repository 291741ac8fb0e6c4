// The list window in its two modes (picking a file name, composing a group file), and the
// text viewer.

#include "volink/group/file_browser.h"

#include <algorithm>

#include "platform/dos/text_reader.h"
#include "volink/group/group_file.h"
#include "volink/group/path_text.h"
#include "volink/ui/context.h"

namespace group {

namespace {

// Fills the list window with file names and lets the user mark them, or shows a text file in that
// window page by page. BrowseFiles gathers the entries from a directory search and, in group mode,
// a group file, then hands the list by reference to ListLoop, whose marks and additions are what
// the caller gets back. The pick and view entry points turn command line text into a request or a
// path first. The mouse areas and the drawing come from file_list, so the header positions here
// must agree with ListWindowHit.
constexpr std::size_t kViewWidth = 40;
constexpr std::size_t kPathShown = 40;

// The comparison is exact, so a mixed form such as "Mod" does not count and its files are looked
// for in the current directory.
bool IsGroupDirectoryExtension(std::string_view e) {
    return e == "MOD" || e == "mod" || e == "GRP" || e == "grp";
}

// The directory of the files with that extension: the group directory for model and group
// files, when there is one.
std::string DirectoryFor(const Directories& dirs, std::string_view extension) {
    // GroupDirectory is stored without its trailing backslash, so it is added here; callers simply
    // put the file name or pattern behind the result.
    if (IsGroupDirectoryExtension(extension) && !dirs.GroupDirectory.empty())
        return dirs.GroupDirectory + "\\";
    return {};
}

void Message(ui::Dialogs& dialogs, std::string_view text) {
    dialogs.MessageBox(text, ui::kPressAnyKey);
}

void MarkAll(FileList& list, bool marked) {
    for (FileEntry& e : list.entries)
        e.marked = marked;
}

// The listing of D + pattern, up to 100 names, unmarked; a message when there are more.
void ListDirectory(ui::Dialogs& dialogs, const BrowseRequest& request, FileList& list) {
    const std::string search = request.directory + request.pattern;
    std::vector<std::string> found = dialogs.Ctx().files.FindFiles(search);
    if (request.dosNamesOnly)
        std::erase_if(found, [](const std::string& n) { return !IsDosName(n); });
    // A member file "@X.MOD" would reach the converter as the list file X.MOD.
    if (request.mode == ListMode::kGroup)
        std::erase_if(found, [](const std::string& n) { return !IsGroupEntry(n); });
    for (std::size_t i = 0; i < found.size() && !list.Full(); ++i)
        list.entries.push_back({found[i], false});
    if (found.size() > kMaxListEntries)
        Message(dialogs, "Too many " + search + "@files to be included.");
}

// The loop of the open list window until ESC or Select; false for ESC.
class ListLoop {
  public:
    ListLoop(ui::Dialogs& dialogs, ListMode mode, FileList& list)
        : dialogs_(dialogs), mode_(mode), list_(list) {}

    // Button 0 means a key was pressed; otherwise the press is placed by its coordinates.
    // Returning false makes BrowseFiles empty the list, which callers take as a cancel, while true
    // keeps the marks as they stand.
    bool Run() {
        DrawListPage(dialogs_, list_, page_, true);
        for (;;) {
            const ui::UserInput in = ui::AwaitUserInput(dialogs_.Ctx());
            if (in.button == 0) {
                if (in.key == ui::kKeyEsc) return false;
                Key(in);
                continue;
            }
            const ListHit hit = ListWindowHit(in.x, in.y);
            const bool left = in.button == 1;
            switch (hit.area) {
                case ListHit::Area::kEntry:
                    // Turns the place on the page into the 1-based position in the whole list:
                    // slot 3 on page 2 is 96 * 1 + 3 = 99.
                    Entry(static_cast<std::size_t>(kEntriesPerPage) * (page_ - 1) + hit.slot, left);
                    break;
                case ListHit::Area::kPageButtons:
                    if (left && page_ > 1) {
                        // The page is changed before drawing and the body cleared, since the new
                        // page may hold fewer names than the old one.
                        DrawListPage(dialogs_, list_, --page_, true);
                    } else if (!left && FollowsPage(list_, page_)) {
                        DrawListPage(dialogs_, list_, ++page_, true);
                    }
                    break;
                case ListHit::Area::kEndButtons:
                    // The left button is ESC and the right one Select, as the header text "ESC
                    // Select" has them.
                    return !left;
                case ListHit::Area::kNothing:
                    break;
            }
        }
    }

  private:
    bool Group() const { return mode_ == ListMode::kGroup; }
    void Redraw() { DrawListPage(dialogs_, list_, page_, false); }

    void Key(const ui::UserInput& in) {
        if (in.key == ui::kKeyBackspace) {
            MarkAll(list_, false);
            chosen_ = 0;
            Redraw();
        } else if (Group() && in.key == ui::kKeyNone && in.scan == ui::kScanInsert) {
            MarkAll(list_, true);
            Redraw();
        } else if (Group() && in.key == ui::kKeyEnter) {
            const std::string filter =
                dialogs_.TextBox("Define filter:", static_cast<int>(kMaxGroupEntryLength));
            if (filter.empty()) return;
            if (!IsGroupEntry(filter)) {
                Message(dialogs_, "Suspicious file name: " + filter + ".");
                return;
            }
            if (list_.Full()) {
                Message(dialogs_, "The list is already full.");
                return;
            }
            list_.entries.push_back({filter, true});
            Redraw();
        }
    }

    // A press on entry k (1-based, absolute) of the list.
    void Entry(std::size_t k, bool left) {
        // A press below the last name lands on a slot without an entry; it changes nothing, and a
        // range already begun stays open.
        if (k > list_.Count()) return;
        if (!Group()) {
            // A single choice: the entry chosen before loses its mark.
            if (chosen_ != 0) list_.entries[chosen_ - 1].marked = false;
            list_.entries[k - 1].marked = true;
            chosen_ = k;
        } else if (left) {
            // A left press also gives up a pending range start, so the next right press begins a
            // new range.
            Toggle(k, k);
            anchor_ = 0;
        } else if (anchor_ == 0) {
            // No mark has changed yet, so nothing is redrawn. Turning the page leaves anchor_
            // alone, which lets a range run from one page to the next.
            anchor_ = k;
            return;
        } else {
            // The two ends may come in either order: right presses on 7 and then 3 flip entries 3
            // to 7. Each mark is inverted, not set, so marked entries inside the range lose
            // theirs.
            Toggle(std::min(anchor_, k), std::max(anchor_, k));
            anchor_ = 0;
        }
        Redraw();
    }

    void Toggle(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i <= to; ++i)
            list_.entries[i - 1].marked = !list_.entries[i - 1].marked;
    }

    ui::Dialogs& dialogs_;
    const ListMode mode_;
    FileList& list_;
    int page_ = 1;
    std::size_t chosen_ = 0;  // pick mode: 1-based; 0 none
    std::size_t anchor_ = 0;  // group mode: the first right click of a range; 0 none
};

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
    GroupFileEntries group;
    if (request.mode == ListMode::kGroup) {
        group = ReadGroupFile(ctx.files, request.groupFile);
        if (group.tooMany)
            Message(dialogs, "File " + request.title + " contains too many objects.");
    }
    ListDirectory(dialogs, request, list);
    const bool allFit = MergeGroupEntries(list, group.entries);
    if (!allFit || group.dropped)
        Message(dialogs, "Some objects from " + request.title + " could not be included.");

    ctx.mouse.MouseShow();
    if (!ListLoop(dialogs, request.mode, list).Run()) list.entries.clear();
    dialogs.CloseListWindow();
    ctx.mouse.MouseHide();
    return list;
}

std::string PickFileName(ui::Dialogs& dialogs, const Directories& dirs, std::string_view name) {
    const std::string extension = ExtensionOf(name);
    // Lets through ".MOD" but not "A.MOD", whose extension gives ".MOD" and so differs from the
    // name, nor an empty text.
    if (name != "." + extension) return {};
    const FileList list = BrowseFiles(dialogs, PickRequest(dirs, extension));
    for (const FileEntry& e : list.entries)
        if (e.marked) return e.name.substr(0, e.name.find('.'));
    return {};
}

void ViewFileByName(ui::Dialogs& dialogs, const Directories& dirs, std::string_view name) {
    const FileArgument arg = SplitFileArgument(name);
    // A text without "." leaves file empty, and an earlier word before a blank leaves a prefix;
    // either one is refused.
    if (arg.file.empty() || !arg.prefix.empty()) {
        Message(dialogs, "Suspicious file name: " + std::string(name) + ".");
        return;
    }
    std::string file = arg.file;
    // Twelve characters are a full 8.3 name. A longer one keeps its first eight: "LONGMODEL1.MOD"
    // becomes "LONGMODE.MOD".
    if (file.size() > 12) file = file.substr(0, 8) + "." + arg.extension;
    ViewTextFile(dialogs, DirectoryFor(dirs, arg.extension) + file);
}

namespace {

// The viewer's marker at the right edge of a row.
constexpr std::string_view kMarker(&ui::kVerticalBar, 1);

// The file's name at the top of the list window, or that there is none; opens the reader,
// saying so when the file is not found.
void ShowViewHeading(ui::Context& ctx, std::string_view path, dos::TextReader& reader) {
    gfx::Graphics& gr = ctx.gr;
    ui::HiddenPointer hidden(ctx);
    gr.SetColor(ui::kBlack);
    gr.SetTextJustify(gfx::kLeftText, gfx::kBottomText);
    if (path.empty()) {
        gr.OutTextXY(10, 15, "No file specified.");
        return;
    }
    gr.OutTextXY(10, 15, path.substr(0, kPathShown));
    if (!reader.Open(ctx.files, path)) gr.OutTextXY(10, 35, "File not found.");
}

// A line of the file on row 1..kListRows, its marker red when the line ends there, grey
// when it was cut at the width. Leaves the colour black.
void ShowViewLine(ui::Context& ctx, int row, const std::string& line) {
    gfx::Graphics& gr = ctx.gr;
    ui::HiddenPointer hidden(ctx);
    gr.SetColor(ui::kBlack);
    gr.OutTextXY(10, 10 * row + 25, line);
    gr.SetColor(line.size() < kViewWidth ? ui::kRed : ui::kLightGrey);
    gr.OutTextXY(337, 10 * row + 25, kMarker);
    gr.SetColor(ui::kBlack);
}

// At a full page with more to come: the left button or ESC stops the reading (true), the
// right button clears the window for the next page (false); any other input is ignored.
bool StopsAtFullPage(ui::Dialogs& dialogs) {
    dialogs.DrawListRule(3, ui::kLightGrey);
    for (;;) {
        const ui::UserInput in = ui::AwaitUserInput(dialogs.Ctx());
        if (in.button == 1 || (in.button == 0 && in.key == ui::kKeyEsc)) return true;
        if (in.button == 2) {
            dialogs.ClearListWindow(2);
            return false;
        }
    }
}

// The rows after the last line of the file get red markers: the text ends there.
void MarkTheEnd(ui::Context& ctx, int lastRow) {
    gfx::Graphics& gr = ctx.gr;
    ui::HiddenPointer hidden(ctx);
    gr.SetColor(ui::kRed);
    for (int k = lastRow + 1; k <= kListRows; ++k)
        gr.OutTextXY(337, 10 * k + 25, kMarker);
    gr.SetColor(ui::kBlack);
}

// Shows the open file page by page, to its end or until the user stops it, and closes it.
void ShowPages(ui::Dialogs& dialogs, dos::TextReader& reader) {
    std::string line;
    bool cut = false;
    int row = 0;
    while (reader.ReadLine(kViewWidth, line, cut)) {
        ShowViewLine(dialogs.Ctx(), ++row, line);
        // A full page waits only when another line follows it.
        if (row < kListRows || reader.AtEnd()) continue;
        if (StopsAtFullPage(dialogs)) {
            reader.Close();
            return;
        }
        row = 0;
    }
    MarkTheEnd(dialogs.Ctx(), row);
    reader.Close();
}

}  // namespace

void ViewTextFile(ui::Dialogs& dialogs, std::string_view path) {
    ui::Context& ctx = dialogs.Ctx();
    dialogs.OpenListWindow();
    dos::TextReader reader;
    ShowViewHeading(ctx, path, reader);
    if (reader.IsOpen()) ShowPages(dialogs, reader);
    dialogs.DrawListRule(3, ui::kRed);
    for (;;) {
        const ui::UserInput in = ui::AwaitUserInput(ctx);
        if (in.button == 1 || (in.button == 0 && in.key == ui::kKeyEsc)) break;
    }
    dialogs.CloseListWindow();
}

}  // namespace group
