// The JSON report read back: the model's numbers to the bit, names and their bytes, and
// what a model lacks.

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "volink/model/dominance_lines.h"
#include "volink/model/dominance_walk.h"
#include "volink/model/tav_reader.h"
#include "volink/report/json_report.h"
#include "volink/report/report_text.h"

namespace report {
namespace {

using Json = nlohmann::json;

// Checks the JSON report by parsing it and comparing it with the model it was made from. The path
// runs from a model's text through the reader, the report model and the formatter to a parsed
// document, while the expected values are asked of the model directly. Numbers are mostly compared
// by their bits, so rounding on the way would show. Names are checked in two forms, as readable
// UTF-8 and as hex of their original bytes, and the hex form is also the key for finding a goal
// again in the model.
std::string ExampleText(const std::string& name) {
    std::ifstream in(std::string(VOLINK_EXAMPLES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parsing throws on malformed JSON, so a test that gets past this call has a well-formed report.
Json JsonOf(const model::AhpHierarchy& h) {
    return Json::parse(FormatJsonReport(BuildReportModel(h, "M.TAV")));
}

// Comparing bits makes even the sign of zero count.
std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// Takes two hex digits for each byte, so "4142" gives "AB". A last digit without a partner is
// ignored.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16));
    return bytes;
}

// Searches by the bytes from name_hex, because the readable name may have been converted and then
// no longer equals the name kept in the model. Gives null when no goal has that name.
const model::AhpGoal* GoalNamed(const model::AhpHierarchy& h, const Json& goal) {
    return h.FindGoal(FromHex(goal["name_hex"].get<std::string>()));
}

TEST(JsonReport, DoublesReadBackToTheSameBits) {
    std::mt19937_64 rng(21);
    // These include the edges of the double range: 5e-324 is the smallest subnormal,
    // 2.2250738585072014e-308 the smallest normal number and 1.7976931348623157e308 the largest
    // finite one.
    std::vector<double> values = {0.1,
                                  1.0 / 3,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  1e-300,
                                  -0.0,
                                  0.9999999999999999,
                                  1.7976931348623157e308};
    for (int k = 0; k < 5000; ++k)
        if (const double v = std::bit_cast<double>(rng()); std::isfinite(v)) values.push_back(v);
    for (double v : values) {
        // Tests the JSON library's own number format, on which the exact comparisons in the next
        // test depend.
        const std::string text = nlohmann::ordered_json(v).dump();
        EXPECT_EQ(Bits(Json::parse(text).get<double>()), Bits(v)) << text;
    }
}

TEST(JsonReport, HoldsTheModelsNumbersExactly) {
    for (const char* name : {"CAR.TAV", "LARGE.TAV"}) {
        SCOPED_TRACE(name);
        const auto h = model::ReadTav(ExampleText(name), name);
        ASSERT_NE(h, nullptr);
        const Json j = JsonOf(*h);
        EXPECT_EQ(j["format"], "volink report");
        EXPECT_EQ(j["version"], kJsonVersion);
        // Both examples are complete, so the list is there but empty.
        EXPECT_EQ(j["missing"], Json::array());
        const int n = h->Alternatives().Count();
        ASSERT_EQ(j["alternatives"].size(), static_cast<std::size_t>(n));
        for (int a = 0; a < n; ++a) {
            const Json& alt = j["alternatives"][a];
            EXPECT_EQ(alt["name"], h->Alternatives()[a]->Name());
            const engine::WeightInterval w = h->TopGoal()->GetWeights()[a];
            EXPECT_EQ(Bits(alt["overall"]["lower"].get<double>()), Bits(w.lower));
            EXPECT_EQ(Bits(alt["overall"]["upper"].get<double>()), Bits(w.upper));
        }
        // Works the dominance out again from the model, as the expected values for the ranges and
        // the rules.
        const auto d = model::TopGoalDominance(*h);
        ASSERT_TRUE(d);
        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < n; ++b) {
                const Json& cell = j["dominance"]["ranges"][a][b];
                if (a == b) {
                    // An alternative is not compared with itself; the cell is null, so that rows
                    // and columns can still be indexed by alternative.
                    EXPECT_TRUE(cell.is_null());
                    continue;
                }
                EXPECT_EQ(Bits(cell["low"].get<double>()), Bits(d->ranges[a][b].low));
                EXPECT_EQ(Bits(cell["high"].get<double>()), Bits(d->ranges[a][b].high));
                // One alternative dominates another when even the lowest difference between them
                // is above the tolerance; a difference of zero is not enough.
                EXPECT_EQ(j["dominance"]["dominates"][a][b].get<bool>(),
                          d->ranges[a][b].low > engine::kDominanceTolerance);
            }
        }
        ASSERT_EQ(j["rules"].size(), 5u);
        // The loop number serves both as a position in the report and as a DecisionRule value, so
        // the rules must be listed in the order of the enum's values.
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(j["rules"][r]["rule"],
                      model::DecisionRuleName(static_cast<engine::DecisionRule>(r)));
            EXPECT_EQ(j["rules"][r]["alternatives"].get<std::vector<int>>(), d->rules[r]);
        }
        ASSERT_EQ(j["goals"].size(), static_cast<std::size_t>(h->Goals().Count()));
        // top_goal is a position in the goals list, not a name.
        EXPECT_EQ(j["goals"][j["top_goal"].get<int>()]["name"], h->TopGoal()->Name());
        for (const Json& goal : j["goals"]) {
            const model::AhpGoal* g = GoalNamed(*h, goal);
            ASSERT_NE(g, nullptr) << goal["name"];
            EXPECT_EQ(goal["ambiguity"].get<double>(), g->AmbiguityIndex());
            const model::ElementList& members = *g->GetChildren();
            ASSERT_EQ(goal["members"].size(), static_cast<std::size_t>(members.Count()));
            for (int k = 0; k < members.Count(); ++k) {
                EXPECT_EQ(goal["members"][k]["name"], members[k]->Name());
                EXPECT_EQ(goal["members"][k]["kind"],
                          members[k]->IsGoal() ? "goal" : "alternative");
            }
            // Every stated bound, with its value to the bit.
            std::size_t stated = 0;
            // The model counts members from 1 and the report from 0, which is why 1 is added to i
            // and j below.
            for (int r = 1; r <= members.Count(); ++r)
                for (int c = 1; c <= members.Count(); ++c)
                    stated += engine::IsBound(g->GetStatedBound(r, c)) ? 1 : 0;
            // The count would reveal a bound left out of the report, and the loop after it a wrong
            // value or position.
            ASSERT_EQ(goal["bounds"].size(), stated);
            for (const Json& b : goal["bounds"]) {
                const int i = b["i"].get<int>() + 1, k = b["j"].get<int>() + 1;
                EXPECT_EQ(Bits(b["value"].get<double>()), Bits(g->GetStatedBound(i, k)));
                // The flag repeats what the status says, and the two must not disagree.
                EXPECT_EQ(b["applied"].get<bool>(), b["status"] == "applied");
            }
            for (int a = 0; a < n; ++a)
                EXPECT_EQ(Bits(goal["alternatives"][a]["upper"].get<double>()),
                          Bits(g->GetWeights()[a].upper));
        }
    }
}

TEST(JsonReport, NamesAreUtf8WithTheirBytesBeside) {
    // Covers what JSON must escape, bytes above 127, control bytes and a zero byte. The last name
    // is given with its length, because a plain literal would end at the zero.
    const std::string names[] = {"say \"hi\"", "back\\slash", "caf\x82 \xe1\xff",
                                 "tab\there\x01\x7f", std::string("nul\0", 4)};
    // The same name is used for the top goal and for the goal's own entry, which is what ties the
    // two together.
    std::string tav = "HIERARCHY\r\n" + names[0] + "\r\nTOPGOAL\r\n" + names[1] +
                      "\r\nALTERNATIVES\r\n" + names[2] + "\r\n300 10\r\n" + names[3] +
                      "\r\n300 40\r\n" + names[4] + "\r\n300 70\r\nEND\r\nGOAL\r\n" + names[1] +
                      "\r\n100 40\r\nEND\r\nEND\r\n";
    const auto h = model::ReadTav(tav, "M.TAV");
    ASSERT_NE(h, nullptr);
    const std::string text = FormatJsonReport(BuildReportModel(*h, "M.TAV"));
    const Json j = Json::parse(text);  // also: valid UTF-8 throughout
    const std::vector<std::pair<const Json*, std::string>> checks = {
        {&j["model"], names[0]},           {&j["goals"][0], names[1]},
        {&j["alternatives"][0], names[2]}, {&j["alternatives"][1], names[3]},
        {&j["alternatives"][2], names[4]},
    };
    for (const auto& [entry, bytes] : checks) {
        EXPECT_EQ((*entry)["name"], NameUtf8(bytes));
        // The hex form must give back the exact bytes, including those that the readable name
        // shows as glyphs.
        EXPECT_EQ(FromHex((*entry)["name_hex"].get<std::string>()), bytes);
    }
    // Written out in full, so that the check does not rest on NameUtf8 alone: the tab becomes a
    // circle, byte 1 a smiling face and byte 127 a house.
    EXPECT_EQ(j["alternatives"][1]["name"], "tab\u25cbhere\u263a\u2302");
}

TEST(JsonReport, SaysWhatAModelLacks) {
    // One alternative, one goal and no top goal, so that three things are missing at once.
    const auto h = model::ReadTav(
        "HIERARCHY\r\nm\r\nALTERNATIVES\r\nA\r\n300 10\r\nEND\r\nGOAL\r\nG\r\n100 20\r\n"
        "CONSTRAINTS\r\n1 2 2\r\n0 0 0\r\nEND\r\nEND\r\n",
        "M.TAV");
    ASSERT_NE(h, nullptr);
    const Json j = JsonOf(*h);
    // The order of the entries is part of what is checked.
    EXPECT_EQ(j["missing"],
              (Json{"top goal", "second alternative", "goals outside the hierarchy"}));
    EXPECT_TRUE(j["top_goal"].is_null());
    // What cannot be worked out is null, while a list without entries, such as the rules, stays an
    // empty array.
    EXPECT_TRUE(j["dominance"].is_null());
    EXPECT_EQ(j["rules"], Json::array());
    EXPECT_TRUE(j["alternatives"][0]["overall"].is_null());
    const Json& goal = j["goals"][0];
    EXPECT_FALSE(goal["in_hierarchy"].get<bool>());
    EXPECT_TRUE(goal["local"].is_null());
    // The bound is still reported although nothing was computed from it; the position 0 read below
    // needs it to be there.
    ASSERT_EQ(goal["bounds"].size(), 1u);
    EXPECT_EQ(goal["bounds"][0]["status"], "not rebuilt");
    EXPECT_FALSE(goal["bounds"][0]["applied"].get<bool>());
    // With no bounds worked through for this goal, there is no earlier limit to give.
    EXPECT_TRUE(goal["bounds"][0]["implied_before"].is_null());
    EXPECT_EQ(goal["bounds"][0]["reason"], "not applied: the goal is not below the top goal");
}

}  // namespace
}  // namespace report
