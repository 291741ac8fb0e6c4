// Any bytes as the member files of one group: the input is cut at each byte 0x1E into up
// to four members, read in order as vo2tav reads a group (the first fills the model, each
// later one is checked and merged into it). Every failure carries its text; a merge only
// widens the intervals and each member's own ratio lies within them; what vo2tav writes
// for the merged model, as it is and widened, reads back in volink's TAV reader as the
// same model.

#include <cmath>
#include <cstddef>
#include <cstdint>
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
    vo2tav::ExtendRegions(model);
    fuzzcheck::CheckRoundTrip(model);
    return 0;
}
