#pragma once
// The lines of a weights output file: per alternative, its name, a TAB, the lower bound, a
// TAB and the upper bound of its interval under the top goal, the bounds in the
// 17-character exponent form, each line ended by CR LF.

#include <string>
#include <string_view>

#include "volink/engine/weight_interval.h"
#include "volink/model/ahp_hierarchy.h"

namespace model {

// A name as an output line shows it: each control byte (TAB, CR, LF, ESC, DEL, ...) as a
// blank, every other byte as it is.
std::string LineName(std::string_view name);

// One line without its line end: "Car A\t 2.5000000000E-01\t 4.0000000000E-01". Each control
// byte of the name (TAB, CR, LF, ESC, DEL, ...) is written as a blank; every other byte as
// it is.
std::string FormatWeightsLine(std::string_view name, const engine::WeightInterval& interval);

// Every alternative's line with CR LF, in model order; empty without a top goal.
std::string FormatWeightsLines(const AhpHierarchy& hierarchy);

}  // namespace model
