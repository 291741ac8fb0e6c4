/*
 * Runs the batch commands that turn a model file into a report or into CSV lines. WriteReport
 * loads the hierarchy, gathers it into a ReportModel and renders the full text in memory before it
 * opens the output, so a failed load leaves the output alone. The CSV functions hand a formatter
 * to model::PrintModelText, which does the rest.
 */
#include "volink/report/report_batch.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "platform/dos/io_error.h"
#include "volink/model/print_weights.h"
#include "volink/report/csv_lines.h"
#include "volink/report/html_report.h"
#include "volink/report/json_report.h"
#include "volink/report/report_model.h"

namespace report {
namespace {

// Just the name's side is lowered, so the extension passed in must be lower case: ".html" matches
// "OUT.HTML". The cast keeps bytes above 127 from reaching tolower as negative numbers.
bool EndsWith(std::string_view name, std::string_view extension) {
    if (name.size() < extension.size()) return false;
    return std::equal(
        extension.begin(), extension.end(), name.end() - extension.size(),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

std::optional<ReportKind> ReportKindOf(std::string_view outName) {
    if (EndsWith(outName, ".html") || EndsWith(outName, ".htm")) return ReportKind::kHtml;
    if (EndsWith(outName, ".json")) return ReportKind::kJson;
    return std::nullopt;
}

int WriteReport(const dos::FileSystem& fs, std::string_view modelName, std::string_view outName,
                std::ostream& err) {
    const auto hierarchy = model::LoadForBatch(fs, modelName, err);
    if (!hierarchy) return 1;
    const ReportModel model = BuildReportModel(*hierarchy, std::string(modelName));
    // Every kind but JSON, an unknown extension included, renders as HTML.
    const std::string text = ReportKindOf(outName) == ReportKind::kJson ? FormatJsonReport(model)
                                                                        : FormatHtmlReport(model);
    const std::string name(outName);
    dos::ReplacingFile file;
    if (!file.Open(fs, outName)) {
        err << "Error in opening file '" << name << "'.\n";
        // Opening has already failed here; a name that still resolves has its directory, so the
        // refusal is reported as access denied.
        return fs.ResolveForCreate(outName) ? dos::kAccessDenied : dos::kPathNotFound;
    }
    try {
        file.Write(text);
        // Commit stands inside the try because it can fail like a write and must give the same
        // message and exit status.
        file.Commit();
    } catch (const dos::IoError&) {
        err << "Error in writing file '" << name << "'.\n";
        return dos::kDiskWriteError;
    }
    return 0;
}

int PrintWeightsCsv(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
                    std::ostream& err) {
    return model::PrintModelText(fs, fileName, out, err, FormatWeightsCsv);
}

int PrintDominanceCsv(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
                      std::ostream& err) {
    return model::PrintModelText(fs, fileName, out, err, FormatDominanceCsv);
}

}  // namespace report
