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
                if (parents.size() == kMaxParents) return parents;
            }
        }
    }
    return parents;
}

WriteResult Failure(std::string message) {
    return {false, std::move(message) + "\r\n"};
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

}  // namespace

WriteResult WriteTav(const ConverterModel& model, std::string& out) {
    tav::TavLines w(out);
    int dropped = 0;
    w.Line(tav::kHierarchy);
    w.Name("vo2tav.tav");

    const ModelElement* top = nullptr;
    int lastRow = -1;
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            const ModelElement* e = model.At(r, c);
            if (!e) continue;
            if (!top && e->connectionCount > 0) top = e;
            lastRow = r;
        }
    }
    if (!top) return Failure("Cannot find topelement of hierarcy");
    w.Line(tav::kTopGoal);
    w.Name(top->name);
    const int topRow = top->row;
    if (lastRow - topRow < 1) return Failure("No elemets in hierarcy");

    w.Line(tav::kAlternatives);
    int alternatives = 0;
    for (int c = 0; c < kGridColumns; ++c) {
        const ModelElement* e = model.At(lastRow, c);
        if (!e || Parents(model, *e).empty()) continue;
        w.Name(e->name);
        w.Position((lastRow - topRow) * kLevelWidth + kLeftX, alternatives * kStepY + kTopY);
        ++alternatives;
    }
    w.End();

    for (int r = lastRow - 1; r >= topRow; --r) {
        int g = 0;
        for (int c = 0; c < kGridColumns; ++c) {
            const ModelElement* e = model.At(r, c);
            if (!e || e->connectionCount == 0) continue;
            w.Line(tav::kGoal);
            w.Name(e->name);
            w.Position((r - topRow) * kLevelWidth + kLeftX, g * kStepY + kTopY);
            ++g;
            w.NameList(tav::kSupergoals, Parents(model, *e), NameOf);

            const int n = e->connectionCount;
            bool reachesLastRow = false;
            for (int k = 0; k < n; ++k)
                if (e->connectionRows[static_cast<std::size_t>(k)] == lastRow)
                    reachesLastRow = true;
            if (!reachesLastRow) {
                w.Line(tav::kSubgoals);
                for (int k = 0; k < n; ++k) {
                    const int cr = e->connectionRows[static_cast<std::size_t>(k)];
                    const int cc = e->connectionColumns[static_cast<std::size_t>(k)];
                    const ModelElement* sub = model.At(cr, cc);
                    if (!sub) {
                        return Failure("No element at connection @" + std::to_string(cr) + "," +
                                       std::to_string(cc) + " of element " + e->name);
                    }
                    w.Name(sub->name);
                }
                w.End();
            }

            if (e->mode != WeightingMode::kPairwise)
                return Failure("Non-pairwise weighting mode in element " + e->name);
            WriteConstraints(w, *e, dropped);
        }
    }
    w.End();
    return {true, {}, dropped};
}

}  // namespace vo2tav
