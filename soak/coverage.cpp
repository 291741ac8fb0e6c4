/*
 * Turns what the screen shows and which clicks were dispatched into named counters. Observe probes
 * a few pixels of the visible page and, when the kind of dialog changes, may count the new one
 * under a name picked from the last main loop click; Dispatched counts the clicks themselves. Both
 * feed one map, which Of and Print read. The kind of dialog and the page are kept from one event
 * to the next, so a dialog that stays up is not counted again.
 */
#include "soak/coverage.h"

#include "volink/shell/screen_layout.h"
#include "volink/ui/context.h"

namespace soak {
namespace {

enum Shown { kNothing, kBox, kCommandLine, kList };

// Pixels lie row by row, and x and y are not checked, so they must be on the screen.
int At(const gfx::Screen& s, int x, int y) {
    const int page = s.visualPage == 1 ? 1 : 0;
    return s.pages[page][y * gfx::kScreenWidth + x];
}

// The list window lies over the command line box, which lies over nothing else; the
// message box may lie over either.
Shown Recognise(const gfx::Screen& s) {
    // The order of the tests follows what covers what: the message box first, then the list
    // window, then the command line box.
    if (At(s, 82, 101) == ui::kBlack && At(s, 84, 103) == ui::kWhite &&
        At(s, 556, 143) == ui::kWhite && At(s, 558, 145) == ui::kBlack)
        return kBox;
    if (At(s, 330, 300) == ui::kLightGrey && At(s, 10, 30) == ui::kLightGrey) return kList;
    if (At(s, 620, 330) == ui::kGreen && At(s, 196, 153) == ui::kGreen) return kCommandLine;
    return kNothing;
}

std::string BoxName(const MainClick& c) {
    using namespace shell;
    if (c.code == kCodeExit && c.left) return "dialog: quit question";
    if (c.code == kCodeAddAlt && !c.left) return "dialog: log info (LogInfo)";
    if (c.code == kCodeRemove && !c.left) return "dialog: timer (Timer)";
    if (c.code == kCodeWork && !c.left && c.page == 0)
        return "dialog: element name (new goal or alternative)";
    if (c.code == kCodeWeights && !c.left) return "dialog: weights file name";
    if ((c.code == kCodeLoad || c.code == kCodeSave) && c.left)
        return "dialog: message over load/save";
    if ((c.code == kCodeLoad && !c.left) || (c.code == kCodeDone && !c.left))
        return "dialog: message over group command";
    return "dialog: other message box";
}

std::string CommandLineName(const MainClick& c) {
    using namespace shell;
    if (c.code == kCodeLoad && c.left) return "dialog: load (command line box, file help)";
    if (c.code == kCodeSave && c.left) return "dialog: save (command line box, file help)";
    // The left button on LOAD has returned above, so here LOAD means the right button, DONE
    // either.
    if (c.code == kCodeLoad || c.code == kCodeDone)
        return "dialog: group command (command line box, group help)";
    return "dialog: command line box (opened otherwise)";
}

}  // namespace

void Coverage::Observe(const gfx::Screen& screen, const MainClick& last) {
    const Shown now = Recognise(screen);
    if (now != shown_) {
        if (now == kBox) Count(BoxName(last));
        // Going from the command line box to the list and back counts the box once.
        if (now == kCommandLine && shown_ != kList && shown_ != kBox) Count(CommandLineName(last));
        if (now == kList) Count("dialog: list window (file list or viewer)");
        shown_ = now;
    }
    const int page = screen.visualPage == 1 ? 1 : 0;
    if (page != page_ && page == 1) Count("page: comparison page opened");
    page_ = page;
    Count(page == 0 ? "page: events on the hierarchy page" : "page: events on the comparison page");
}

void Coverage::Dispatched(const MainClick& c) {
    using namespace shell;
    static const char* const kNames[] = {"",       "panel/list", "weights panel", "work area",
                                         "LOAD",   "SAVE",       "NEW",           "ADD ALT",
                                         "REMOVE", "EXIT",       "DONE"};
    // Codes outside 1 to 10 become "none", which keeps the index inside the table.
    const std::string label = c.code >= 1 && c.code <= 10 ? kNames[c.code] : "none";
    Count("click: page " + std::to_string(c.page) + " " + label + (c.left ? " left" : " right"));
}

std::uint64_t Coverage::Of(const std::string& what) const {
    // A lookup with find adds no zero entry for Print to show.
    auto it = counts_.find(what);
    return it == counts_.end() ? 0 : it->second;
}

void Coverage::Print(std::ostream& out) const {
    for (const auto& [what, n] : counts_)
        out << "  " << what << ": " << n << "\n";
}

}  // namespace soak
