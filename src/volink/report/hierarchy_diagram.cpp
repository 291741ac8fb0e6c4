/*
 * Lays out the hierarchy as boxes and writes them as SVG. Goals and alternatives become one list
 * of boxes, which are given a width per column and a height from their stored y, then linked and
 * drawn. Positions must be complete before any link is written, because a link needs the
 * coordinates of both of its boxes. The drawing's size comes from the same layout pass, so that
 * pass also has to run before the opening tag.
 */
#include "volink/report/hierarchy_diagram.h"

#include <algorithm>
#include <map>
#include <vector>

#include "volink/report/report_text.h"
#include "volink/report/svg.h"

namespace report {
namespace {

constexpr double kCharWidth = 7.3;  // of the 12-pixel monospace text, with room to spare
constexpr double kBoxHeight = 20;
constexpr double kMinBoxWidth = 100;
constexpr double kColumnGap = 80;
constexpr double kMargin = 10;
constexpr double kLongestGap = 60;  // in stored pixels; longer gaps are shortened to this
// Stretching stored heights by 20/16 or more keeps boxes that did not overlap on the page from
// overlapping here; 1.4 leaves a little extra room.
constexpr double kYScale = 1.4;     // the page's boxes are 16 pixels high, these 20
constexpr double kMinPitch = 26;

struct Box {
    bool goal = false;
    int index = 0;
    int column = 0, row = 0;
    int storedY = 0;
    double x = 0, y = 0, width = 0;  // left edge, centre line
};

double TextWidth(const std::string& name, bool withIndex) {
    // One character per byte of a name.
    const double chars = static_cast<double>(name.size()) + (withIndex ? 5 : 0);
    // The 16 is padding, and a goal gets 5 more characters for its index. A goal with a 10-byte
    // name needs 15 * 7.3 + 16 = 125.5, while an alternative with the same name needs 89 and gets
    // the minimum of 100.
    return std::max(kMinBoxWidth, chars * kCharWidth + 16);
}

// Stored heights mapped so that their order stays and no gap exceeds kLongestGap.
std::map<int, double> ShortenedHeights(const std::vector<Box>& boxes) {
    // The map sorts the heights and merges equal ones, so elements at one stored height share one
    // line across all columns.
    std::map<int, double> y;
    for (const Box& b : boxes)
        y[b.storedY] = 0;
    double at = 0;
    int previous = 0;
    bool first = true;
    for (auto& [stored, shown] : y) {
        // Stored heights 100, 130 and 400 become 0, 42 and 126: the gap of 30 is only scaled, the
        // gap of 270 is first cut to 60.
        if (!first) at += std::min<double>(stored - previous, kLongestGap) * kYScale;
        shown = at;
        previous = stored;
        first = false;
    }
    return y;
}

}  // namespace

std::string HierarchyDiagram(const ReportModel& model) {
    std::vector<Box> boxes;
    for (int g = 0; g < static_cast<int>(model.goals.size()); ++g) {
        const ReportGoal& goal = model.goals[static_cast<std::size_t>(g)];
        boxes.push_back({true, g, goal.column, goal.row, goal.y});
    }
    for (int a = 0; a < static_cast<int>(model.alternatives.size()); ++a) {
        const ReportAlternative& alt = model.alternatives[static_cast<std::size_t>(a)];
        boxes.push_back({false, a, alt.column, alt.row, alt.y});
    }
    const auto nameOf = [&](const Box& b) -> const std::string& {
        return b.goal ? model.goals[static_cast<std::size_t>(b.index)].name
                      : model.alternatives[static_cast<std::size_t>(b.index)].name;
    };

    const std::map<int, double> heights = ShortenedHeights(boxes);
    std::vector<double> columnWidth(static_cast<std::size_t>(model.columns), kMinBoxWidth);
    // These pointers, and the ones in goalBox and altBox below, point into boxes, so nothing may
    // be added to it from here on.
    std::vector<std::vector<Box*>> columns(static_cast<std::size_t>(model.columns));
    for (Box& b : boxes) {
        auto& width = columnWidth[static_cast<std::size_t>(b.column)];
        width = std::max(width, TextWidth(nameOf(b), b.goal));
        columns[static_cast<std::size_t>(b.column)].push_back(&b);
    }
    double x = kMargin, right = kMargin, bottom = kMargin;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        std::sort(columns[c].begin(), columns[c].end(),
                  [](const Box* a, const Box* b) { return a->row < b->row; });
        // Starting one pitch above zero lets the first box of a column take its own height, as the
        // pitch rule then asks only for 0.
        double last = -kMinPitch;
        for (Box* b : columns[c]) {
            b->x = x;
            b->width = columnWidth[c];
            // A box keeps its mapped height unless it would come too close to the one above. Two
            // boxes of one column that both map to 0 land at 20 and 46, and a box pushed down can
            // push those after it.
            b->y = std::max(kMargin + kBoxHeight / 2 + heights.at(b->storedY), last + kMinPitch);
            last = b->y;
            bottom = std::max(bottom, b->y + kBoxHeight / 2 + kMargin);
        }
        // The right edge leaves out the gap, which belongs only between columns.
        right = x + columnWidth[c] + kMargin;
        x += columnWidth[c] + kColumnGap;
    }

    std::vector<const Box*> goalBox(model.goals.size()), altBox(model.alternatives.size());
    for (const Box& b : boxes)
        (b.goal ? goalBox : altBox)[static_cast<std::size_t>(b.index)] = &b;

    std::string out = svg::Open(right, bottom, "hierarchy", "The hierarchy");
    // Links first, so the boxes lie over their ends.
    for (const Box* from : goalBox) {
        const ReportGoal& goal = model.goals[static_cast<std::size_t>(from->index)];
        const std::string cls = goal.inHierarchy ? "link" : "link outside";
        for (const ReportMember& m : goal.members) {
            // A member with a negative index has no box, and the cast below would turn the index
            // into a huge subscript.
            if (m.index < 0) continue;
            const Box* to = (m.isGoal ? goalBox : altBox)[static_cast<std::size_t>(m.index)];
            out += svg::Line(from->x + from->width, from->y, to->x, to->y, cls);
        }
    }
    for (const Box& b : boxes) {
        std::string cls = "box";
        if (b.goal) {
            const ReportGoal& goal = model.goals[static_cast<std::size_t>(b.index)];
            if (goal.isTop) cls += " top";
            if (!goal.inHierarchy) cls += " outside";
        } else {
            cls += " alternative";
        }
        // A box's y is its centre line, while the rectangle starts at its top edge, hence half the
        // height is taken off.
        out += svg::Rect(b.x, b.y - kBoxHeight / 2, b.width, kBoxHeight, cls);
        out += svg::Text(b.x + 6, b.y + 4, EscapeHtml(NameUtf8(nameOf(b))), "label");
        if (b.goal) {
            const ReportGoal& goal = model.goals[static_cast<std::size_t>(b.index)];
            out += svg::Text(b.x + b.width - 6, b.y + 4, goal.ambiguityText, "index", "end");
        }
    }
    out += svg::kClose;
    return out;
}

}  // namespace report
