#pragma once
// The implied ratio bounds: the tightest upper bound on every w_c / w_r that follows from
// the applied bounds by chaining, with true products (no cut-off at the no-bound value).
// Diagonal entries of the tables hold 1 (upper) and 0 (lower); the cycle products that
// the public diagonal reports come from CycleBound.

#include "volink/engine/bound_table.h"

namespace engine {

// upper := the closure of `applied` over members 0..n-1.
void CloseAll(const BoundTable& applied, int n, BoundTable& upper);

// Updates closed `upper` and its `lower` for one newly applied bound w_i <= v * w_j
// (0-based, i != j): every entry the new bound tightens, and only those.
void CloseAdded(int n, int i, int j, Real v, BoundTable& upper, BoundTable& lower);

// lower[c][r] := 1 / upper[r][c], or 0 where upper is unbounded (off the diagonal).
void DeriveLower(const BoundTable& upper, int n, BoundTable& lower);

// The smallest product around a cycle through member r that leaves it by an applied
// bound: the upper bound of w_c / w_r times the implied bound back. kUnbounded if none.
Real CycleBound(const BoundTable& applied, const BoundTable& upper, int n, int r);

}  // namespace engine
