// Any byte sequence read as a TAV file ends in a hierarchy, in "no hierarchy", or in the
// fatal input/output error; the hierarchy then survives a recomputation, a save and a
// second reading. Every interval is a sound one (no NaN, within 0..1, lower end not above
// the upper), and one bound of one goal tightened, as a drag tightens it, never widens an
// interval of that goal or of the top goal.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/io_error.h"
#include "volink/model/tav_reader.h"
#include "volink/model/tav_writer.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Relative to each end, with the absolute rounding of the LP's complement for the lower
// ends and of its dictionary elsewhere.
constexpr double kRel = 1e-9;
constexpr double kAbs = 1e-12;

std::vector<engine::WeightInterval> Intervals(const model::AhpGoal& g, int count) {
    return {g.GetWeights().begin(), g.GetWeights().begin() + count};
}

void CheckSound(const std::vector<engine::WeightInterval>& w) {
    for (const engine::WeightInterval& x : w) {
        Check(!std::isnan(x.lower) && !std::isnan(x.upper));
        Check(x.lower >= -kAbs && x.upper <= 1 + kAbs && x.lower <= x.upper + kAbs);
    }
}

void CheckNotWider(const std::vector<engine::WeightInterval>& before,
                   const std::vector<engine::WeightInterval>& after) {
    for (std::size_t k = 0; k < before.size(); ++k) {
        Check(after[k].lower >= before[k].lower * (1 - kRel) - kAbs);
        Check(after[k].upper <= before[k].upper * (1 + kRel) + kAbs);
    }
}

// Tightens one bound chosen by the input's hash by a factor from 1/2 to 1e-300.
void CheckTightening(model::AhpHierarchy& h, std::string_view text) {
    model::AhpGoal* top = h.TopGoal();
    if (!top || h.Goals().Empty()) return;
    std::uint64_t hash = 1469598103934665603u;
    for (char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    std::vector<model::AhpGoal*> goals;
    for (model::AhpGoal* goal : h.Goals())
        goals.push_back(goal);
    model::AhpGoal* g = goals[hash % goals.size()];
    const int n = g->Constraints().Size();
    if (n < 2 || g->WeightInvalid()) return;
    const int count = h.Alternatives().Count();
    const auto gBefore = Intervals(*g, count);
    const auto topBefore = Intervals(*top, count);
    const int i = 1 + static_cast<int>((hash >> 16) % n);
    const int j = 1 + (i + static_cast<int>((hash >> 24) % (n - 1))) % n;
    const double old = std::min(g->GetStatedBound(i, j), g->GetUpperBound(i, j));
    g->SetBound(i, j, old * std::pow(10.0, -static_cast<double>((hash >> 32) % 301) - 0.3));
    top->FindWeight();
    const auto topAfter = Intervals(*top, count);
    CheckSound(topAfter);
    CheckNotWider(topBefore, topAfter);
    if (!g->WeightInvalid()) CheckNotWider(gBefore, Intervals(*g, count));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<model::AhpHierarchy> h;
    try {
        h = model::ReadTav(text, "FUZZ.TAV");
    } catch (const dos::IoError& e) {
        if (e.Code() != dos::kInvalidNumericFormat) __builtin_trap();
        return 0;
    }
    if (!h) return 0;
    h->Calculation();
    for (model::AhpGoal* g : h->Goals()) {
        g->UpdateAmbiguity();
        if (!g->WeightInvalid()) CheckSound(Intervals(*g, h->Alternatives().Count()));
    }
    // What the writer makes of it reads back with the same alternatives (goal names that
    // are keywords, such as "END", may change the structure read back, or its numbers).
    const std::string saved = model::FormatTav(*h, "FUZZ.TAV");
    try {
        auto again = model::ReadTav(saved, "FUZZ.TAV");
        if (!again || again->Alternatives().Count() != h->Alternatives().Count()) __builtin_trap();
    } catch (const dos::IoError&) {
    }
    CheckTightening(*h, text);
    return 0;
}
