#pragma once
// The few SVG elements the report draws with, as text. Styles come from classes the page's
// style sheet defines; text handed in must already be escaped.

#include <string>
#include <string_view>

namespace report::svg {

// A coordinate with at most two decimals, no trailing zeros: "12.5", "-3", "0".
std::string Num(double v);

// An <svg> whose user units are CSS pixels (width and height as the viewBox), so it shows
// at its size and scales down with the page; `label` names it for screen readers.
// `attributes` are added as written.
std::string Open(double width, double height, std::string_view cls, std::string_view label,
                 std::string_view attributes = "");
inline constexpr std::string_view kClose = "</svg>\n";

std::string Rect(double x, double y, double width, double height, std::string_view cls);
std::string Line(double x1, double y1, double x2, double y2, std::string_view cls);
// anchor: "start", "middle" or "end"; y is the text's baseline.
std::string Text(double x, double y, std::string_view escaped, std::string_view cls,
                 std::string_view anchor = "start");

}  // namespace report::svg
