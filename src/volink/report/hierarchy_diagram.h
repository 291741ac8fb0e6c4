#pragma once
// The hierarchy as an SVG diagram in the manner of the hierarchy page: its columns of boxes
// from left to right, each box at its stored height (long gaps shortened, boxes kept
// apart), a goal's ambiguity index in its box, and lines from each goal to its members.
// Goals outside the hierarchy are drawn dashed; the top goal's box is drawn heavier.

#include <string>

#include "volink/report/report_model.h"

namespace report {

std::string HierarchyDiagram(const ReportModel& model);

}  // namespace report
