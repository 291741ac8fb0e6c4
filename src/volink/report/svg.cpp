/*
 * Writes SVG elements as strings, one function per element, with every coordinate passed through
 * Num so that numbers look alike. Nothing is kept between calls: the caller joins the pieces and
 * ends what Open began with kClose.
 */
#include "volink/report/svg.h"

#include <cmath>
#include <cstdio>

namespace report::svg {

std::string Num(double v) {
    // "nan" or "inf" is no valid SVG number, so such a value is drawn at 0.
    if (!std::isfinite(v)) v = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string out = text;
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
    // Comes after the trimming, which is what produces this form: -0.004 prints as "-0.00" and
    // shrinks to "-0".
    if (out == "-0") out = "0";
    return out;
}

namespace {

std::string Class(std::string_view cls) {
    // The leading blank belongs to the attribute, so an empty class leaves no trace in the tag.
    return cls.empty() ? "" : " class=\"" + std::string(cls) + "\"";
}

}  // namespace

std::string Open(double width, double height, std::string_view cls, std::string_view label,
                 std::string_view attributes) {
    // Inline in HTML: no namespace declaration, so the page names no address at all.
    return "<svg" + Class(cls) + " width=\"" + Num(width) + "\" height=\"" + Num(height) +
           "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) + "\" role=\"img\" aria-label=\"" +
           std::string(label) + "\"" + (attributes.empty() ? "" : " " + std::string(attributes)) +
           ">\n";
}

std::string Rect(double x, double y, double width, double height, std::string_view cls) {
    return "<rect" + Class(cls) + " x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" +
           Num(width) + "\" height=\"" + Num(height) + "\"/>\n";
}

std::string Line(double x1, double y1, double x2, double y2, std::string_view cls) {
    return "<line" + Class(cls) + " x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) +
           "\" y2=\"" + Num(y2) + "\"/>\n";
}

std::string Text(double x, double y, std::string_view escaped, std::string_view cls,
                 std::string_view anchor) {
    std::string out = "<text" + Class(cls) + " x=\"" + Num(x) + "\" y=\"" + Num(y) + "\"";
    // "start" is SVG's default anchor and is left out.
    if (anchor != "start") out += " text-anchor=\"" + std::string(anchor) + "\"";
    return out + ">" + std::string(escaped) + "</text>\n";
}

}  // namespace report::svg
