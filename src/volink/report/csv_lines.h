#pragma once
// The batch modes' tables as CSV (RFC 4180): a header line, then one record per line, every
// line ended by CR LF. Names are UTF-8 as the report shows them; numbers in the shortest
// form that reads back to the same double.

#include <string>
#include <string_view>

#include "volink/model/ahp_hierarchy.h"

namespace report {

// The field as it is, or in double quotes (with its quotes doubled) when it holds a quote,
// a comma, a CR or an LF.
std::string CsvField(std::string_view text);

// "0.25", "1e-07", "-0.09340175953"; "nan", "inf" and "-inf" for the values no number is.
std::string CsvNumber(double value);

// "alternative,lower,upper", then per alternative its name and its interval under the top
// goal, in model order; the header alone without a top goal.
std::string FormatWeightsCsv(const model::AhpHierarchy& hierarchy);

// "alternative,other,low,high", then for every ordered pair (i, j), i != j, in the order of
// the dominance lines, the range of w_i - w_j under the top goal; the header alone without a
// top goal or with fewer than two alternatives.
std::string FormatDominanceCsv(const model::AhpHierarchy& hierarchy);

}  // namespace report
