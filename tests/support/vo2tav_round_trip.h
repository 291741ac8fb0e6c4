#pragma once
// What the converter writes for a model must read back in volink's TAV reader as that
// model, for the converter's round-trip test and the member-file fuzz targets: the first
// difference in words, or nothing.
//
// "That model" is: the hierarchy "vo2tav.tav"; the top element as the top goal; as the
// alternatives, the elements of the last row that something above connects to, in column
// order (the first 13 of distinct names); and, when all names are distinct (names then
// identify elements), every element with connections from the top row to the row above the
// last as a goal, its parents in row order as its supergoals, the elements it connects to
// as its subgoals unless one lies in the last row (none then), and, for the member indices
// 1..13 of its connection list, each ratio bound written exactly as the 32-bit value it was,
// and no bound where none was written. Names are compared as the name lines hold them,
// with a line end of a quoted name as a blank. Where reading computes a goal (one reached
// from the top goal), the bounds beyond its group and the values of 9999.999 and more are
// no bound.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "support/tav_round_trip.h"
#include "vo2tav/extend_regions.h"
#include "vo2tav/model_element.h"
#include "volink/engine/real.h"
#include "volink/model/ahp_hierarchy.h"

namespace vo2tav::testing {

// A name as the writer puts it on its line.
inline std::string Written(std::string name) {
    std::replace(name.begin(), name.end(), '\n', ' ');
    return name;
}

// The names as a list of the reader holds them: each once, at most 13.
inline void AppendOnce(std::vector<std::string>& names, const std::string& name) {
    if (names.size() < 13 && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

inline std::string NamesDifference(const std::vector<std::string>& expected,
                                   const model::ElementList& read) {
    if (static_cast<int>(expected.size()) != read.Count())
        return std::to_string(expected.size()) + " names read back as " +
               std::to_string(read.Count());
    for (int k = 0; k < read.Count(); ++k)
        if (read[k]->Name() != expected[static_cast<std::size_t>(k)])
            return "name " + std::to_string(k + 1) + " read back as \"" + read[k]->Name() + "\"";
    return {};
}

inline bool HasParent(const ConverterModel& m, int row, int column) {
    for (int r = 0; r < row; ++r)
        for (int c = 0; c < kGridColumns; ++c)
            if (const ModelElement* p = m.At(r, c); p && p->ConnectsTo(row, column)) return true;
    return false;
}

inline std::string ConverterBoundsDifference(const ModelElement& e, const model::AhpGoal& g,
                                             bool reached) {
    const int n = e.connectionCount;
    const int group = g.GroupSize();
    for (int i = 1; i <= engine::kMaxGroup; ++i) {
        for (int j = 1; j <= engine::kMaxGroup; ++j) {
            const float v = i != j && i <= n && j <= n ? UpperRatio(e, i, j) : NAN;
            const bool kept =
                std::isfinite(v) && engine::IsBound(v) && (!reached || (i <= group && j <= group));
            const double read = g.GetStatedBound(i, j);
            if (kept ? static_cast<float>(read) == v : !engine::IsBound(read)) continue;
            char text[160];
            std::snprintf(text, sizeof text,
                          "element \"%s\": bound %d,%d of %.9g read back as %.17g", e.name.c_str(),
                          i, j, static_cast<double>(v), read);
            return text;
        }
    }
    return {};
}

inline std::string WrittenModelDifference(const ConverterModel& m, const model::AhpHierarchy& h) {
    if (h.Name() != "vo2tav.tav") return "name read back as \"" + h.Name() + "\"";
    const ModelElement* top = nullptr;
    int lastRow = -1;
    std::vector<std::string> all;
    bool distinct = true;
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c)
            if (const ModelElement* e = m.At(r, c)) {
                if (!top && e->connectionCount > 0) top = e;
                lastRow = r;
                const std::string name = Written(e->name);
                if (std::find(all.begin(), all.end(), name) != all.end()) distinct = false;
                all.push_back(name);
            }
    if (!top) return "written without a top element";
    if (!h.TopGoal() || h.TopGoal()->Name() != Written(top->name)) return "top goal differs";

    std::vector<std::string> alternatives;
    for (int c = 0; c < kGridColumns; ++c)
        if (const ModelElement* e = m.At(lastRow, c); e && HasParent(m, lastRow, c))
            AppendOnce(alternatives, Written(e->name));
    if (std::string d = NamesDifference(alternatives, h.Alternatives()); !d.empty())
        return "alternatives: " + d;
    if (!distinct) return {};

    const std::unordered_set<const model::AhpGoal*> reached = model::testing::ReachedGoals(h);
    for (int r = top->row; r < lastRow; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            const ModelElement* e = m.At(r, c);
            if (!e || e->connectionCount == 0) continue;
            const model::AhpGoal* g = h.FindGoal(Written(e->name));
            if (!g) return "element \"" + e->name + "\" not read back as a goal";
            std::vector<std::string> parents, subs;
            for (int pr = 0; pr < r; ++pr)
                for (int pc = 0; pc < kGridColumns; ++pc)
                    if (const ModelElement* p = m.At(pr, pc); p && p->ConnectsTo(r, c))
                        AppendOnce(parents, Written(p->name));
            bool reachesLastRow = false;
            for (int k = 0; k < e->connectionCount; ++k) {
                const auto kk = static_cast<std::size_t>(k);
                reachesLastRow = reachesLastRow || e->connectionRows[kk] == lastRow;
                if (const ModelElement* sub = m.At(e->connectionRows[kk], e->connectionColumns[kk]))
                    AppendOnce(subs, Written(sub->name));
            }
            if (reachesLastRow) subs.clear();  // a bottom goal: its group is the alternatives
            std::string d = NamesDifference(parents, g->Supergoals());
            if (!d.empty()) return "element \"" + e->name + "\": supergoals: " + d;
            if (!(d = NamesDifference(subs, g->Subgoals())).empty())
                return "element \"" + e->name + "\": subgoals: " + d;
            if (!(d = ConverterBoundsDifference(*e, *g, reached.contains(g))).empty()) return d;
        }
    }
    return {};
}

}  // namespace vo2tav::testing
