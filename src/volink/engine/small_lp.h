#pragma once
// A small dense linear programme whose origin is feasible:
//   maximise c . x  subject to  G x <= h (h >= 0), x >= 0,  x in R^n, n <= kMaxGroup,
// solved by the simplex method on the dictionary (one row per constraint, one column per
// non-basic variable). The rows stay fixed and each Maximise starts from the basis the
// previous one ended in, so a series of objectives over one region costs a few pivots
// each.

#include <array>
#include <cstdint>
#include <vector>

#include "volink/engine/real.h"

namespace engine {

// Pivots one Maximise may make. The LPs of a goal's region take a few dozen; only a
// dictionary that rounding has broken, or a cycle Bland's rule cannot end in floating point,
// comes near this.
inline constexpr long kPivotLimit = 10000;

// Pivots of one dictionary after which its owner starts it over from the origin: a
// dictionary pivoted for long gathers rounding.
inline constexpr long kRefreshAfter = 1000;

enum class LpStatus : std::uint8_t {
    kOptimal,     // no improving column is left: value and x are the optimum
    kUnbounded,   // an improving column no row limits: rounding has broken the dictionary
    kPivotLimit,  // stopped at the pivot limit: value and x are a feasible point, not the optimum
};

struct LpRow {
    std::array<Real, kMaxGroup> g{};
    Real h = 0;
};

struct LpResult {
    LpStatus status = LpStatus::kOptimal;
    Real value = 0;
    // The final non-basic variables (they are 0): ids below n are unknowns, id n + r is
    // the slack of row r, so that row holds with equality.
    std::array<int, kMaxGroup> nonbasic{};
    std::array<Real, kMaxGroup> x{};  // the point of the final basis
};

class SmallLp {
  public:
    SmallLp(int n, const std::vector<LpRow>& rows);

    // The largest reduced cost enters and, among the rows that limit the step almost
    // equally (Harris), the largest pivot leaves: that keeps the dictionary accurate where
    // bounds are nearly parallel. A long run of degenerate pivots switches to Bland's
    // rule, which cannot cycle. Ends after at most `pivotLimit` pivots (tests pass a small
    // one to reach what a caller does with an answer that is not optimal).
    LpResult Maximise(const std::array<Real, kMaxGroup>& c, long pivotLimit = kPivotLimit);

    // Pivots made since construction.
    long Pivots() const { return pivots_; }

  private:
    void Pivot(int leave, int enter);
    LpResult Result(LpStatus status) const;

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
