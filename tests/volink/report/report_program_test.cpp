// The batch command lines of the reports, run as a user runs them: the files they write,
// their messages and exit codes, and an old report left whole when a new one fails.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "headless_browser.h"  // FindProgram, InCi
#include "support/run_program.h"
#include "support/temp_tree.h"
#include "volink/model/tav_reader.h"
#include "volink/model/weights_lines.h"
#include "volink/report/csv_lines.h"
#include "volink/report/html_report.h"
#include "volink/report/json_report.h"

namespace report {
namespace {

using testsupport::RunIn;
using testsupport::Slurp;

// Starts the built volink program in a temporary directory and compares its exit code, both output
// streams and the files it leaves with fixed messages or with what the report and model formatters
// return in this process for the same model. Commands go through RunIn, mostly by way of the
// fixture's Run, and RunIn leaves out.txt and err.txt behind, so the directory listings below
// expect those two names. The last test also runs a script taken from the README on a report
// written just before.
const std::string kVolink = std::string(VOLINK_BIN_DIR) + "/volink";
// Opened by this process and also by a program started in the temporary directory, so the path has
// to hold from both places.
const std::string kCar = std::string(VOLINK_EXAMPLES) + "/CAR.TAV";
// Only the first line of the usage. The refusal test compares it as a prefix, so the text after it
// can change freely.
const std::string kUsage = "usage: volink [options] [file [rate pausedrate param ...]]\n";

// Null when the file holds no hierarchy, so the callers assert on the result before they use it.
std::unique_ptr<model::AhpHierarchy> Car() {
    std::ifstream in(kCar, std::ios::binary);
    return model::ReadTav(in, kCar);
}

// The test framework builds a new fixture for each test, so files made by one test are not seen by
// the next.
class ReportProgram : public ::testing::Test {
  protected:
    // The arguments are joined into one command line for a shell, which splits them at spaces.
    // Relative names in them land in the temporary directory.
    testsupport::RunResult Run(const std::string& args) {
        return RunIn(tmp.Root(), kVolink + " " + args);
    }
    testsupport::TempTree tmp;
};

TEST_F(ReportProgram, WritesTheReportTheExtensionNames) {
    const auto h = Car();
    ASSERT_NE(h, nullptr);
    // Built with the same path the command line gets, because the model keeps that path as its
    // fileName. Another spelling of it could make the expected text differ.
    const ReportModel model = BuildReportModel(*h, kCar);
    // The extension alone picks the format, in upper, lower or mixed case.
    const struct {
        std::string out, expected;
    } cases[] = {
        {"car.html", FormatHtmlReport(model)},
        {"CAR.HTM", FormatHtmlReport(model)},
        {"car.json", FormatJsonReport(model)},
        {"Week.Json", FormatJsonReport(model)},
    };
    for (const auto& c : cases) {
        const auto run = Run("--report " + kCar + " " + c.out);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "");
        // A plain true or false check, so a mismatch prints the file's name and not two whole
        // reports.
        EXPECT_TRUE(Slurp(tmp / c.out) == c.expected) << c.out;
    }
}

// The JSON report of each sample read back beside what --print-weights and --dominance
// print for it: the same names in the same order, the same numbers to their eleven digits.
TEST_F(ReportProgram, TheJsonAgreesWithTheBatchModes) {
    const auto fields = [](const std::string& line) {
        std::vector<std::string> out;
        std::istringstream in(line);
        for (std::string f; std::getline(in, f, '\t');)
            out.push_back(f);
        return out;
    };
    const auto lines = [&](const std::string& text) {
        std::vector<std::vector<std::string>> out;
        std::istringstream in(text);
        // getline takes off the LF, and cutting one more character takes off the CR, which would
        // otherwise stay on the last field and spoil a comparison of names.
        for (std::string line; std::getline(in, line);)
            out.push_back(fields(line.substr(0, line.size() - 1)));  // without the CR
        return out;
    };
    for (const char* name : {"CAR.TAV", "LARGE.TAV"}) {
        SCOPED_TRACE(name);
        const std::string model = std::string(VOLINK_EXAMPLES) + "/" + name;
        ASSERT_EQ(Run("--report " + model + " r.json").status, 0);
        const auto j = nlohmann::json::parse(Slurp(tmp / "r.json"));
        const auto weights = lines(Run("--print-weights " + model).out);
        ASSERT_EQ(weights.size(), j["alternatives"].size());
        for (std::size_t a = 0; a < weights.size(); ++a) {
            const auto& alt = j["alternatives"][a];
            ASSERT_EQ(weights[a].size(), 3u);
            EXPECT_EQ(weights[a][0], alt["name"]);
            EXPECT_NEAR(std::stod(weights[a][1]), alt["overall"]["lower"].get<double>(), 1e-10);
            EXPECT_NEAR(std::stod(weights[a][2]), alt["overall"]["upper"].get<double>(), 1e-10);
        }
        const auto ranges = lines(Run("--dominance " + model).out);
        const std::size_t n = weights.size();
        // One line for each ordered pair of different alternatives: four alternatives give 12
        // lines. Asserted first, because the loops below index ranges without a check of their
        // own.
        ASSERT_EQ(ranges.size(), n * (n - 1));
        std::size_t k = 0;
        for (std::size_t a = 0; a < n; ++a) {
            for (std::size_t b = 0; b < n; ++b) {
                if (a == b) continue;
                const auto& r = ranges[k++];
                ASSERT_EQ(r.size(), 4u);
                EXPECT_EQ(r[0], j["alternatives"][a]["name"]);
                EXPECT_EQ(r[1], j["alternatives"][b]["name"]);
                // The JSON table is indexed by both alternatives directly, so it needs no
                // allowance for the skipped pairs.
                const auto& cell = j["dominance"]["ranges"][a][b];
                EXPECT_NEAR(std::stod(r[2]), cell["low"].get<double>(), 1e-10);
                EXPECT_NEAR(std::stod(r[3]), cell["high"].get<double>(), 1e-10);
            }
        }
    }
}

TEST_F(ReportProgram, FailsAsTheWeightsDoAndLeavesTheOldReport) {
    // The goal's position line holds letters where numbers belong, which gives the numeric format
    // error.
    tmp.File("BAD.TAV", "HIERARCHY\r\nm\r\nGOAL\r\nG\r\nx y\r\n");
    tmp.File("NONE.TAV", "WEIGHTS\r\n");
    // A directory already has the name of the report, so the name exists but cannot be written as
    // a file.
    tmp.Dir("taken.html");
    const std::string old = "<p>the report of last week</p>\n";
    const struct {
        std::string args;
        int status;
        std::string err;
    } cases[] = {
        {"--report MISSING.TAV old.html", 1, "File \"MISSING.TAV\" not found.\n"},
        {"--report NONE.TAV old.html", 1, "File \"NONE.TAV\" holds no hierarchy.\n"},
        {"--report BAD.TAV old.html", 106,
         "Runtime error 106 (invalid numeric format) in file BAD.TAV\n"},
        {"--report " + kCar + " nodir/x.html", 3, "Error in opening file 'nodir/x.html'.\n"},
        {"--report " + kCar + " taken.html", 5, "Error in opening file 'taken.html'.\n"},
        // A disk that fills up: writes beyond 4 KB fail.
        {"--report " + kCar + " old.html", 101, "Error in writing file 'old.html'.\n"},
    };
    for (const auto& c : cases) {
        // Written anew for each case, so damage done by one case cannot carry over into the next.
        tmp.File("old.html", old);
        const bool full = c.status == 101;
        // Going over the size limit normally kills a process with SIGXFSZ. An ignored signal stays
        // ignored across exec, so the write fails with an error instead and volink gets to report
        // it and exit with 101.
        const auto run =
            full ? RunIn(tmp.Root(), "trap '' XFSZ; ulimit -f 8; exec " + kVolink + " " + c.args)
                 : Run(c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
        EXPECT_EQ(Slurp(tmp / "old.html"), old) << c.args;
    }
    // No half-written or temporary file may remain after the failures, and the missing directory
    // nodir must not have been created.
    EXPECT_EQ(tmp.Entries(), (std::vector<std::string>{"BAD.TAV", "NONE.TAV", "err.txt", "old.html",
                                                       "out.txt", "taken.html"}));
}

TEST_F(ReportProgram, PrintsCsvOnlyWhenAsked) {
    const auto h = Car();
    ASSERT_NE(h, nullptr);
    // Covers the option before and after the mode, its value after a space or an equals sign, and
    // a -- ahead of the file. Asking for text gives the same as not asking.
    const struct {
        std::string args, out;
    } cases[] = {
        {"--print-weights --format csv " + kCar, FormatWeightsCsv(*h)},
        {"--format=csv --print-weights " + kCar, FormatWeightsCsv(*h)},
        {"--dominance --format csv -- " + kCar, FormatDominanceCsv(*h)},
        {"--print-weights --format text " + kCar, model::FormatWeightsLines(*h)},
        {"--print-weights " + kCar, model::FormatWeightsLines(*h)},
    };
    for (const auto& c : cases) {
        const auto run = Run(c.args);
        EXPECT_EQ(run.status, 0) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.args;
    }
    // The format changes only the output of a successful run: the message and exit code for a
    // missing file are those of the text form.
    const auto missing = Run("--format csv --dominance MISSING.TAV");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "File \"MISSING.TAV\" not found.\n");
    EXPECT_EQ(missing.out, "");
}

TEST_F(ReportProgram, RefusesCommandLinesItCannotRun) {
    const struct {
        // When empty, the usage has to be the very first thing on the error stream.
        std::string args, error;  // the line before the usage, if any
    } cases[] = {
        {"--report " + kCar + " car.txt",
         "volink: the report's name must end in .html, .htm or .json: car.txt\n"},
        {"--report " + kCar + " car.tav",
         "volink: the report's name must end in .html, .htm or .json: car.tav\n"},
        {"--report " + kCar, ""},
        {"--report " + kCar + " a.html b.html", ""},
        {"--print-weights --format xml " + kCar, "volink: --format takes text or csv, not xml\n"},
        {"--print-weights --format", "volink: --format needs a value\n"},
        {"--rules --format csv " + kCar,
         "volink: --format csv applies to --print-weights and "
         "--dominance only\n"},
        {"--report --format csv " + kCar + " a.html",
         "volink: --format csv applies to --print-weights and --dominance only\n"},
        {"--format csv " + kCar, "volink: --format needs --print-weights or --dominance\n"},
        {"--print-weights --dominance " + kCar, ""},
        {"--print-weights --headless " + kCar, ""},
        {"--print-weights", ""},
    };
    for (const auto& c : cases) {
        const auto run = Run(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        // The cut is as long as the expected text, so whatever follows the first usage line is
        // ignored, while any extra text before it fails.
        EXPECT_EQ(run.err.substr(0, c.error.size() + kUsage.size()), c.error + kUsage) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
    }
    // The refusal has to come before any output is opened: none of the report names given above
    // may appear.
    EXPECT_EQ(tmp.Entries(), (std::vector<std::string>{"err.txt", "out.txt"}));
}

// The README's Python example, as it stands there, on the sample's report.
TEST_F(ReportProgram, TheReadmesPythonExampleRuns) {
    const auto python = browsertest::FindProgram({"python3"});
    // Without python3 the test fails in CI, where a skip could go unnoticed, and is skipped
    // elsewhere. FAIL returns from the test, so the skip is not reached after it.
    if (!python) {
        if (browsertest::InCi()) FAIL() << "needs python3";
        GTEST_SKIP() << "needs python3";
    }
    const std::string readme = Slurp(std::string(VOLINK_EXAMPLES) + "/../README.md");
    const std::size_t start = readme.find("```python\n");
    ASSERT_NE(start, std::string::npos);
    // The opening fence with its line end is 10 characters long. Searching from start would find
    // that same fence again, and the script would come out wrong.
    const std::size_t end = readme.find("```", start + 10);
    tmp.File("example.py", readme.substr(start + 10, end - start - 10));
    // volink does not create directories for a report, as the nodir case shows, so this one has to
    // exist first.
    tmp.Dir("build");
    ASSERT_EQ(Run("--report " + kCar + " build/CAR.json").status, 0);
    const auto run = RunIn(tmp.Root(), *python + " example.py");
    EXPECT_EQ(run.status, 0) << run.err;
    // The expected line is 25 characters long including its line end, so this compares exactly the
    // first line of output.
    EXPECT_EQ(run.out.substr(0, 25), "Car A    0.1984 - 0.3980\n");
    EXPECT_NE(run.out.find("\nminimax regret: Car A\n"), std::string::npos) << run.out;
    std::size_t notes = 0;
    // The leading line end makes only lines that begin with the name count, not mentions of it
    // further along a line.
    for (std::size_t at = run.out.find("\nComfort: "); at != std::string::npos;
         at = run.out.find("\nComfort: ", at + 1))
        ++notes;
    EXPECT_EQ(notes, 3u) << run.out;
}

}  // namespace
}  // namespace report
