/*
 * Turns a batch command line into a checked command and then carries it out. Parsing reads options
 * up to the first file name, then tests the combination of mode, format and file count once all
 * are known. Running relies on that result: it picks the text or CSV printer, or the rules or
 * report function, and hands back the exit status it gets.
 */
#include "volink/report/batch_command.h"

#include "volink/model/print_dominance.h"
#include "volink/model/print_weights.h"
#include "volink/report/report_batch.h"

namespace report {
namespace {

std::optional<BatchMode> ModeOf(std::string_view option) {
    if (option == "--print-weights") return BatchMode::kPrintWeights;
    if (option == "--dominance") return BatchMode::kDominance;
    if (option == "--rules") return BatchMode::kRules;
    if (option == "--report") return BatchMode::kReport;
    return std::nullopt;
}

// Matches the exact word or the form with "=", so "--formats" is not taken for it.
bool IsFormatOption(std::string_view arg) {
    return arg == "--format" || arg.starts_with("--format=");
}

std::size_t FileCount(BatchMode mode) {
    return mode == BatchMode::kReport ? 2 : 1;
}

}  // namespace

bool StartsBatchCommand(std::string_view first) {
    return ModeOf(first) || IsFormatOption(first);
}

BatchParse ParseBatchCommand(int argc, const char* const* argv) {
    BatchParse result;
    std::optional<BatchMode> mode;
    std::optional<BatchFormat> format;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (!arg.starts_with("--")) break;
        if (const auto m = ModeOf(arg)) {
            // A repeated mode, even the same one, ends here with no error text; a repeated
            // --format is accepted and the last value wins.
            if (mode) return result;  // one mode at a time
            mode = m;
            continue;
        }
        if (!IsFormatOption(arg)) return result;
        std::string_view value;
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < argc) {
            // Moving i on keeps the value from being read as the first file name. Whatever follows
            // is taken, so "--format --rules" fails with "not --rules".
            value = argv[++i];
        } else {
            result.error = "--format needs a value";
            return result;
        }
        if (value == "csv") {
            format = BatchFormat::kCsv;
        } else if (value == "text") {
            format = BatchFormat::kText;
        } else {
            result.error = "--format takes text or csv, not " + std::string(value);
            return result;
        }
    }
    std::vector<std::string> files(argv + i, argv + argc);
    if (!mode) {
        result.error = "--format needs --print-weights or --dominance";
        return result;
    }
    // Checked after the loop because --format may come before the mode; text passes with any mode.
    if (format == BatchFormat::kCsv && *mode != BatchMode::kPrintWeights &&
        *mode != BatchMode::kDominance) {
        result.error = "--format csv applies to --print-weights and --dominance only";
        return result;
    }
    // Must come before files[1] is read: two names are certain for a report only past this line.
    if (files.size() != FileCount(*mode)) return result;
    if (*mode == BatchMode::kReport && !ReportKindOf(files[1])) {
        result.error = "the report's name must end in .html, .htm or .json: " + files[1];
        return result;
    }
    result.command = BatchCommand{*mode, format.value_or(BatchFormat::kText), std::move(files)};
    return result;
}

int RunBatchCommand(const BatchCommand& command, const dos::FileSystem& fs, std::ostream& out,
                    std::ostream& err) {
    const std::string& model = command.files.at(0);
    const bool csv = command.format == BatchFormat::kCsv;
    switch (command.mode) {
        case BatchMode::kPrintWeights:
            return csv ? PrintWeightsCsv(fs, model, out, err)
                       : model::PrintWeights(fs, model, out, err);
        case BatchMode::kDominance:
            return csv ? PrintDominanceCsv(fs, model, out, err)
                       : model::PrintDominance(fs, model, out, err);
        case BatchMode::kRules:
            return model::PrintRules(fs, model, out, err);
        case BatchMode::kReport:
            return WriteReport(fs, model, command.files.at(1), err);
    }
    // No enumerator gets here, as each case above returns.
    return 2;
}

}  // namespace report
