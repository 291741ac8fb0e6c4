#pragma once
// Models made in memory and laid out as a load lays them out, for the cases a file can
// give and clicks cannot (alternatives among goals, boxes closer than the editor places
// them, links to the left).

#include <cstdint>
#include <memory>
#include <utility>

#include "editor_page.h"

namespace editortest {

template <typename Build>
void LoadBuilt(EditorPage& p, Build build) {
    auto hierarchy = model::AhpHierarchy::NewHierarchy("BUILT");
    build(*hierarchy);
    shell::DisposeModel(p.program.Hierarchy);
    p.program.Hierarchy.CurrentModel = std::move(hierarchy);
    shell::BuildLayout(p.program.Hierarchy);
}

inline void Put(model::AhpAlternative* e, int x, int y) {
    ASSERT_TRUE(e);
    e->X = static_cast<std::int16_t>(x);
    e->Y = static_cast<std::int16_t>(y);
}

}  // namespace editortest
