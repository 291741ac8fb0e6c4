#pragma once
// An independent vertex enumerator for small groups: every choice of n - 1 active
// constraints among w_k >= 0 and the planes of the applied bounds, together with
// sum w = 1, solved, kept when feasible, deduplicated.

#include <array>
#include <vector>

#include "volink/engine/constraint_matrix.h"

namespace engine::testing {

// One applied bound w_i <= v * w_j, 1-based.
struct Applied {
    int i;
    int j;
    Real v;
};

std::vector<std::vector<Real>> BruteForceVertices(int n, const std::vector<Applied>& bounds);

// A matrix driven the way a goal drives it, remembering which bounds took effect and at
// which value, so the brute force sees the same region.
class DrivenMatrix {
  public:
    explicit DrivenMatrix(int n, const ConstraintMatrix::VertexListLimits& limits = {});

    // SetBound, and on kNeedsRebuild the goal's rebuild: the stated bounds copied aside,
    // Rebuild, then every stated bound set again, column index outer, row index inner.
    BoundEffect Set(int i, int j, Real v);
    void RebuildConstraints();

    const ConstraintMatrix& Matrix() const { return m_; }
    std::vector<Applied> AppliedBounds() const;

    // Every bound applied since the last rebuild, in order.
    const std::vector<Applied>& AppliedInOrder() const { return log_; }

  private:
    BoundEffect SetTracked(int i, int j, Real v);

    int n_;
    ConstraintMatrix m_;
    std::array<std::array<Real, kMaxGroup>, kMaxGroup> applied_{};  // [j][i], 0 = none
    std::vector<Applied> log_;
};

}  // namespace engine::testing
