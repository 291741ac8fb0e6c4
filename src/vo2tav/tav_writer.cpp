#include "vo2tav/tav_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "vo2tav/extend_regions.h"

namespace vo2tav {

namespace {

constexpr int kMaxParents = 50;
constexpr int kLevelWidth = 120;
constexpr int kLeftX = 90;
constexpr int kTopY = 130;
constexpr int kStepY = 20;

void Line(std::string& out, std::string_view text) {
    out.append(text);
    out.append("\r\n");
}

// A name line. A quoted name may span lines of its member file; a line end inside it would
// split the name line and make the file unreadable, so it is written as a blank.
void NameLine(std::string& out, std::string_view name) {
    const std::size_t start = out.size();
    Line(out, name);
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end() - 2, '\n', ' ');
}

void Position(std::string& out, int x, int y) {
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%d %d", x, y);
    out.append(buffer, static_cast<std::size_t>(length));
    out.append("\r\n");
}

// The elements in rows above e whose connection lists hold e's position, in row order.
std::vector<const ModelElement*> Parents(const ConverterModel& model, const ModelElement& e) {
    std::vector<const ModelElement*> parents;
    for (int r = 0; r < e.row; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            const ModelElement* p = model.At(r, c);
            if (p && p->ConnectsTo(e.row, e.column)) {
                parents.push_back(p);
                if (parents.size() == kMaxParents) return parents;
            }
        }
    }
    return parents;
}

WriteResult Failure(std::string message) {
    return {false, std::move(message) + "\r\n"};
}

std::string ValueText(float v) {
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%.10E", static_cast<double>(v));
    return std::string(buffer, static_cast<std::size_t>(length));
}

void AppendNumber(std::string& out, int n) {
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
    out.append(buffer, end);
}

void AppendLine(std::string& out, int i, std::string_view value, int j) {
    AppendNumber(out, i);
    out.append("  ");
    out.append(value);
    out.push_back(' ');
    AppendNumber(out, j);
    out.append("\r\n");
}

// The texts of the values written so far: a group's ratios repeat a lot, and the exact
// decimal conversion is the writer's main cost.
class ValueTexts {
  public:
    std::string_view Of(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        auto [it, fresh] = texts_.try_emplace(bits);
        if (fresh) it->second = ValueText(v);
        return it->second;
    }

  private:
    std::unordered_map<std::uint32_t, std::string> texts_;
};

// A ratio that is not finite is no bound: it gets no line. False for a ratio of 0 or below
// (or NaN), which bounds nothing in volink.
bool AppendConstraint(std::string& out, int i, float v, int j, ValueTexts& texts) {
    if (std::isfinite(v)) AppendLine(out, i, texts.Of(v), j);
    return v > 0;
}

}  // namespace

void AppendConstraint(std::string& out, int i, float v, int j) {
    ValueTexts texts;
    AppendConstraint(out, i, v, j, texts);
}

WriteResult WriteTav(const ConverterModel& model, std::string& out) {
    ValueTexts texts;
    int dropped = 0;
    Line(out, "HIERARCHY");
    Line(out, "vo2tav.tav");

    const ModelElement* top = nullptr;
    int lastRow = -1;
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            const ModelElement* e = model.At(r, c);
            if (!e) continue;
            if (!top && e->connectionCount > 0) top = e;
            lastRow = r;
        }
    }
    if (!top) return Failure("Cannot find topelement of hierarcy");
    Line(out, "TOPGOAL");
    NameLine(out, top->name);
    const int topRow = top->row;
    if (lastRow - topRow < 1) return Failure("No elemets in hierarcy");

    Line(out, "ALTERNATIVES");
    int alternatives = 0;
    for (int c = 0; c < kGridColumns; ++c) {
        const ModelElement* e = model.At(lastRow, c);
        if (!e || Parents(model, *e).empty()) continue;
        NameLine(out, e->name);
        Position(out, (lastRow - topRow) * kLevelWidth + kLeftX, alternatives * kStepY + kTopY);
        ++alternatives;
    }
    Line(out, "END");

    for (int r = lastRow - 1; r >= topRow; --r) {
        int g = 0;
        for (int c = 0; c < kGridColumns; ++c) {
            const ModelElement* e = model.At(r, c);
            if (!e || e->connectionCount == 0) continue;
            Line(out, "GOAL");
            NameLine(out, e->name);
            Position(out, (r - topRow) * kLevelWidth + kLeftX, g * kStepY + kTopY);
            ++g;

            const std::vector<const ModelElement*> parents = Parents(model, *e);
            if (!parents.empty()) {
                Line(out, "SUPERGOALS");
                for (const ModelElement* p : parents)
                    NameLine(out, p->name);
                Line(out, "END");
            }

            const int n = e->connectionCount;
            bool reachesLastRow = false;
            for (int k = 0; k < n; ++k)
                if (e->connectionRows[static_cast<std::size_t>(k)] == lastRow)
                    reachesLastRow = true;
            if (!reachesLastRow) {
                Line(out, "SUBGOALS");
                for (int k = 0; k < n; ++k) {
                    const int cr = e->connectionRows[static_cast<std::size_t>(k)];
                    const int cc = e->connectionColumns[static_cast<std::size_t>(k)];
                    const ModelElement* sub = model.At(cr, cc);
                    if (!sub) {
                        return Failure("No element at connection @" + std::to_string(cr) + "," +
                                       std::to_string(cc) + " of element " + e->name);
                    }
                    NameLine(out, sub->name);
                }
                Line(out, "END");
            }

            if (e->mode != WeightingMode::kPairwise)
                return Failure("Non-pairwise weighting mode in element " + e->name);

            Line(out, "CONSTRAINTS");
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= n; ++j) {
                    if (j == i) continue;
                    const float v = UpperRatio(*e, i, j);
                    if (!AppendConstraint(out, i, v, j, texts)) ++dropped;
                }
            }
            Line(out, "0  0.0000000000e+00 0");
            Line(out, "END");
        }
    }
    Line(out, "END");
    return {true, {}, dropped};
}

}  // namespace vo2tav
