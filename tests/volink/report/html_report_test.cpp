// The HTML page as text: self-contained, every name escaped, the parts in their order, the
// charts sorted, and a model's missing parts said.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "volink/model/tav_reader.h"
#include "volink/report/html_report.h"
#include "volink/report/report_text.h"

namespace report {
namespace {

// Checks the HTML report as plain text, with no browser. Each test passes a model's text through
// HtmlOf, which reads it, builds the report model and formats the page, and then searches the
// result for strings that must or must not be there. The models are the example files, small ones
// written out in the test, and one whose names try to break the markup. Where order matters, each
// search starts from where the last one matched. If a model cannot be read, HtmlOf records a
// failure and returns an empty page.
std::string HtmlOf(const std::string& tav, const std::string& file = "M.TAV") {
    const auto h = model::ReadTav(tav, file);
    EXPECT_NE(h, nullptr);
    return h ? FormatHtmlReport(BuildReportModel(*h, file)) : "";
}

// Returns the file's bytes as they are, so that examples and models written in the test go through
// the same reading step.
std::string ExampleText(const std::string& name) {
    std::ifstream in(std::string(VOLINK_EXAMPLES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names holding markup, quotes, an ampersand, bytes above 127 and control bytes.
const std::string kHostile =
    "HIERARCHY\r\n<i>M&amp;</i>\r\nTOPGOAL\r\n<script>\"G\"\r\nALTERNATIVES\r\n"
    "</td><b>A'\r\n300 10\r\nB\x82\x01\x1b&lt;\r\n300 40\r\nEND\r\n"
    "GOAL\r\n<script>\"G\"\r\n100 25\r\nCONSTRAINTS\r\n1 2 2\r\n2 0.1 1\r\n0 0 0\r\nEND\r\n"
    "GOAL\r\n-->\r\n100 90\r\nCONSTRAINTS\r\n1 3 2\r\n0 0 0\r\nEND\r\nEND\r\n";

// Every "<" opens or closes one of the page's own elements (or is its doctype or a
// comment-free style sheet), so no name added an element.
void ExpectOnlyOwnTags(const std::string& html) {
    static const std::set<std::string> kTags = {
        "!DOCTYPE", "html", "head", "meta",    "title", "style", "body", "header", "h1",
        "h2",       "h3",   "p",    "section", "ul",    "li",    "span", "strong", "figure",
        "svg",      "rect", "line", "text",    "table", "tr",    "th",   "td",     "br"};
    // Looks at each raw "<" in the page. One that came from a name should have been escaped and so
    // is not found here; if it was not, the text after it would have to match one of the page's
    // own element names to pass.
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        std::size_t from = at + 1;
        // A closing tag is checked by the same name as its opening tag.
        if (html[from] == '/') ++from;
        // The name ends at a space before attributes, at the closing bracket, at a slash or at a
        // line end.
        const std::size_t end = html.find_first_of(" >/\n", from);
        ASSERT_NE(end, std::string::npos);
        const std::string tag = html.substr(from, end - from);
        EXPECT_TRUE(kTags.contains(tag))
            << "<" << tag << " at " << at << ": " << html.substr(at, 60);
    }
}

TEST(HtmlReport, IsSelfContainedAndHoldsOnlyItsOwnElements) {
    // The two examples cover ordinary pages; kHostile adds names that would bring in a script
    // element or a comment end if they were copied as they are.
    for (const std::string& text : {ExampleText("CAR.TAV"), ExampleText("LARGE.TAV"), kHostile}) {
        const std::string html = HtmlOf(text);
        // These are the ways a page could load or run something. Even a double slash is banned,
        // which also rules out an address without a scheme.
        for (const char* banned : {"<script", "url(", "@import", "src=", "href=", "<link", "<img",
                                   "<iframe", "<object", "<embed", "javascript:", "<!--", "//"}) {
            EXPECT_EQ(html.find(banned), std::string::npos) << banned;
        }
        // "http" only in the policy that forbids every load.
        const std::string policy =
            "<meta http-equiv=\"Content-Security-Policy\" "
            "content=\"default-src 'none'; style-src 'unsafe-inline'\">";
        // The word "http" starts 6 characters into the policy, after the opening bracket, "meta"
        // and a space. The first "http" of the page must be that one, and the next line checks
        // that no second one follows.
        EXPECT_EQ(html.find("http"), html.find(policy) + 6);
        EXPECT_EQ(html.find("http", html.find("http") + 1), std::string::npos);
        ExpectOnlyOwnTags(html);
        EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n"));
        EXPECT_TRUE(html.ends_with("</html>\n"));
    }
}

TEST(HtmlReport, EscapesEveryNameAndShowsItsBytesAsGlyphs) {
    const std::string html = HtmlOf(kHostile);
    // The model's name already contains the text of an entity. Its ampersand must be escaped
    // again, so that a reader sees the name as it was written and not the character the entity
    // stands for.
    EXPECT_NE(html.find("<h1>&lt;i&gt;M&amp;amp;&lt;/i&gt;</h1>"), std::string::npos);
    // The apostrophe is escaped as well as the brackets, which matters if a name is placed inside
    // a quoted attribute.
    EXPECT_NE(html.find("&lt;/td&gt;&lt;b&gt;A&#39;"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;&quot;G&quot;"), std::string::npos);
    // Code page 437 glyphs: 130 is "é", 1 "☺", ESC "←".
    EXPECT_NE(html.find("B\u00e9\u263a\u2190&amp;lt;"), std::string::npos);
    EXPECT_NE(html.find("--&gt;"), std::string::npos);
    // The model's names hold bytes 1 and 27. They must appear only as their glyphs, never as the
    // raw bytes.
    for (char c : html)
        EXPECT_FALSE(c == '\x01' || c == '\x1b') << "a control byte reached the page";
}

TEST(HtmlReport, ShowsItsPartsInOrder) {
    // The file is given with a directory here, so that the path shown on the page can be told from
    // the heading.
    const std::string html = HtmlOf(ExampleText("CAR.TAV"), "examples/CAR.TAV");
    const std::vector<std::string> parts = {
        "<h1>CAR.TAV</h1>",
        "File: examples/CAR.TAV",
        "<h2>Hierarchy</h2>",
        "class=\"hierarchy\"",
        "<h2>Overall weight intervals</h2>",
        "Best car: overall weight intervals",
        "<h2>Dominance and decision rules</h2>",
        "<table class=\"dominance\">",
        "<h3>Decision rules</h3>",
        "<td>minimax regret</td><td>Car A</td>",
        "<h3>Best car <span class=\"tag\">top goal</span></h3>",
        "Price weighs between 1 and 3 times as much as Safety.",
        "Best car: local weight intervals",
        "<h3>Price</h3>",
        "<h3>Safety</h3>",
        "<h3>Comfort</h3>",
    };
    // Each search starts after the previous match, so a part that is present but too early counts
    // as missing. This also lets a text that occurs more than once be matched at the place that is
    // meant.
    std::size_t at = 0;
    for (const std::string& part : parts) {
        const std::size_t found = html.find(part, at);
        // Stops at the first missing part, since the position for the next search would be
        // meaningless.
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << part;
        at = found + part.size();
    }
}

// The overall chart lists the alternatives by the midpoints of their intervals, largest
// first, each with its bounds to four decimals.
TEST(HtmlReport, SortsTheOverallChartByMidpoint) {
    const std::string html = HtmlOf(ExampleText("CAR.TAV"));
    // Cuts out the one chart, from its caption to the end of its drawing. The alternatives' names
    // occur elsewhere on the page too, and a match there would say nothing about the chart's
    // order.
    const std::size_t chart = html.find("Best car: overall weight intervals");
    const std::size_t end = html.find("</svg>", chart);
    const std::string svg = html.substr(chart, end - chart);
    // Midpoints 0.2982, 0.2738, 0.2365, 0.2297 (see the weights' batch mode).
    std::size_t at = 0;
    for (const char* row :
         {">Car A<", ">0.1984 \u2013 0.3980<", ">Car C<", ">0.1712 \u2013 0.3764<", ">Car B<",
          ">0.1509 \u2013 0.3221<", ">Car D<", ">0.1484 \u2013 0.3109<"}) {
        // Name and bounds are searched in turn, so each range must follow its own alternative. Car
        // A comes first with (0.1984 + 0.3980) / 2 = 0.2982, and Car C stands before Car B, which
        // shows that the rows are not in name order.
        const std::size_t found = svg.find(row, at);
        ASSERT_NE(found, std::string::npos) << row;
        at = found;
    }
    // The largest upper bound is 0.3980, and the axis ends just above it at 0.4 instead of running
    // on to 1.
    EXPECT_NE(svg.find("data-axis-end=\"0.4\""), std::string::npos);
}

TEST(HtmlReport, MarksBoundsThatAreNotApplied) {
    // w1 <= w2 and then w2 <= w1 / 2: the second conflicts with the first.
    const std::string html = HtmlOf(
        "HIERARCHY\r\nm\r\nTOPGOAL\r\nG\r\nALTERNATIVES\r\nA\r\n300 10\r\nB\r\n300 40\r\nEND\r\n"
        "GOAL\r\nG\r\n100 25\r\nCONSTRAINTS\r\n1 1 2\r\n2 0.5 1\r\n0 0 0\r\nEND\r\nEND\r\n");
    // The file counts members from 1, so "1 1 2" is the bound of A against B. It comes first and
    // is applied, so it appears as a plain sentence.
    EXPECT_NE(html.find("<li>A weighs at most 1 times as much as B.</li>"), std::string::npos);
    // The refused bound stays on the page in the direction it was stated, marked by a class and
    // followed by its reason. The 1 in the reason comes from the first bound: A weighing at most
    // as much as B means B weighs at least 1 times as much as A.
    EXPECT_NE(
        html.find("<li class=\"not-applied\"><span class=\"stated\">B weighs at most 0.5 "
                  "times as much as A</span> &mdash; <span class=\"reason\">not applied: "
                  "it conflicts with the bounds before it, which give at least 1</span></li>"),
        std::string::npos)
        << html;
}

TEST(HtmlReport, SaysWhatAModelLacks) {
    // Shared pieces of a complete model; the cases combine them with a part left out or a stray
    // goal added.
    const std::string alternatives = "ALTERNATIVES\r\nA\r\n300 10\r\nB\r\n300 40\r\nEND\r\n";
    const std::string goal = "GOAL\r\nG\r\n100 25\r\nCONSTRAINTS\r\n1 2 2\r\n0 0 0\r\nEND\r\n";
    // Removing the top goal has several effects at once: no overall weights, no dominance, and a
    // goal that now lies outside the hierarchy with its bound not applied. The first case
    // therefore expects all of these messages together.
    const struct {
        std::string tav;
        std::vector<std::string> said;
    } cases[] = {
        {"HIERARCHY\r\nm\r\n" + alternatives + goal + "END\r\n",
         {"There is no top goal", "There are no overall weights: the model has no top goal.",
          "There is no dominance to show: the model has no top goal.",
          "<h2>Goals outside the hierarchy</h2>",
          "not applied: the goal is not below the top goal"}},
        {"HIERARCHY\r\nm\r\nTOPGOAL\r\nG\r\n" + goal + "END\r\n",
         {"There are no alternatives",
          "There are no overall weights: the model has no alternatives.",
          "No members: the goal has no subgoals and the model no alternatives."}},
        {"HIERARCHY\r\nm\r\nTOPGOAL\r\nG\r\nALTERNATIVES\r\nA\r\n300 10\r\nEND\r\n" + goal +
             "END\r\n",
         {"There is only one alternative", "the model has only one alternative."}},
        {"HIERARCHY\r\nm\r\nTOPGOAL\r\nG\r\n" + alternatives + goal +
             "GOAL\r\nStray\r\n100 60\r\nEND\r\nEND\r\n",
         {"1 goal lies outside the hierarchy",
          "<h2>Goals outside the hierarchy</h2>\n"
          "<p class=\"caption\">No top goal reaches these goals"}},
        {"HIERARCHY\r\nm\r\nEND\r\n",
         {"There is no top goal", "The model has no goals and no alternatives."}},
    };
    for (const auto& c : cases) {
        const std::string html = HtmlOf(c.tav);
        for (const std::string& text : c.said)
            EXPECT_NE(html.find(text), std::string::npos) << text << "\n" << c.tav;
        // Pages with missing parts take other paths through the formatter, so their elements are
        // checked as well.
        ExpectOnlyOwnTags(html);
    }
    // A complete model must not show the notice at all.
    EXPECT_EQ(HtmlOf(ExampleText("CAR.TAV")).find("Missing from this model"), std::string::npos);
}

}  // namespace
}  // namespace report
