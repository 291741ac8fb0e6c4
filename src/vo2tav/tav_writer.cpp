#include "vo2tav/tav_writer.h"

#include <vector>

#include "tavformat/tav_lines.h"
#include "vo2tav/extend_regions.h"

namespace vo2tav {

namespace {

namespace tav = tavformat;

constexpr int kMaxParents = 50;
constexpr int kLevelWidth = 120;
constexpr int kLeftX = 90;
constexpr int kTopY = 130;
constexpr int kStepY = 20;

// The elements in rows above e whose connection lists hold e's position, in row order.
std::vector<const ModelElement*> Parents(const ConverterModel& model, const ModelElement& e) {
    std::vector<const ModelElement*> parents;
    for (int r = 0; r < e.row; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            const ModelElement* p = model.At(r, c);
            if (p && p->ConnectsTo(e.row, e.column)) {
                parents.push_back(p);
                // The scan ends at kMaxParents, so an element with more parents keeps the first
                // fifty in row order, then column order.
                if (parents.size() == kMaxParents) return parents;
            }
        }
    }
    return parents;
}

const std::string& NameOf(const ModelElement* e) {
    return e->name;
}

// A ratio that is not finite is no bound: it gets no line. A ratio of 0 or below (or NaN)
// bounds nothing in volink and is counted.
void WriteConstraints(tav::TavLines& w, const ModelElement& e, int& dropped) {
    w.Line(tav::kConstraints);
    const int n = e.connectionCount;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (j == i) continue;
            const float v = UpperRatio(e, i, j);
            w.FloatConstraint(i, v, j);
            if (!(v > 0)) ++dropped;
        }
    }
    w.EndFloatConstraints();
    w.End();
}

// Where the hierarchy lies in the grid: its top element (the first with connections, in
// row order) and the last row that holds an element.
struct Extent {
    const ModelElement* top = nullptr;
    int lastRow = -1;
};

Extent FindExtent(const ConverterModel& model) {
    Extent extent;
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            const ModelElement* e = model.At(r, c);
            if (!e) continue;
            if (!extent.top && e->connectionCount > 0) extent.top = e;
            extent.lastRow = r;
        }
    }
    return extent;
}

int LevelX(int row, const Extent& extent) {
    return (row - extent.top->row) * kLevelWidth + kLeftX;
}

// The elements of the last row with a parent, stacked in one column.
void WriteAlternatives(tav::TavLines& w, const ConverterModel& model, const Extent& extent) {
    w.Line(tav::kAlternatives);
    int a = 0;
    for (int c = 0; c < kGridColumns; ++c) {
        const ModelElement* e = model.At(extent.lastRow, c);
        if (!e || Parents(model, *e).empty()) continue;
        w.Name(e->name);
        w.Position(LevelX(extent.lastRow, extent), a++ * kStepY + kTopY);
    }
    w.End();
}

// The goal section of e, the g-th goal of its row. On a failure the lines before it stay
// and the message is returned.
std::string WriteGoal(tav::TavLines& w, const ConverterModel& model, const Extent& extent,
                      const ModelElement& e, int g, int& dropped) {
    w.Line(tav::kGoal);
    w.Name(e.name);
    w.Position(LevelX(e.row, extent), g * kStepY + kTopY);
    w.NameList(tav::kSupergoals, Parents(model, e), NameOf);

    const int n = e.connectionCount;
    bool reachesLastRow = false;
    for (int k = 0; k < n; ++k)
        if (e.connectionRows[static_cast<std::size_t>(k)] == extent.lastRow) reachesLastRow = true;
    // A goal over the last row compares the alternatives: it has no SUBGOALS section.
    if (!reachesLastRow) {
        w.Line(tav::kSubgoals);
        for (int k = 0; k < n; ++k) {
            const int cr = e.connectionRows[static_cast<std::size_t>(k)];
            const int cc = e.connectionColumns[static_cast<std::size_t>(k)];
            const ModelElement* sub = model.At(cr, cc);
            if (!sub) {
                return "No element at connection @" + std::to_string(cr) + "," +
                       std::to_string(cc) + " of element " + e.name;
            }
            w.Name(sub->name);
        }
        w.End();
    }

    if (e.mode != WeightingMode::kPairwise)
        return "Non-pairwise weighting mode in element " + e.name;
    WriteConstraints(w, e, dropped);
    return {};
}

WriteResult Failure(std::string message) {
    return {false, std::move(message) + "\r\n"};
}

}  // namespace

WriteResult WriteTav(const ConverterModel& model, std::string& out) {
    tav::TavLines w(out);
    w.Line(tav::kHierarchy);
    w.Name("vo2tav.tav");
    const Extent extent = FindExtent(model);
    if (!extent.top) return Failure("Cannot find topelement of hierarcy");
    w.Line(tav::kTopGoal);
    w.Name(extent.top->name);
    if (extent.lastRow - extent.top->row < 1) return Failure("No elemets in hierarcy");

    WriteAlternatives(w, model, extent);
    int dropped = 0;
    for (int r = extent.lastRow - 1; r >= extent.top->row; --r) {
        int g = 0;
        for (int c = 0; c < kGridColumns; ++c) {
            const ModelElement* e = model.At(r, c);
            if (!e || e->connectionCount == 0) continue;
            if (std::string failure = WriteGoal(w, model, extent, *e, g++, dropped);
                !failure.empty())
                return Failure(std::move(failure));
        }
    }
    w.End();
    return {true, {}, dropped};
}

}  // namespace vo2tav
