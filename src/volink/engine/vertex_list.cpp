#include "volink/engine/vertex_list.h"

#include <algorithm>
#include <cmath>

#include "volink/engine/bound_table.h"

namespace engine {
namespace {

// Weights of the projection: distinct and far from simple ratios of each other.
Real Weight(int k) {
    return 1 + 0.6180339887498949 * k + 0.0137 * k * k;
}

}  // namespace

// Relative to the component itself: a weight of 1e-10 and an exact 0 are two corners
// (regions with extreme ratios have both), while two chains to one corner agree to
// rounding.
bool SameComponent(Real a, Real b) {
    return std::abs(a - b) <= kRelTolerance * std::max(std::abs(a), std::abs(b));
}

std::vector<WeightVertex> UnitVertices(int n) {
    std::vector<WeightVertex> list;
    list.reserve(static_cast<std::size_t>(n));
    for (int k = n - 1; k >= 0; --k) {
        WeightVertex v;
        v.w[k] = 1;
        list.push_back(v);
    }
    return list;
}

void CutVertices(std::vector<WeightVertex>& vertices, int i, int j, Real v) {
    std::erase_if(vertices, [&](const WeightVertex& x) { return Exceeds(x.w[i], v * x.w[j]); });
}

// Keys are a projection of the vertex onto one fixed direction: duplicates have keys
// within keySpan_ of each other, and distinct vertices seldom share a key range, so each
// insertion compares with a handful of candidates.
VertexInserter::VertexInserter(std::vector<WeightVertex>& vertices, int n)
    : vertices_(vertices), n_(n) {
    for (int k = 0; k < n_; ++k)
        keySpan_ += Weight(k);
    keySpan_ *= 2 * kRelTolerance;
    index_.reserve(vertices_.size() + 16);
    for (std::size_t p = 0; p < vertices_.size(); ++p)
        index_.emplace_back(Key(vertices_[p]), p);
    std::sort(index_.begin(), index_.end());
}

Real VertexInserter::Key(const WeightVertex& v) const {
    Real key = 0;
    for (int k = 0; k < n_; ++k)
        key += Weight(k) * v.w[k];
    return key;
}

bool VertexInserter::Insert(const WeightVertex& v) {
    const Real key = Key(v);
    auto byKey = [](const std::pair<Real, std::size_t>& e, Real k) { return e.first < k; };
    const auto first = std::lower_bound(index_.begin(), index_.end(), key - keySpan_, byKey);
    for (auto it = first; it != index_.end() && it->first <= key + keySpan_; ++it) {
        const WeightVertex& old = vertices_[it->second];
        bool same = true;
        for (int k = 0; k < n_ && same; ++k)
            same = SameComponent(old.w[k], v.w[k]);
        if (same) return false;
    }
    index_.insert(std::lower_bound(index_.begin(), index_.end(), key, byKey),
                  {key, vertices_.size()});
    vertices_.push_back(v);
    return true;
}

}  // namespace engine
