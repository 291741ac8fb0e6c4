#pragma once
// Writing TAV interval model files: CR LF line ends, numbers in the 17-character exponent
// form, goal sections in goal-list order, and a WEIGHTS section when there is a top goal.

#include <string>
#include <string_view>

#include "volink/model/ahp_hierarchy.h"

namespace model {

// The file text of the hierarchy saved under saveName (the name line of the file).
std::string FormatTav(const AhpHierarchy& hierarchy, std::string_view saveName);

// One constraint line: "1  5.0000000000E+00 2" for w_1 <= 5 w_2 (without line end).
std::string FormatConstraintLine(int i, engine::Real v, int j);

// The line that ends every list and section: an element of that name would end the list it
// is written in, and the file would not read back.
inline constexpr std::string_view kListEnd = "END";
inline bool StorableName(std::string_view name) {
    return name != kListEnd;
}

// The line that ends every constraint list.
inline constexpr std::string_view kConstraintTerminator = "0  0.0000000000E+00 0";

}  // namespace model
