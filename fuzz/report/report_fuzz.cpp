// Any byte sequence read as a TAV file gives, where it gives a hierarchy, reports that
// hold: the JSON parses back and matches the model (names to their bytes, every stated
// bound, the overall intervals and the dominance ranges to the bit); the HTML is valid
// UTF-8 without control bytes, and every "<" in it opens or closes one of the page's own
// elements, so no name added markup; the CSV tables have their header and one record of
// the right width per row.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/io_error.h"
#include "volink/model/dominance_walk.h"
#include "volink/model/tav_reader.h"
#include "volink/report/csv_lines.h"
#include "volink/report/html_report.h"
#include "volink/report/json_report.h"
#include "volink/report/report_model.h"

namespace {

using Json = nlohmann::json;

// Traps instead of returning an error, so the fuzzer records the input as a crash; unlike assert,
// it also works in a build with NDEBUG.
void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// A JSON number for a finite value, null for any other.
void CheckNumber(const Json& j, double v) {
    // JSON has no form for NaN or infinity, so these must appear as null. Finite values are
    // compared by their bits, which tells -0.0 from 0.0 and allows no rounding on the way through
    // the text.
    if (!std::isfinite(v)) {
        Check(j.is_null());
        return;
    }
    Check(j.is_number() &&
          std::bit_cast<std::uint64_t>(j.get<double>()) == std::bit_cast<std::uint64_t>(v));
}

// Two digits make one byte, so "4A" gives 0x4A, and an odd last digit is ignored. Names are
// compared in this form because they may hold bytes that are not valid UTF-8 and so cannot stand
// in JSON text as they are.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16));
    return bytes;
}

// Compares against the hierarchy itself rather than the report model, so a value lost while that
// model was built fails here too.
void CheckJson(const model::AhpHierarchy& h, const std::string& text) {
    const Json j = Json::parse(text);  // throws, and so fails, on anything but valid JSON
    const model::ElementList& alternatives = h.Alternatives();
    const int n = alternatives.Count();
    Check(FromHex(j["model"]["name_hex"]) == h.Name());
    Check(j["alternatives"].size() == static_cast<std::size_t>(n));
    for (int a = 0; a < n; ++a) {
        const Json& alt = j["alternatives"][a];
        Check(FromHex(alt["name_hex"]) == alternatives[a]->Name());
        // The overall intervals are the top goal's weights, so without a top goal the entry must
        // be null and there is nothing to index.
        if (!h.TopGoal()) {
            Check(alt["overall"].is_null());
            continue;
        }
        CheckNumber(alt["overall"]["lower"], h.TopGoal()->GetWeights()[a].lower);
        CheckNumber(alt["overall"]["upper"], h.TopGoal()->GetWeights()[a].upper);
    }
    Check(j["goals"].size() == static_cast<std::size_t>(h.Goals().Count()));
    for (const Json& goal : j["goals"]) {
        const model::AhpGoal* g = h.FindGoal(FromHex(goal["name_hex"]));
        // The null test comes first, as the right side dereferences g; the comparison then holds
        // the name to its exact bytes.
        Check(g != nullptr && g->Name() == FromHex(goal["name_hex"]));
        // Indices count from 0 in the JSON and from 1 in GetStatedBound: i 0 and j 2 are checked
        // against GetStatedBound(1, 3).
        for (const Json& b : goal["bounds"])
            CheckNumber(b["value"],
                        g->GetStatedBound(b["i"].get<int>() + 1, b["j"].get<int>() + 1));
    }
    const auto d = model::TopGoalDominance(h);
    Check(d.has_value() == !j["dominance"].is_null());
    if (!d) return;
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < n; ++k) {
            const Json& cell = j["dominance"]["ranges"][i][k];
            if (i == k) {
                Check(cell.is_null());
                continue;
            }
            CheckNumber(cell["low"], d->ranges[i][k].low);
            CheckNumber(cell["high"], d->ranges[i][k].high);
        }
    }
    // Reached only when there is a dominance table; the early return above leaves the rules
    // unchecked otherwise.
    Check(j["rules"].size() == 5);
}

bool ValidUtf8(std::string_view s) {
    for (std::size_t k = 0; k < s.size();) {
        const auto b = static_cast<unsigned char>(s[k]);
        // The lead byte's high bits give the sequence length: 0xE2 >> 4 is 14, so three bytes. A
        // continuation byte in lead position gives 0.
        const std::size_t n = b < 0x80         ? 1
                              : (b >> 5) == 6  ? 2
                              : (b >> 4) == 14 ? 3
                              : (b >> 3) == 30 ? 4
                                               : 0;
        // Must precede the loop below, which reads up to s[k + n - 1].
        if (n == 0 || k + n > s.size()) return false;
        for (std::size_t m = 1; m < n; ++m)
            if ((static_cast<unsigned char>(s[k + m]) & 0xC0) != 0x80) return false;
        k += n;
    }
    return true;
}

void CheckHtml(const std::string& html) {
    static const std::set<std::string, std::less<>> kTags = {
        "!DOCTYPE", "html", "head", "meta",    "title", "style", "body", "header", "h1",
        "h2",       "h3",   "p",    "section", "ul",    "li",    "span", "strong", "figure",
        "svg",      "rect", "line", "text",    "table", "tr",    "th",   "td",     "br"};
    Check(ValidUtf8(html));
    for (char c : html)
        Check(static_cast<unsigned char>(c) >= 0x20 || c == '\n');
    // For "</td>" the slash is skipped and "td" is looked up. The search resumes one byte after
    // each "<", so one inside a tag is examined as well.
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        std::size_t from = at + 1;
        if (from < html.size() && html[from] == '/') ++from;
        const std::size_t end = html.find_first_of(" >/\n", from);
        Check(end != std::string::npos);
        Check(kTags.contains(std::string_view(html).substr(from, end - from)));
    }
}

// Records of RFC 4180 text and their field counts.
std::vector<std::size_t> CsvWidths(const std::string& text) {
    std::vector<std::size_t> widths;
    std::size_t fields = 1;
    bool quoted = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '"') {
            // In "a""b",c the four quotes leave the state unquoted, so the comma after them counts
            // and the record has two fields.
            quoted = !quoted;  // a doubled quote toggles twice
        } else if (!quoted && c == ',') {
            ++fields;
        } else if (!quoted && c == '\r') {
            Check(k + 1 < text.size() && text[k + 1] == '\n');
            widths.push_back(fields);
            fields = 1;
            // Steps over the LF just checked; an LF that reaches the last branch unquoted is
            // therefore a bare one and fails.
            ++k;
        } else {
            Check(quoted || c != '\n');
        }
    }
    // Text after the last CRLF fails, since a record is counted only at its line end.
    Check(!quoted && fields == 1 && !text.empty() && text.back() == '\n');
    return widths;
}

void CheckCsv(const model::AhpHierarchy& h) {
    const std::size_t n = static_cast<std::size_t>(h.Alternatives().Count());
    const auto weights = CsvWidths(report::FormatWeightsCsv(h));
    Check(weights.size() == 1 + (h.TopGoal() ? n : 0));
    for (std::size_t w : weights)
        Check(w == 3);
    const auto dominance = CsvWidths(report::FormatDominanceCsv(h));
    // One record per ordered pair of different alternatives, plus the header: three alternatives
    // give 1 + 3 * 2 = 7.
    Check(dominance.size() == 1 + (h.TopGoal() && n >= 2 ? n * (n - 1) : 0));
    for (std::size_t w : dominance)
        Check(w == 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<model::AhpHierarchy> h;
    try {
        h = model::ReadTav(text, "FUZZ.TAV");
    } catch (const dos::IoError& e) {
        // A numeric format error is the one accepted failure; another code traps, and an exception
        // of another type escapes and ends the run.
        Check(e.Code() == dos::kInvalidNumericFormat);
        return 0;
    }
    if (!h) return 0;
    const report::ReportModel r = report::BuildReportModel(*h, "FUZZ.TAV");
    CheckJson(*h, report::FormatJsonReport(r));
    CheckHtml(report::FormatHtmlReport(r));
    CheckCsv(*h);
    return 0;
}
