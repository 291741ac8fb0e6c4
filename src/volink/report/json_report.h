#pragma once
// The report as JSON data (layout: docs/report-json.md). Names are UTF-8 as the HTML shows
// them, each with its bytes in hex; numbers are JSON numbers that read back to the same
// double; a value with no number (no bound, not a number) is null.

#include <string>

#include "volink/report/report_model.h"

namespace report {

// The layout's version: raised when a field changes meaning or goes; new fields keep it.
inline constexpr int kJsonVersion = 1;

std::string FormatJsonReport(const ReportModel& model);

}  // namespace report
