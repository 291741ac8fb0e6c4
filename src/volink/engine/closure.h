#pragma once
// The implied ratio bounds: the tightest upper bound on every w_c / w_r that follows from
// the applied bounds by chaining, with true products (no cut-off at the no-bound value).
// Diagonal entries of the table are not read (CloseAll leaves 1 there); the cycle
// products that the public diagonal reports come from CycleBound.

#include "volink/engine/bound_table.h"

namespace engine {

// upper := the closure of `applied` over members 0..n-1.
void CloseAll(const BoundTable& applied, int n, BoundTable& upper);

// Updates a closed `upper` for one newly applied bound w_i <= v * w_j (0-based, i != j).
void CloseAdded(int n, int i, int j, Real v, BoundTable& upper);

// The implied lower bound on w_c / w_r (row r, column c, as the upper table): the
// reciprocal of the upper bound on w_r / w_c, or 0 where that is unbounded.
inline Real ImpliedLower(const BoundTable& upper, int r, int c) {
    return IsFinite(upper[c][r]) ? 1 / upper[c][r] : 0;
}

// The smallest product around a cycle through member r that leaves it by an applied
// bound: the upper bound of w_c / w_r times the implied bound back. kUnbounded if none.
Real CycleBound(const BoundTable& applied, const BoundTable& upper, int n, int r);

}  // namespace engine
