#pragma once
// Helpers shared by the engine tests.

#include <algorithm>
#include <vector>

#include "volink/engine/constraint_matrix.h"

namespace engine::testing {

// A matrix rebuilt to n members with the bounds (i, j, v) applied in order.
struct Bound {
    int i;
    int j;
    Real v;
};

inline ConstraintMatrix Region(int n, const std::vector<Bound>& bounds) {
    ConstraintMatrix m;
    m.Rebuild(n);
    for (const Bound& b : bounds)
        m.SetBound(b.i, b.j, b.v);
    return m;
}

inline std::vector<WeightInterval> Bottom(const ConstraintMatrix& m) {
    std::vector<WeightInterval> out(static_cast<std::size_t>(m.Size()));
    if (!m.BottomIntervals(out)) out.clear();
    return out;
}

// Vertices as plain vectors of the first n components, sorted, for comparisons.
inline std::vector<std::vector<Real>> Sorted(const std::vector<WeightVertex>& list, int n) {
    std::vector<std::vector<Real>> out;
    for (const WeightVertex& v : list)
        out.emplace_back(v.w.begin(), v.w.begin() + n);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine::testing
