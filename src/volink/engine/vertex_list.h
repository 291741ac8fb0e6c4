#pragma once
// The vertex list of a region: its start (the unit vectors), the cut by a new bound, and
// the insertion of generated vertices without duplicates.

#include <cstddef>
#include <utility>
#include <vector>

#include "volink/engine/constraint_matrix.h"

namespace engine {

// The n unit vectors e_n, ..., e_1: the vertices of the whole simplex.
std::vector<WeightVertex> UnitVertices(int n);

// Removes every vertex with w_i > v * w_j (0-based), keeping the order of the rest. A
// vertex on the plane within the relative tolerance stays, so that rounding cannot cut
// away a corner that no generation pass would bring back.
void CutVertices(std::vector<WeightVertex>& vertices, int i, int j, Real v);

// Two vertex components that count as equal: within kRelTolerance of each other,
// relative to the larger.
bool SameComponent(Real a, Real b);

// Adds vertices to a list unless one equal in every component is there.
class VertexInserter {
  public:
    VertexInserter(std::vector<WeightVertex>& vertices, int n);

    // True when the vertex was new and appended.
    bool Insert(const WeightVertex& v);

  private:
    Real Key(const WeightVertex& v) const;

    std::vector<WeightVertex>& vertices_;
    int n_;
    Real keySpan_ = 0;  // how far the keys of two duplicates may differ
    std::vector<std::pair<Real, std::size_t>> index_;  // (key, position), sorted by key
};

}  // namespace engine
