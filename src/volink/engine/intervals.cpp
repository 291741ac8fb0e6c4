// The interval operations of ConstraintMatrix: read off the vertex list while there is
// one, computed from the bounds otherwise.

#include <algorithm>
#include <memory>
#include <vector>

#include "volink/engine/bound_table.h"
#include "volink/engine/closed_form.h"
#include "volink/engine/constraint_matrix.h"
#include "volink/engine/region_optimiser.h"

namespace engine {

// Fills the first n entries of `out`, one per member, and leaves longer spans' tails alone. Both
// false returns come before the first write.
bool ConstraintMatrix::BottomIntervals(std::span<WeightInterval> out) const {
    const int n = size_;
    if (n == 0 || out.size() < static_cast<std::size_t>(n)) return false;
    if (hasVertexList_) {
        if (vertices_.empty()) return false;
        // The interval starts inverted, lower 1 and upper 0. Weights lie in [0, 1], so the first
        // vertex already sets both ends.
        for (int a = 0; a < n; ++a)
            out[a] = {1, 0};
        for (const WeightVertex& v : vertices_) {
            for (int a = 0; a < n; ++a) {
                out[a].upper = std::max(out[a].upper, v.w[a]);
                out[a].lower = std::min(out[a].lower, v.w[a]);
            }
        }
        return true;
    }
    // With two members, upper_[0][1] = 3 and upper_[1][0] = 0.5, w_0 runs from 1 / (1 + 3) = 0.25
    // to 1 / (1 + 2) = 1/3.
    for (int a = 0; a < n; ++a)
        out[a] = ClosedFormInterval(upper_, n, a);
    return true;
}

bool ConstraintMatrix::CompositeIntervals(std::span<const WeightInterval* const> subgoalWeights,
                                          int alternatives, std::span<WeightInterval> out) const {
    const int n = size_;
    if (n == 0 || alternatives < 0 || subgoalWeights.size() < static_cast<std::size_t>(n) ||
        out.size() < static_cast<std::size_t>(alternatives))
        return false;
    // Checked before anything is written, so a null table leaves `out` untouched.
    for (int t = 0; t < n; ++t) {
        if (subgoalWeights[t] == nullptr) return false;
    }
    if (hasVertexList_) {
        if (vertices_.empty()) return false;
        for (int a = 0; a < alternatives; ++a) {
            WeightInterval r{1, 0};
            // A linear function over the region takes its extremes at vertices, and the two ends
            // may come from different ones. Vertices (0.25, 0.75) and (0.5, 0.5) with upper ends
            // 0.4 and 0.8 give 0.7 and 0.6, so the upper end is 0.7.
            for (const WeightVertex& v : vertices_) {
                Real lo = 0;
                Real hi = 0;
                for (int t = 0; t < n; ++t) {
                    lo += v.w[t] * subgoalWeights[t][a].lower;
                    hi += v.w[t] * subgoalWeights[t][a].upper;
                }
                r.upper = std::max(r.upper, hi);
                r.lower = std::min(r.lower, lo);
            }
            out[a] = r;
        }
        return true;
    }
    // Slots: upper ends 0..A-1, then lower ends A..2A-1. Neighbouring objectives have
    // nearby optima, so each new slot starts from the one before it.
    if (!optimiser_) optimiser_ = std::make_shared<RegionOptimiser>(applied_, upper_, n, wide_);
    // Results are held back until both passes finish, so the second pass reads unchanged lower
    // ends even if `out` overlaps a subgoal's table.
    std::vector<WeightInterval> result(static_cast<std::size_t>(alternatives));
    std::array<Real, kMaxGroup> c{};
    const auto count = static_cast<std::size_t>(alternatives);
    for (std::size_t a = 0; a < count; ++a) {
        for (int t = 0; t < n; ++t)
            c[t] = subgoalWeights[t][a].upper;
        result[a].upper = optimiser_->Maximum(c, a);
    }
    for (std::size_t a = 0; a < count; ++a) {
        for (int t = 0; t < n; ++t)
            c[t] = subgoalWeights[t][a].lower;
        // With 3 alternatives, alternative 1 uses slot 1 above and slot 4 here, so the two ends
        // keep separate dictionaries.
        result[a].lower = optimiser_->Minimum(c, count + a);
    }
    std::copy(result.begin(), result.end(), out.begin());
    return true;
}

}  // namespace engine
