#pragma once
// Writing TAV interval model files: CR LF line ends, numbers in the 17-character exponent
// form, goal sections in goal-list order, and a WEIGHTS section when there is a top goal.

#include <string>
#include <string_view>

#include "tavformat/keywords.h"
#include "volink/model/ahp_hierarchy.h"

namespace model {

// The file text of the hierarchy saved under saveName (the name line of the file).
std::string FormatTav(const AhpHierarchy& hierarchy, std::string_view saveName);

// Whether an element may take the name: the file could not hold every name as a list entry.
using tavformat::StorableName;

}  // namespace model
