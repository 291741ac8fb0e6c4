// Random merged models written by the converter and read by volink's reader: the same model,
// as support/vo2tav_round_trip.h defines it, for grids of elements with names of awkward
// bytes, repeated and missing connections and ratio bounds over the range of a float.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/io_error.h"
#include "support/vo2tav_round_trip.h"
#include "vo2tav/tav_writer.h"
#include "volink/model/tav_reader.h"

namespace vo2tav {
namespace {

using Random = std::mt19937_64;

int Below(Random& random, int n) {
    return static_cast<int>(random() % static_cast<unsigned>(n));
}

// Names of at most 8 bytes a member file can give: a quoted name may hold line ends, lone
// CRs, blanks and keywords other than the list end ("END" is refused when read).
const std::vector<std::string>& NamePool() {
    static const std::vector<std::string> names = {
        "Top",    "Cost",     "A",       "B",       "End",      "END ",     " END",
        "GOAL",   "SUBGOALS", "TOPGOAL", "WEIGHTS", "0 0 0",    "1  2",     "a\nb",
        "\nEND",  "x\r",      "\r",      "\t",      "",         "\xff\xfe", "Car A",
        "Car  A", " lead",    "trail ",  "C\r\nD",  "HIERARCH",
    };
    return names;
}

float RandomRatio(Random& random) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    static const float kSpecial[] = {
        0.0f,
        -0.0f,
        -2.0f,
        1.0f / 3.0f,
        9999.999f,
        std::nextafter(9999.999f, 0.0f),
        10000.0f,
        FLT_MAX,
        FLT_MIN,
        1e-45f,
        kInf,
        -kInf,
        std::numeric_limits<float>::quiet_NaN(),
    };
    if (Below(random, 4) == 0) return kSpecial[Below(random, std::size(kSpecial))];
    const double exponent = std::uniform_real_distribution<double>(-45, 38)(random);
    return static_cast<float>(std::pow(10.0, exponent));
}

// Rows from `first` to `last`, a few elements in each; the elements above the last row
// connect to elements below them (now and then to an empty position or twice to one).
ConverterModel RandomModel(Random& random) {
    ConverterModel m;
    std::vector<std::string> names = NamePool();
    std::shuffle(names.begin(), names.end(), random);
    const bool repeatNames = Below(random, 6) == 0;
    std::size_t next = 0;
    const int first = Below(random, 3);
    const int last = std::min(kGridRows - 1, first + 1 + Below(random, 4));
    std::vector<std::pair<int, int>> placed;
    for (int r = 0; r <= last; ++r) {
        for (int k = Below(random, r < first ? 2 : 5) + (r >= first); k > 0; --k) {
            auto e = std::make_unique<ModelElement>();
            e->name = names[repeatNames ? static_cast<std::size_t>(Below(random, 3))
                                        : next++ % names.size()];
            e->row = r;
            e->column = Below(random, kGridColumns);
            e->mode = Below(random, 20) == 0 ? WeightingMode::kDirect : WeightingMode::kPairwise;
            if (!m.At(r, e->column)) {
                placed.emplace_back(r, e->column);
                m.Place(std::move(e));
            }
        }
    }
    for (auto [r, c] : placed) {
        ModelElement& e = *m.At(r, c);
        if (r < first || r == last) continue;
        std::vector<std::pair<int, int>> below;
        for (auto [br, bc] : placed)
            if (br > r) below.emplace_back(br, bc);
        const int n = Below(random, 4) == 0 ? Below(random, kMaxConnections + 1)
                                            : Below(random, std::min<int>(below.size(), 13) + 1);
        for (int k = 0; k < n && !below.empty(); ++k) {
            auto [cr, cc] = below[static_cast<std::size_t>(Below(random, below.size()))];
            if (Below(random, 40) == 0) cc = (cc + 1) % kGridColumns;  // perhaps no element
            e.connectionRows[static_cast<std::size_t>(k)] = cr;
            e.connectionColumns[static_cast<std::size_t>(k)] = cc;
            e.connectionCount = k + 1;
        }
        for (int p = 0; p < PairCount(e.connectionCount); ++p) {
            e.lower[static_cast<std::size_t>(p)] = RandomRatio(random);
            e.upper[static_cast<std::size_t>(p)] = RandomRatio(random);
        }
    }
    return m;
}

TEST(ConverterRoundTrip, RandomModelsReadBackAsWritten) {
    std::string all;
    int compared = 0;
    for (unsigned seed = 0; seed < 800; ++seed) {
        Random random(seed);
        const ConverterModel m = RandomModel(random);
        std::string text;
        if (!WriteTav(m, text).ok) continue;
        std::unique_ptr<model::AhpHierarchy> h;
        try {
            h = model::ReadTav(text, "VO2TAV.TAV");
        } catch (const dos::IoError& e) {
            ADD_FAILURE() << "seed " << seed << ": error " << e.Code() << "\n" << text;
            continue;
        }
        ASSERT_NE(h, nullptr) << seed;
        EXPECT_EQ(testing::WrittenModelDifference(m, *h), "") << "seed " << seed << "\n" << text;
        all += text;
        ++compared;
    }
    // Most models are written, and they reach the ends of the float range and the values
    // at the no-bound limit.
    EXPECT_GT(compared, 400);
    for (const char* part : {"3.4028234664E+38 ", "1.4012984643E-45 ", "-0.0000000000E+00 ",
                             "9.9999990234E+03 ", "9.9999980469E+03 "})
        EXPECT_NE(all.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace vo2tav
