#pragma once
// The implied ratio bounds: the tightest upper bound on every w_c / w_r that follows from
// the applied bounds by chaining, with true products (no cut-off at the no-bound value).

#include "volink/engine/bound_table.h"

namespace engine {

// upper := the closure of `applied` over members 0..n-1. The diagonal holds the smallest
// product around a cycle through an applied bound leaving the member (kUnbounded if none).
void CloseAll(const BoundTable& applied, int n, BoundTable& upper);

// Updates a closed `upper` for one newly applied bound w_i <= v * w_j (0-based i != j;
// applied[j][i] already holds v).
void CloseAdded(const BoundTable& applied, int n, int i, int j, Real v, BoundTable& upper);

// lower[c][r] := 1 / upper[r][c], or 0 where upper is unbounded.
void DeriveLower(const BoundTable& upper, int n, BoundTable& lower);

}  // namespace engine
