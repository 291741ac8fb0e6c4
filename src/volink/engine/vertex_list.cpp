#include "volink/engine/vertex_list.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "volink/engine/bound_table.h"

namespace engine {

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

VertexInserter::VertexInserter(std::vector<WeightVertex>& vertices, int n)
    : vertices_(vertices), n_(n) {
    index_.reserve(vertices.size() * 2);
    for (std::size_t p = 0; p < vertices_.size(); ++p)
        index_.emplace(Key(vertices_[p]), p);
}

// Buckets far coarser than the tolerance: true duplicates differ by rounding only and
// share a bucket; the exact comparison below decides.
std::size_t VertexInserter::Key(const WeightVertex& v) const {
    std::size_t h = 0;
    for (int k = 0; k < n_; ++k) {
        const auto q = static_cast<long long>(std::floor(v.w[k] * 1e6));
        h = h * 1000003u ^ std::hash<long long>{}(q);
    }
    return h;
}

bool VertexInserter::Insert(const WeightVertex& v) {
    const std::size_t key = Key(v);
    auto [first, last] = index_.equal_range(key);
    for (auto it = first; it != last; ++it) {
        const WeightVertex& old = vertices_[it->second];
        bool same = true;
        for (int k = 0; k < n_ && same; ++k)
            same = std::abs(old.w[k] - v.w[k]) <= kRelTolerance;
        if (same) return false;
    }
    index_.emplace(key, vertices_.size());
    vertices_.push_back(v);
    return true;
}

}  // namespace engine
