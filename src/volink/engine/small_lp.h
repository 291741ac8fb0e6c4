#pragma once
// A small dense linear programme whose origin is feasible:
//   maximise c . x  subject to  G x <= h (h >= 0), x >= 0,  x in R^n, n <= kMaxGroup,
// solved by the simplex method on the dictionary (one row per constraint, one column per
// non-basic variable). The rows stay fixed and each Maximise starts from the basis the
// previous one ended in, so a series of objectives over one region costs a few pivots
// each.

#include <array>
#include <vector>

#include "volink/engine/real.h"

namespace engine {

struct LpRow {
    std::array<Real, kMaxGroup> g{};
    Real h = 0;
};

struct LpResult {
    bool bounded = true;
    Real value = 0;
    // The final non-basic variables (they are 0): ids below n are unknowns, id n + r is
    // the slack of row r, so that row holds with equality.
    std::array<int, kMaxGroup> nonbasic{};
    std::array<Real, kMaxGroup> x{};  // the optimal point (when bounded)
};

class SmallLp {
  public:
    SmallLp(int n, const std::vector<LpRow>& rows);

    // The largest reduced cost enters and, among the rows that limit the step almost
    // equally (Harris), the largest pivot leaves: that keeps the dictionary accurate where
    // bounds are nearly parallel. A long run of degenerate pivots switches to Bland's
    // rule, which cannot cycle.
    LpResult Maximise(const std::array<Real, kMaxGroup>& c);

    // Pivots made since construction.
    long Pivots() const { return pivots_; }

  private:
    void Pivot(int leave, int enter);

    int n_;
    int m_;
    // x_B[r] = b[r] - sum_k a[r][k] * x_N[k]. Rows are padded to a fixed width with zeros
    // so that the pivot's inner loops have a constant length the compiler can vectorise.
    static constexpr int kWidth = 16;
    using Row = std::array<Real, kWidth>;
    std::vector<Row> a_;
    std::vector<Real> b_;
    std::vector<int> basic_;  // variable ids: unknowns 0..n-1, slacks n + row
    std::array<int, kMaxGroup> nonbasic_{};
    Row d_{};  // reduced costs of the current objective
    Real z_ = 0;
    long pivots_ = 0;
};

}  // namespace engine
