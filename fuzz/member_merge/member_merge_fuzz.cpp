// Any bytes as the member files of one group: the input is cut at each byte 0x1E into up
// to four members, read in order as vo2tav reads a group (the first fills the model, each
// later one is checked and merged into it). Every failure carries its text; a merge only
// widens the intervals and each member's own ratio lies within them; what vo2tav writes
// for the merged model, as it is and widened, reads back in volink's TAV reader as the
// same model, and the bounds of 0 or below it counts for the report are those its text
// holds, with at most the lines it left out besides.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "../vo2tav_reader/round_trip.h"
#include "vo2tav/element_reader.h"
#include "vo2tav/extend_regions.h"
#include "vo2tav/lexer.h"
#include "vo2tav/status_text.h"

namespace {

using fuzzcheck::Check;

constexpr char kSeparator = '\x1e';
constexpr std::size_t kMaxMembers = 4;

struct Bounds {
    std::vector<float> lower, upper;
};

// The bounds of every element, by grid slot.
std::vector<Bounds> Snapshot(const vo2tav::ConverterModel& m) {
    std::vector<Bounds> all(m.grid.size());
    for (std::size_t s = 0; s < m.grid.size(); ++s)
        if (const auto& e = m.grid[s]) {
            const auto n = static_cast<std::size_t>(vo2tav::PairCount(e->connectionCount));
            all[s].lower.assign(e->lower.begin(), e->lower.begin() + static_cast<long>(n));
            all[s].upper.assign(e->upper.begin(), e->upper.begin() + static_cast<long>(n));
        }
    return all;
}

bool AllZero(const std::vector<float>& v) {
    for (float x : v)
        if (x != 0.0f) return false;
    return true;
}

// The writer's count of bounds of 0 or below against its own text: every constraint line
// with such a value counts, and a pair of a goal's group without a line (a ratio that is
// not finite) may.
void CheckDroppedCount(const vo2tav::ConverterModel& m) {
    std::string text;
    const vo2tav::WriteResult result = vo2tav::WriteTav(m, text);
    if (!result.ok) return;
    // The goals written: every element with connections from the top element's row down to
    // the row above the last.
    int topRow = -1;
    int lastRow = -1;
    for (int r = 0; r < vo2tav::kGridRows; ++r)
        for (int c = 0; c < vo2tav::kGridColumns; ++c)
            if (const vo2tav::ModelElement* e = m.At(r, c)) {
                if (topRow < 0 && e->connectionCount > 0) topRow = r;
                lastRow = r;
            }
    long pairs = 0;
    for (int r = topRow; r < lastRow; ++r)
        for (int c = 0; c < vo2tav::kGridColumns; ++c)
            if (const vo2tav::ModelElement* e = m.At(r, c))
                pairs += static_cast<long>(e->connectionCount) * (e->connectionCount - 1);

    std::istringstream in(text);
    std::string line;
    long lines = 0;
    int written = 0;  // values of 0 or below on constraint lines
    bool inList = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inList) {
            inList = line == "CONSTRAINTS";
            continue;
        }
        if (line == "0  0.0000000000e+00 0") {
            inList = false;
            continue;
        }
        std::istringstream fields(line);
        int i = 0, j = 0;
        double v = 0;
        fields >> i >> v >> j;
        ++lines;
        if (!(v > 0)) ++written;
    }
    Check(lines <= pairs);
    Check(result.droppedBounds >= written);
    Check(result.droppedBounds <= written + (pairs - lines));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> members;
    for (std::size_t pos = 0; members.size() < kMaxMembers;) {
        const std::size_t cut = input.find(kSeparator, pos);
        members.push_back(input.substr(pos, cut == std::string::npos ? cut : cut - pos));
        if (cut == std::string::npos) break;
        pos = cut + 1;
    }
    for (std::string& m : members)
        vo2tav::ToTextMode(m);

    vo2tav::ConverterModel model;
    if (vo2tav::ReadFirstModel(members[0], model) != vo2tav::kOk) {
        Check(!model.statusText.empty());
        return 0;
    }
    for (std::size_t k = 1; k < members.size(); ++k) {
        const std::vector<Bounds> before = Snapshot(model);
        const int status = vo2tav::MergeModel(members[k], model);
        if (status != vo2tav::kOk) {
            Check(!model.statusText.empty());
            return 0;
        }
        // Widening only: no bound that a member stated is lost by a later one. (An element
        // no member has judged yet starts from 1.)
        const std::vector<Bounds> after = Snapshot(model);
        for (std::size_t s = 0; s < after.size(); ++s) {
            if (before[s].lower.size() != after[s].lower.size() ||
                (AllZero(before[s].lower) && AllZero(before[s].upper)))
                continue;
            for (std::size_t p = 0; p < after[s].lower.size(); ++p) {
                Check(!(after[s].lower[p] > before[s].lower[p]));
                Check(!(after[s].upper[p] < before[s].upper[p]));
            }
        }
        // The member's own ratios lie within the merged intervals.
        vo2tav::ConverterModel alone;
        if (vo2tav::ReadFirstModel(members[k], alone) != vo2tav::kOk) continue;
        for (std::size_t s = 0; s < after.size(); ++s) {
            const auto& own = alone.grid[s];
            const auto& merged = model.grid[s];
            if (!own || !merged || own->connectionCount != merged->connectionCount) continue;
            for (std::size_t p = 0; p < after[s].lower.size(); ++p) {
                const float v = own->lower[p];
                if (v == 0.0f || std::isnan(v) || std::isnan(merged->lower[p]) ||
                    std::isnan(merged->upper[p]))
                    continue;
                Check(merged->lower[p] <= v && v <= merged->upper[p]);
            }
        }
    }
    fuzzcheck::CheckRoundTrip(model);
    CheckDroppedCount(model);
    vo2tav::ExtendRegions(model);
    fuzzcheck::CheckRoundTrip(model);
    CheckDroppedCount(model);
    return 0;
}
