#pragma once
// The soak's check of the hierarchy page's layout against the model it shows.

#include <string>

#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/hierarchy_layout.h"

namespace soak {

// Every element of the model in exactly one column and nothing else in the columns; no
// column empty; the alternatives, and only they, in the alternatives column; each
// element at its column's x, the elements of a column from the top down; the marked
// element in its column and the only one highlighted; no element state kept beyond the
// elements shown. An empty text when all holds, otherwise what does not.
std::string CheckLayout(const shell::HierarchyLayout& layout, const model::AhpHierarchy& model);

}  // namespace soak
