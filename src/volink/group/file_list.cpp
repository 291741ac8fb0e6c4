// Pages, mouse areas and drawing of the list window's entries.

#include "volink/group/file_list.h"

namespace group {

// Converts between list positions, pages and screen places for the list window. ListWindowHit
// turns a press into a slot and DrawListPage puts entries at the same places, so their column
// width of 112 and row height of 10 must change together.
bool FollowsPage(const FileList& list, int page) {
    return static_cast<std::size_t>(kEntriesPerPage) * static_cast<std::size_t>(page) <
           list.Count();
}

ListHit ListWindowHit(int x, int y) {
    ListHit hit;
    if (!(x > 5 && x < 338 && y > 5 && y < 345)) return hit;
    if (y > 25) {
        // For x = 120 and y = 50 the column is 118 / 112 = 1 and the row 25 / 10 + 1 = 3, giving
        // slot 35.
        const int column = (x - 2) / 112;
        const int row = (y - 25) / 10 + 1;
        hit.area = ListHit::Area::kEntry;
        hit.slot = kListRows * column + row;
    } else if (y < 20) {
        if (x >= 234)
            hit.area = ListHit::Area::kEndButtons;
        else if (x >= 122)
            hit.area = ListHit::Area::kPageButtons;
    }
    return hit;
}

void DrawListPage(ui::Dialogs& dialogs, const FileList& list, int page, bool clear) {
    ui::Context& ctx = dialogs.Ctx();
    ui::HiddenPointer hidden(ctx);
    gfx::Graphics& gr = ctx.gr;
    if (clear) dialogs.ClearListWindow(2);
    dialogs.DrawListRule(4, ui::kRed);
    gr.SetTextJustify(gfx::kLeftText, gfx::kBottomText);
    const std::size_t first = static_cast<std::size_t>(kEntriesPerPage) * (page - 1);
    for (int k = 1; k <= kEntriesPerPage && first + k <= list.Count(); ++k) {
        const FileEntry& entry = list.entries[first + k - 1];
        // The reverse of ListWindowHit: k = 35 gives column 1 and row 3, drawn at (122, 55).
        const int column = (k - 1) / kListRows;
        const int row = k - kListRows * column;
        gr.SetColor(entry.marked ? ui::kRed : ui::kBlack);
        gr.OutTextXY(112 * column + 10, 10 * row + 25,
                     std::string_view(entry.name).substr(0, kShownNameLength));
    }
    gr.SetColor(ui::kBlack);
    dialogs.DrawListRule(3, FollowsPage(list, page) ? ui::kLightGrey : ui::kRed);
}

}  // namespace group
