// The CSV tables: RFC 4180 fields, numbers that read back exactly, and records that agree
// with the lines of the batch modes.

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <fstream>
#include <random>

#include "volink/model/dominance_lines.h"
#include "volink/model/tav_reader.h"
#include "volink/report/csv_lines.h"
#include "volink/report/report_text.h"

namespace report {
namespace {

// Compares the CSV tables with the model they were written from. Models come from text in the test
// or from example files, the formatters turn them into CSV, and ParseCsv takes that text apart
// again without using any of the writer's code. The records are then held against the weights in
// memory or the tab-separated dominance lines. Field quoting and number formatting are tested
// first on their own, since the table tests rest on both.
std::unique_ptr<model::AhpHierarchy> Read(const std::string& text) {
    return model::ReadTav(text, "T.TAV");
}

// The file is opened in binary so that its CR LF line ends and bytes above 127 reach the reader
// unchanged.
std::unique_ptr<model::AhpHierarchy> Example(const std::string& name) {
    const std::string path = std::string(VOLINK_EXAMPLES) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    return model::ReadTav(in, path);
}

// A reader of RFC 4180 text, kept apart from the writer: records of fields, each line ended
// by CR LF.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    // The last record is the one still being filled: a CR LF completes it and opens the next. That
    // is why the list starts with one empty record and the end of the function removes one.
    std::vector<std::vector<std::string>> records(1);
    std::string field;
    bool quoted = false, wasQuoted = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, and the second is skipped. In a field
            // ending in three quotes, the first two give a quote character and the third closes
            // the field.
            if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') {
                field += '"';
                ++k;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Commas and line ends land here while a field is quoted, so they become part of
                // it instead of ending it.
                field += c;
            }
        } else if (c == '"' && field.empty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == ',') {
            records.back().push_back(field);
            field.clear();
            wasQuoted = false;
        } else if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
            // The last field of a line has no comma after it, so it is stored here, even when it
            // is empty.
            records.back().push_back(field);
            field.clear();
            wasQuoted = false;
            records.emplace_back();
            ++k;
        } else {
            EXPECT_NE(c, '\n') << "a bare LF outside quotes";
            EXPECT_NE(c, '"') << "a quote inside an unquoted field";
            field += c;
        }
    }
    // After a final CR LF the open record and field are both empty. Text that ends without one,
    // such as "a,b", would leave "a" in the record and "b" in the field.
    EXPECT_TRUE(records.back().empty() && field.empty()) << "the last line has no CR LF";
    records.pop_back();
    return records;
}

TEST(CsvField, QuotesOnlyWhatMustBeQuoted) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"Car A", "Car A"},       {"", ""},
        {"a,b", "\"a,b\""},       {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a\r\nb", "\"a\r\nb\""}, {"line\n", "\"line\n\""},
        {" padded ", " padded "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CsvField(c.in), c.out);
        // Reads the field back as the only one of a line, which proves that quoting loses nothing,
        // whatever the exact form compared above.
        EXPECT_EQ(ParseCsv(CsvField(c.in) + "\r\n"),
                  (std::vector<std::vector<std::string>>{{c.in}}));
    }
}

TEST(CsvNumber, ReadsBackToTheSameDouble) {
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 rng(21);
    std::vector<double> values = {
        0.1,  1.0 / 3, -0.09340175953015475, 5e-324, 2.2250738585072014e-308, 1e-300, 0.0,
        -0.0, 1.0,     0.9999999999999999};
    for (int k = 0; k < 2000; ++k) {
        // Random bits rather than random numbers spread the values over the whole range of
        // exponents, very small and very large alike.
        double v = std::bit_cast<double>(rng());
        // Some bit patterns are infinities or NaN, which are left out of the comparison.
        if (std::isfinite(v)) values.push_back(v);
    }
    for (double v : values) {
        const std::string text = CsvNumber(v);
        // Comparing bits tells -0.0 from 0.0, which == would call equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr)),
                  std::bit_cast<std::uint64_t>(v))
            << text;
        // A number must never need quoting, so its text has to pass through CsvField unchanged.
        EXPECT_EQ(CsvField(text), text);
    }
    // Reading back exactly is not enough: the text must also be short, not padded to 17 digits.
    EXPECT_EQ(CsvNumber(0.25), "0.25");
}

TEST(WeightsCsv, HoldsTheWeightsLinesInFullPrecision) {
    for (const char* name : {"CAR.TAV", "LARGE.TAV"}) {
        const auto h = Example(name);
        ASSERT_NE(h, nullptr);
        const auto records = ParseCsv(FormatWeightsCsv(*h));
        ASSERT_EQ(records.size(), 1u + h->Alternatives().Count()) << name;
        EXPECT_EQ(records[0], (std::vector<std::string>{"alternative", "lower", "upper"}));
        for (int a = 0; a < h->Alternatives().Count(); ++a) {
            // Record 0 is the header, so alternative a is in record a + 1.
            const auto& r = records[static_cast<std::size_t>(a) + 1];
            ASSERT_EQ(r.size(), 3u);
            EXPECT_EQ(r[0], h->Alternatives()[a]->Name());
            const engine::WeightInterval w = h->TopGoal()->GetWeights()[a];
            // Exact equality is right here, because the CSV holds each number in full precision.
            EXPECT_EQ(std::strtod(r[1].c_str(), nullptr), w.lower);
            EXPECT_EQ(std::strtod(r[2].c_str(), nullptr), w.upper);
        }
    }
}

TEST(DominanceCsv, HoldsTheDominanceLinesInTheirOrder) {
    const auto h = Example("CAR.TAV");
    ASSERT_NE(h, nullptr);
    const auto records = ParseCsv(FormatDominanceCsv(*h));
    const std::string lines = model::FormatDominanceLines(*h);
    // The header and one record for each ordered pair: four alternatives give 4 * 3 = 12.
    ASSERT_EQ(records.size(), 1u + 12u);
    EXPECT_EQ(records[0], (std::vector<std::string>{"alternative", "other", "low", "high"}));
    std::size_t at = 0;
    for (std::size_t k = 1; k < records.size(); ++k) {
        const std::size_t end = lines.find("\r\n", at);
        std::string line = lines.substr(at, end - at);
        // Steps over the CR LF, so that the next search starts at the next line.
        at = end + 2;
        const auto& r = records[k];
        ASSERT_EQ(r.size(), 4u);
        // Everything before the second tab is the two names, which must match the first two fields
        // in the same order.
        EXPECT_EQ(line.substr(0, line.find('\t', line.find('\t') + 1)), r[0] + "\t" + r[1]);
        const std::size_t lowAt = line.find('\t', line.find('\t') + 1) + 1;
        const std::size_t highAt = line.find('\t', lowAt) + 1;
        // The two texts may differ in their last digits, so the numbers are compared within a
        // tolerance. strtod stops at the tab after the low value.
        EXPECT_NEAR(std::strtod(r[2].c_str(), nullptr), std::strtod(line.c_str() + lowAt, nullptr),
                    1e-10);
        EXPECT_NEAR(std::strtod(r[3].c_str(), nullptr), std::strtod(line.c_str() + highAt, nullptr),
                    1e-10);
    }
}

TEST(Csv, NamesAreUtf8FieldsAndEmptyModelsGiveTheHeaderAlone) {
    // The first name holds a comma and quotes, so its field must be quoted; the second holds a
    // byte above 127 and a control byte, which must come out as NameUtf8 gives them.
    const auto h = Read(
        "HIERARCHY\r\nm\r\nTOPGOAL\r\nG\r\nALTERNATIVES\r\nA, \"the\" first\r\n0 0\r\nB\x82\x01\r\n"
        "1 1\r\nEND\r\nGOAL\r\nG\r\n0 0\r\nCONSTRAINTS\r\n1 2 2\r\n0 0 0\r\nEND\r\nEND\r\n");
    ASSERT_NE(h, nullptr);
    const auto weights = ParseCsv(FormatWeightsCsv(*h));
    ASSERT_EQ(weights.size(), 3u);
    EXPECT_EQ(weights[1][0], "A, \"the\" first");
    EXPECT_EQ(weights[2][0], NameUtf8("B\x82\x01"));
    const auto dominance = ParseCsv(FormatDominanceCsv(*h));
    ASSERT_EQ(dominance.size(), 3u);
    EXPECT_EQ(dominance[1][1], NameUtf8("B\x82\x01"));

    // A name may be empty; its field is, and the record keeps its width.
    const auto unnamed = Read(
        "HIERARCHY\r\nm\r\nTOPGOAL\r\nG\r\nALTERNATIVES\r\n\r\n0 0\r\nB\r\n1 1\r\nEND\r\n"
        "GOAL\r\nG\r\n0 0\r\nEND\r\nEND\r\n");
    ASSERT_NE(unnamed, nullptr);
    ASSERT_EQ(unnamed->Alternatives().Count(), 2);
    const auto pairs = ParseCsv(FormatDominanceCsv(*unnamed));
    ASSERT_EQ(pairs.size(), 3u);
    // No bounds are stated, so either alternative may take all the weight: the difference runs
    // from 0 - 1 = -1 to 1 - 0 = 1. The empty name still takes its place as a field.
    EXPECT_EQ(pairs[1], (std::vector<std::string>{"", "B", "-1", "1"}));
    EXPECT_EQ(pairs[2], (std::vector<std::string>{"B", "", "-1", "1"}));
    EXPECT_EQ(ParseCsv(FormatWeightsCsv(*unnamed))[1].size(), 3u);

    const auto noTop =
        Read("HIERARCHY\r\nm\r\nALTERNATIVES\r\nA\r\n0 0\r\nB\r\n1 1\r\nEND\r\nEND\r\n");
    // Compared as raw text, which also fixes the header's spelling and its CR LF.
    EXPECT_EQ(FormatWeightsCsv(*noTop), "alternative,lower,upper\r\n");
    EXPECT_EQ(FormatDominanceCsv(*noTop), "alternative,other,low,high\r\n");
    const auto one = Read(
        "HIERARCHY\r\nm\r\nTOPGOAL\r\nG\r\nALTERNATIVES\r\nA\r\n0 0\r\nEND\r\nGOAL\r\nG\r\n0 0\r\n"
        "END\r\nEND\r\n");
    EXPECT_EQ(ParseCsv(FormatWeightsCsv(*one)).size(), 2u);
    // A single alternative has a weight but nothing to be compared with, so only the dominance
    // table is left with its header alone.
    EXPECT_EQ(FormatDominanceCsv(*one), "alternative,other,low,high\r\n");
}

}  // namespace
}  // namespace report
