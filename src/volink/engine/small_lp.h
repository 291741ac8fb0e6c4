#pragma once
// A small dense linear programme whose origin is feasible:
//   maximise c . x  subject to  G x <= h (h >= 0), x >= 0,  x in R^n, n <= kMaxGroup.
// Simplex on the dictionary (one row per constraint, one column per non-basic variable),
// with Bland's rule after a run of degenerate pivots, so it cannot cycle.

#include <array>
#include <vector>

#include "volink/engine/real.h"

namespace engine {

// Pivots and reduced costs smaller than this count as zero.
inline constexpr Real kPivotTolerance = 1e-12;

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
    explicit SmallLp(int n) : n_(n) {}

    void AddRow(const LpRow& row) { rows_.push_back(row); }
    void Clear() { rows_.clear(); }
    int Variables() const { return n_; }

    LpResult Maximise(const std::array<Real, kMaxGroup>& c) const;

  private:
    int n_;
    std::vector<LpRow> rows_;
};

}  // namespace engine
