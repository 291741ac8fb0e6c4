#pragma once
// What vo2tav writes for a model must read back in volink's TAV reader as that model: the
// top goal, the alternatives in order, every goal written with its subgoals in group order,
// and the stated bounds of those groups. Shared by the member-file targets.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos/io_error.h"
#include "vo2tav/extend_regions.h"
#include "vo2tav/model_element.h"
#include "vo2tav/tav_writer.h"
#include "volink/model/ahp_goal.h"
#include "volink/model/ahp_hierarchy.h"
#include "volink/model/tav_reader.h"

namespace fuzzcheck {

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// A name as the writer puts it on its line: line ends inside a quoted name become blanks.
inline std::string Written(std::string name) {
    std::replace(name.begin(), name.end(), '\n', ' ');
    return name;
}

inline void AppendOnce(std::vector<std::string>& names, const std::string& name) {
    if (names.size() < 13 && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

// Writes the model and reads it back; traps where the two disagree.
inline void CheckRoundTrip(const vo2tav::ConverterModel& m) {
    using vo2tav::kGridColumns;
    using vo2tav::kGridRows;
    std::string text;
    if (!vo2tav::WriteTav(m, text).ok) return;  // a refused model: its message is enough
    // FUZZ_TRACE=1 shows what was written, to follow a found input.
    if (std::getenv("FUZZ_TRACE")) std::fprintf(stderr, "--- written\n%s", text.c_str());

    // The model as the writer lays it out: the top element, the last row, the elements
    // whose (written) names are all distinct, which is when names identify them.
    const vo2tav::ModelElement* top = nullptr;
    int lastRow = -1;
    std::vector<std::string> all;
    bool distinct = true;
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c)
            if (const vo2tav::ModelElement* e = m.At(r, c)) {
                if (!top && e->connectionCount > 0) top = e;
                lastRow = r;
                const std::string name = Written(e->name);
                if (std::find(all.begin(), all.end(), name) != all.end()) distinct = false;
                all.push_back(name);
            }
    Check(top != nullptr);

    std::unique_ptr<model::AhpHierarchy> h;
    try {
        h = model::ReadTav(text, "VO2TAV.TAV");
    } catch (const dos::IoError&) {
        Check(false);  // every number vo2tav writes reads back
    }
    Check(h != nullptr);
    Check(h->TopGoal() != nullptr && h->TopGoal()->Name() == Written(top->name));

    // Alternatives: the elements of the last row that something above connects to.
    std::vector<std::string> alternatives;
    for (int c = 0; c < kGridColumns; ++c) {
        const vo2tav::ModelElement* e = m.At(lastRow, c);
        if (!e) continue;
        bool hasParent = false;
        for (int r = 0; r < lastRow && !hasParent; ++r)
            for (int pc = 0; pc < kGridColumns && !hasParent; ++pc)
                if (const vo2tav::ModelElement* p = m.At(r, pc))
                    hasParent = p->ConnectsTo(lastRow, c);
        if (hasParent) AppendOnce(alternatives, Written(e->name));
    }
    Check(h->Alternatives().Count() == static_cast<int>(alternatives.size()));
    for (int k = 0; k < h->Alternatives().Count(); ++k)
        Check(h->Alternatives()[k]->Name() == alternatives[static_cast<std::size_t>(k)]);
    if (!distinct) return;

    // Goals: every element with connections from the top row down to the row above the last.
    for (int r = top->row; r < lastRow; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            const vo2tav::ModelElement* e = m.At(r, c);
            if (!e || e->connectionCount == 0) continue;
            model::AhpGoal* g = h->FindGoal(Written(e->name));
            Check(g != nullptr);
            bool reachesLastRow = false;
            for (int k = 0; k < e->connectionCount; ++k)
                reachesLastRow =
                    reachesLastRow || e->connectionRows[static_cast<std::size_t>(k)] == lastRow;
            if (reachesLastRow) continue;  // a bottom goal: its group is the alternatives
            std::vector<std::string> subs;
            for (int k = 0; k < e->connectionCount; ++k) {
                const auto kk = static_cast<std::size_t>(k);
                AppendOnce(subs,
                           Written(m.At(e->connectionRows[kk], e->connectionColumns[kk])->name));
            }
            Check(g->Subgoals().Count() == static_cast<int>(subs.size()));
            for (int k = 0; k < g->Subgoals().Count(); ++k)
                Check(g->Subgoals()[k]->Name() == subs[static_cast<std::size_t>(k)]);
            // The group order is the connection order while no sub-element repeats.
            if (static_cast<int>(subs.size()) != e->connectionCount) continue;
            for (int i = 1; i <= e->connectionCount; ++i)
                for (int j = 1; j <= e->connectionCount; ++j) {
                    if (i == j) continue;
                    const float v = vo2tav::UpperRatio(*e, i, j);
                    if (!std::isfinite(v)) continue;
                    const double read = static_cast<double>(g->GetStatedBound(i, j));
                    // 9999.999 and more is no bound; a goal the reader's recomputation
                    // rebuilt holds the marker for it instead.
                    if (!engine::IsBound(v)) {
                        Check(!engine::IsBound(read));
                        continue;
                    }
                    Check(std::fabs(read - static_cast<double>(v)) <=
                          1e-9 * std::max(1.0, std::fabs(static_cast<double>(v))));
                }
        }
    }
}

}  // namespace fuzzcheck
