#pragma once
// The list of names the list window shows, its pages and its mouse areas.

#include <cstddef>
#include <string>
#include <vector>

#include "volink/ui/dialogs.h"

namespace group {

inline constexpr std::size_t kMaxListEntries = 100;
inline constexpr int kListRows = 32;
inline constexpr int kListColumns = 3;
inline constexpr int kEntriesPerPage = kListRows * kListColumns;
inline constexpr std::size_t kShownNameLength = 30;

struct FileEntry {
    std::string name;  // kept whole; cut to kShownNameLength only when drawn
    bool marked = false;
};

struct FileList {
    std::vector<FileEntry> entries;  // at most kMaxListEntries; empty after a cancel

    std::size_t Count() const { return entries.size(); }
    bool Full() const { return entries.size() >= kMaxListEntries; }
};

// Pages are numbered from 1; page p shows entries 96 (p - 1) + 1 .. 96 p. True when
// entries follow page p.
bool FollowsPage(const FileList& list, int page);

// What a press at (x, y) means in the list window.
struct ListHit {
    enum class Area { kNothing, kEntry, kPageButtons, kEndButtons };
    Area area = Area::kNothing;
    int slot = 0;  // kEntry: 1..96, the place on the page (column-major)
};
ListHit ListWindowHit(int x, int y);

// Draws page `page` of the list into the open list window: the body cleared first when
// `clear` (a page change), the column rules, every entry of the page (marked ones red)
// and the page indicator (open when a further page follows). Without clearing, entries are
// written over themselves, so only a change of marks shows.
void DrawListPage(ui::Dialogs& dialogs, const FileList& list, int page, bool clear);

}  // namespace group
