// Any byte sequence read as a TAV file ends in a hierarchy, in "no hierarchy", or in the
// fatal input/output error; the same text handed over in small pieces, with its runs of
// zeros passed over as a sparse file's holes are, reads the same; the hierarchy then
// survives a recomputation, and its save reads back as the same model
// (support/tav_round_trip.h). Every interval is a sound one (no NaN, within 0..1, lower end
// not above the upper), every goal's dominance ranges are finite and hold their
// invariants, and one bound of one goal tightened, as a drag tightens it, never widens an
// interval of that goal or of the top goal.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/dos/io_error.h"
#include "support/tav_round_trip.h"
#include "volink/model/dominance_lines.h"
#include "volink/model/dominance_walk.h"
#include "volink/model/tav_reader.h"
#include "volink/model/tav_writer.h"

namespace {

// The text in pieces of a few bytes; a run of zeros at the position is passed over unread.
class PiecedSource : public model::TavSource {
  public:
    PiecedSource(std::string_view text, std::size_t piece) : text_(text), piece_(piece) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min({size, piece_, text_.size() - pos_});
        std::copy_n(text_.data() + pos_, n, buffer);
        pos_ += n;
        return n;
    }
    std::uint64_t SkipZeros() override {
        const std::size_t from = pos_;
        while (pos_ < text_.size() && text_[pos_] == '\0')
            ++pos_;
        return pos_ - from;
    }

  private:
    std::string_view text_;
    std::size_t piece_;
    std::size_t pos_ = 0;
};

// The hierarchy as the writer puts it, "none", or the error.
std::string Outcome(std::unique_ptr<model::AhpHierarchy> (*read)(std::string_view, std::size_t),
                    std::string_view text, std::size_t piece,
                    std::unique_ptr<model::AhpHierarchy>* kept = nullptr) {
    try {
        std::unique_ptr<model::AhpHierarchy> h = read(text, piece);
        std::string out = h ? model::FormatTav(*h, "FUZZ.TAV") : "none";
        if (kept) *kept = std::move(h);
        return out;
    } catch (const dos::IoError& e) {
        if (e.Code() != dos::kInvalidNumericFormat) __builtin_trap();
        return "error";
    }
}

std::unique_ptr<model::AhpHierarchy> Whole(std::string_view text, std::size_t) {
    return model::ReadTav(text, "FUZZ.TAV");
}

std::unique_ptr<model::AhpHierarchy> InPieces(std::string_view text, std::size_t piece) {
    PiecedSource source(text, piece);
    return model::ReadTav(source, "FUZZ.TAV", piece);
}

// True when no goal below the top lies on a path back to itself: there every goal's
// intervals come from the same subgoal intervals its ranges start from.
bool Acyclic(const model::AhpGoal* top) {
    std::unordered_set<const model::AhpGoal*> onPath, done;
    std::vector<std::pair<const model::AhpGoal*, int>> path{{top, 0}};
    onPath.insert(top);
    while (!path.empty()) {
        auto& [goal, next] = path.back();
        if (next < goal->Subgoals().Count()) {
            const model::AhpGoal* child = goal->Subgoals()[next++]->AsGoal();
            if (!child || done.contains(child)) continue;
            if (!onPath.insert(child).second) return false;
            path.push_back({child, 0});
            continue;
        }
        onPath.erase(goal);
        done.insert(goal);
        path.pop_back();
    }
    return true;
}

// low(i, j) = -high(j, i), low <= high, and, where the intervals are consistent with the
// ranges, lower_i - upper_j <= low and high <= upper_i - lower_j; every value finite.
void CheckDominance(const model::AhpHierarchy& h) {
    const int n = h.Alternatives().Count();
    const bool acyclic = !h.TopGoal() || Acyclic(h.TopGoal());
    constexpr double kSlack = 1e-7;
    for (const model::AhpGoal* g : h.Goals()) {
        const engine::DifferenceTable d = model::GoalDominance(*g, n);
        const model::Weights& w = g->GetWeights();
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const engine::DifferenceRange& r = d[i][j];
                if (!std::isfinite(r.low) || !std::isfinite(r.high)) __builtin_trap();
                if (i == j) continue;
                if (r.low != -d[j][i].high || r.low > r.high + kSlack) __builtin_trap();
                if (acyclic && (r.low < w[i].lower - w[j].upper - kSlack ||
                                r.high > w[i].upper - w[j].lower + kSlack))
                    __builtin_trap();
            }
        }
    }
    const std::string lines = model::FormatDominanceLines(h);
    const std::string rules = model::FormatRulesLines(h);
    const bool shown = h.TopGoal() && n >= 2;
    auto count = [](const std::string& text) {
        std::size_t k = 0;
        for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2)
            ++k;
        return k;
    };
    if (count(lines) != (shown ? static_cast<std::size_t>(n * (n - 1)) : 0)) __builtin_trap();
    if (count(rules) != (shown ? 5u : 0u)) __builtin_trap();
}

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

// The writer's text of the hierarchy reads back as the same model. Nothing a file can hold
// is left out: a name like the list end never reaches a list through the reader.
void CheckSavedReadsBack(const model::AhpHierarchy& h) {
    const std::string saved = model::FormatTav(h, "FUZZ.TAV");
    std::string difference;
    try {
        const auto again = model::ReadTav(saved, "FUZZ.TAV");
        difference = again ? model::testing::SavedModelDifference(h, "FUZZ.TAV", *again)
                           : "no hierarchy read back";
    } catch (const dos::IoError& e) {
        difference = "error " + std::to_string(e.Code()) + " reading the saved text";
    }
    if (difference.empty()) return;
    std::fprintf(stderr, "saved model read back differently: %s\n", difference.c_str());
    __builtin_trap();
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
    const std::string whole = Outcome(Whole, text, 0, &h);
    const std::size_t piece = size == 0 ? 1 : 1 + data[size - 1] % 13;
    if (Outcome(InPieces, text, piece) != whole) __builtin_trap();
    if (!h) return 0;
    h->Calculation();
    for (model::AhpGoal* g : h->Goals()) {
        static_cast<void>(g->AmbiguityIndex());  // whatever bounds a file gives
        if (!g->WeightInvalid()) CheckSound(Intervals(*g, h->Alternatives().Count()));
    }
    CheckDominance(*h);
    CheckSavedReadsBack(*h);
    CheckTightening(*h, text);
    return 0;
}
