// The reports as a reader sees them, rendered by a real browser: the page is not blank,
// each overall bar spans the pixels its interval gives, the printed PDF has pages and no
// chart across two of them, hostile names stay text, and the browser logs no error about
// the page.

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <sstream>

#include "headless_browser.h"
#include "support/temp_tree.h"
#include "volink/model/tav_reader.h"
#include "volink/report/report_model.h"

namespace browsertest {
namespace {

const std::string kVolink = std::string(VOLINK_BIN_DIR) + "/volink";

struct Interval {
    std::string name;
    double lower = 0, upper = 0;
};

class ReportInBrowser : public ::testing::Test {
  protected:
    void SetUp() override {
        chromium_ = FindChromium();
        pdftotext_ = FindProgram({"pdftotext"});
        if (!chromium_ || !pdftotext_) {
            const std::string what =
                "needs Debian's chromium and poppler-utils (bash scripts/install-deps.sh), or "
                "VOLINK_CHROMIUM naming a Chromium";
            if (InCi()) FAIL() << what;
            GTEST_SKIP() << what;
        }
    }

    // volink --report MODEL OUT, which must succeed.
    std::filesystem::path Report(const std::string& model, const std::string& out) {
        const ProgramRun run =
            RunProgram(tmp_.Root(), {kVolink, "--report", model, (tmp_ / out).string()});
        EXPECT_EQ(run.status, 0) << run.err;
        return tmp_ / out;
    }

    // The overall intervals as --print-weights prints them.
    std::vector<Interval> PrintedWeights(const std::string& model) {
        const ProgramRun run = RunProgram(tmp_.Root(), {kVolink, "--print-weights", model});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<Interval> out;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t a = line.find('\t'), b = line.find('\t', a + 1);
            out.push_back({line.substr(0, a), std::stod(line.substr(a + 1, b - a - 1)),
                           std::stod(line.substr(b + 1))});
        }
        return out;
    }

    ProgramRun Chromium(const std::filesystem::path& page, const std::vector<std::string>& extra) {
        ProgramRun run = RunChromium(*chromium_, tmp_.Root(), page, extra);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(PageErrors(run.err), std::vector<std::string>{}) << page;
        return run;
    }

    // The PDF's text, page by page.
    std::vector<std::string> PdfPages(const std::filesystem::path& pdf) {
        const ProgramRun run =
            RunProgram(tmp_.Root(), {*pdftotext_, "-enc", "UTF-8", pdf.string(), "-"});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> pages;
        std::size_t at = 0;
        for (std::size_t end; (end = run.out.find('\f', at)) != std::string::npos; at = end + 1)
            pages.push_back(run.out.substr(at, end - at));
        return pages;
    }

    testsupport::TempTree tmp_;
    std::optional<std::string> chromium_, pdftotext_;
};

class SampleReport : public ReportInBrowser, public ::testing::WithParamInterface<const char*> {
  protected:
    std::string Model() const { return std::string(VOLINK_EXAMPLES) + "/" + GetParam(); }
};

bool Near(const std::uint8_t* p, int r, int g, int b, int slack) {
    return std::abs(p[0] - r) <= slack && std::abs(p[1] - g) <= slack &&
           std::abs(p[2] - b) <= slack;
}

// The overall chart's bars (fill #1f5fa8), each band of rows holding them one bar, measured
// against the chart's axis: the long black line below them, kAxisLength (400) pixels for
// the axis's end.
TEST_P(SampleReport, EachOverallBarSpansThePixelsOfItsInterval) {
    const auto html = Report(Model(), "report.html");
    const std::string page = testsupport::Slurp(html);
    const std::string marker = "overall weight intervals\" data-axis-end=\"";
    const std::size_t at = page.find(marker);
    ASSERT_NE(at, std::string::npos);
    const double axisEnd = std::stod(page.substr(at + marker.size()));

    const auto png = tmp_ / "report.png";
    Chromium(html, {"--window-size=1100,1700", "--screenshot=" + png.string()});
    const auto image = ReadPng(png);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 1100);

    std::size_t inked = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            inked += Near(image->At(x, y), 255, 255, 255, 8) ? 0 : 1;
    EXPECT_GT(inked, image->rgb.size() / 3 / 50) << "the page is nearly blank";

    struct Band {
        int top, bottom, left, right;
    };
    std::vector<Band> bars;
    for (int y = 0; y < image->height; ++y) {
        int left = -1, right = -1;
        for (int x = 0; x < image->width; ++x) {
            if (!Near(image->At(x, y), 0x1f, 0x5f, 0xa8, 6)) continue;
            if (left < 0) left = x;
            right = x;
        }
        if (left < 0) continue;
        if (!bars.empty() && bars.back().bottom == y - 1) {
            Band& b = bars.back();
            b.bottom = y;
            b.left = std::min(b.left, left);
            b.right = std::max(b.right, right);
        } else {
            bars.push_back({y, y, left, right});
        }
    }
    std::vector<Interval> expected = PrintedWeights(Model());
    std::stable_sort(expected.begin(), expected.end(), [](const Interval& a, const Interval& b) {
        return a.lower + a.upper > b.lower + b.upper;
    });
    ASSERT_EQ(bars.size(), expected.size());

    int axisY = -1, x0 = -1, x1 = -1;
    for (int y = bars.back().bottom + 1;
         y < std::min(image->height, bars.back().bottom + 40) && axisY < 0; ++y) {
        for (int x = 0, run = 0; x < image->width; ++x) {
            run = Near(image->At(x, y), 0, 0, 0, 60) ? run + 1 : 0;
            if (run >= 380 && (x + 1 == image->width || !Near(image->At(x + 1, y), 0, 0, 0, 60))) {
                axisY = y;
                x0 = x - run + 1;
                x1 = x + 1;
                break;
            }
        }
    }
    ASSERT_GE(axisY, 0) << "no axis below the bars";
    EXPECT_NEAR(x1 - x0, 400, 2) << "the chart is not drawn at its own size";
    const auto px = [&](double w) { return x0 + w / axisEnd * 400; };
    for (std::size_t k = 0; k < bars.size(); ++k) {
        SCOPED_TRACE(expected[k].name);
        EXPECT_NEAR(bars[k].bottom - bars[k].top + 1, 14, 1);
        EXPECT_NEAR(bars[k].left, px(expected[k].lower), 2);
        EXPECT_NEAR(bars[k].right + 1, px(expected[k].upper), 2);
    }
}

// Every chart's title (at its top) and its axis title (at its bottom) on the same page, and
// a goal's section that fits on a page kept on one: from its heading (the line before its
// members) to its chart's axis.
TEST_P(SampleReport, ThePrintedReportHasPagesAndNoChartAcrossTwo) {
    const auto html = Report(Model(), "report.html");
    const auto pdf = tmp_ / "report.pdf";
    Chromium(html, {"--no-pdf-header-footer", "--print-to-pdf=" + pdf.string()});
    const std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_GE(pages.size(), 2u);

    std::ifstream in(Model(), std::ios::binary);
    const auto h = model::ReadTav(in, Model());
    ASSERT_NE(h, nullptr);
    const report::ReportModel r = report::BuildReportModel(*h, Model());
    std::vector<std::pair<std::string, std::string>> charts = {
        {h->TopGoal()->Name() + ": overall weight intervals",
         "overall weight under " + h->TopGoal()->Name()}};
    for (const report::ReportGoal& g : r.goals)
        if (!g.local.empty())
            charts.push_back({g.name + ": local weight intervals", "local weight under " + g.name});
    ASSERT_EQ(charts.size(), 1 + r.goals.size());
    const auto pageOf = [&](const std::string& text) {
        int found = -1;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            for (std::size_t at = pages[p].find(text); at != std::string::npos;
                 at = pages[p].find(text, at + 1)) {
                // The whole line: "local weight under Brakes" is no line of Brakes2's chart.
                const bool starts = at == 0 || pages[p][at - 1] == '\n';
                const std::size_t end = at + text.size();
                if (!starts || (end < pages[p].size() && pages[p][end] != '\n')) continue;
                EXPECT_EQ(found, -1) << text << " printed twice";
                found = static_cast<int>(p);
            }
        }
        return found;
    };
    for (const auto& [title, axis] : charts) {
        const int top = pageOf(title);
        EXPECT_GE(top, 0) << title;
        EXPECT_EQ(pageOf(axis), top) << title;
    }
    const auto headingPage = [&](const report::ReportGoal& g) {
        const std::string heading = g.isTop ? g.name + " top goal" : g.name;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            for (const std::string members : {"Subgoals: ", "Alternatives: "})
                if (("\n" + pages[p]).find("\n" + heading + "\n" + members) != std::string::npos)
                    return static_cast<int>(p);
        }
        return -1;
    };
    int shortSections = 0;
    for (const report::ReportGoal& g : r.goals) {
        if (g.bounds.size() > 12) continue;  // a section of a few bounds, far less than a page
        ++shortSections;
        EXPECT_EQ(headingPage(g), pageOf("local weight under " + g.name)) << g.name;
    }
    EXPECT_GE(shortSections, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, SampleReport, ::testing::Values("CAR.TAV", "LARGE.TAV"), [](const auto& info) {
        return std::string(info.param).substr(0, std::string(info.param).find('.'));
    });

// Names holding markup, quotes, an ampersand and bytes above 127 are shown as the text
// they are: in the printed text, and no element of theirs in the browser's document.
TEST_F(ReportInBrowser, HostileNamesStayText) {
    tmp_.File("HOSTILE.TAV",
              "HIERARCHY\r\n<i>M&amp;</i>\r\nTOPGOAL\r\n<script>\"G\"\r\nALTERNATIVES\r\n"
              "</td><b>A'\r\n300 10\r\nB\x82\x01&lt;\r\n300 40\r\nEND\r\n"
              "GOAL\r\n<script>\"G\"\r\n100 25\r\nCONSTRAINTS\r\n1 2 2\r\n0 0 0\r\nEND\r\nEND\r\n");
    const auto html = Report((tmp_ / "HOSTILE.TAV").string(), "hostile.html");
    const auto pdf = tmp_ / "hostile.pdf";
    Chromium(html, {"--no-pdf-header-footer", "--print-to-pdf=" + pdf.string()});
    std::string text;
    for (const std::string& page : PdfPages(pdf))
        text += page;
    for (const char* shown :
         {"<i>M&amp;</i>", "Top goal: <script>\"G\"", "</td><b>A'", "B\u00e9\u263a&lt;"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text.substr(0, 600);

    const ProgramRun dom = Chromium(html, {"--dump-dom"});
    EXPECT_NE(dom.out.find("<h1>&lt;i&gt;M&amp;amp;&lt;/i&gt;</h1>"), std::string::npos);
    for (const char* element : {"<i>", "<b>", "<script"})
        EXPECT_EQ(dom.out.find(element), std::string::npos) << element;
}

// The log filter above sees what it is there to see: a refused load and a console error.
TEST_F(ReportInBrowser, TheLogShowsAPagesErrors) {
    const auto page =
        tmp_.File("bad.html",
                  "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Security-Policy\" "
                  "content=\"default-src 'none'\"></head><body><img "
                  "src=\"missing.png\"><p>x</p></body></html>");
    const ProgramRun run =
        RunChromium(*chromium_, tmp_.Root(), page,
                    {"--window-size=200,100", "--screenshot=" + (tmp_ / "bad.png").string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(PageErrors(run.err).empty()) << run.err;
}

}  // namespace
}  // namespace browsertest
