/*
 * Turns a model's top-goal results into CSV text, one string per table. Both formatters write the
 * header first and return it alone when there is no top goal or no dominance to list. Names pass
 * through NameField, which converts to UTF-8 and then quotes. Numbers pass through CsvNumber and
 * need no quoting, since its output holds no comma or quote.
 */
#include "volink/report/csv_lines.h"

#include <charconv>
#include <cmath>

#include "volink/model/dominance_walk.h"
#include "volink/report/report_text.h"

namespace report {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Joins the fields exactly as given, so a caller must quote any free text first; a raw name with a
// comma in it would shift the later columns.
std::string Record(std::initializer_list<std::string> fields) {
    std::string line;
    bool first = true;
    for (const std::string& f : fields) {
        if (!first) line += ',';
        line += f;
        first = false;
    }
    return line + std::string(kLineEnd);
}

std::string NameField(const std::string& bytes) {
    return CsvField(NameUtf8(bytes));
}

}  // namespace

std::string CsvField(std::string_view text) {
    if (text.find_first_of("\",\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string CsvNumber(double value) {
    // to_chars may put a sign or a suffix on a NaN, so all of them are given one spelling here.
    if (std::isnan(value)) return "nan";
    // The longest shortest-form double takes 24 characters, as in -2.2250738585072014e-308, so 32
    // is enough.
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc{} ? std::string(text, end) : "nan";
}

std::string FormatWeightsCsv(const model::AhpHierarchy& hierarchy) {
    std::string text = Record({"alternative", "lower", "upper"});
    const model::AhpGoal* top = hierarchy.TopGoal();
    if (!top) return text;
    const model::ElementList& alternatives = hierarchy.Alternatives();
    for (int a = 0; a < alternatives.Count(); ++a) {
        const engine::WeightInterval& w = top->GetWeights()[a];
        text +=
            Record({NameField(alternatives[a]->Name()), CsvNumber(w.lower), CsvNumber(w.upper)});
    }
    return text;
}

std::string FormatDominanceCsv(const model::AhpHierarchy& hierarchy) {
    std::string text = Record({"alternative", "other", "low", "high"});
    const auto d = model::TopGoalDominance(hierarchy);
    if (!d) return text;
    const model::ElementList& alternatives = hierarchy.Alternatives();
    for (int i = 0; i < d->alternatives; ++i) {
        for (int j = 0; j < d->alternatives; ++j) {
            if (i == j) continue;
            const engine::DifferenceRange& r = d->ranges[i][j];
            text += Record({NameField(alternatives[i]->Name()), NameField(alternatives[j]->Name()),
                            CsvNumber(r.low), CsvNumber(r.high)});
        }
    }
    return text;
}

}  // namespace report
