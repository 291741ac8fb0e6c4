#pragma once
// The report as one self-contained HTML5 page: inline style sheet and SVG, no script, no
// font, nothing fetched from anywhere (its content security policy forbids every load).
// In order: the model's name and file, the hierarchy, the overall intervals, dominance and
// decision rules, then every goal of the hierarchy (the top goal, then the others in the
// hierarchy page's column order) with its members, bounds and local intervals, and last
// the goals outside the hierarchy. Prints on A4.

#include <string>

#include "volink/report/report_model.h"

namespace report {

std::string FormatHtmlReport(const ReportModel& model);

}  // namespace report
