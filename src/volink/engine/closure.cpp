#include "volink/engine/closure.h"

#include <algorithm>

namespace engine {

void CloseAll(const BoundTable& applied, int n, BoundTable& upper) {
    upper = UnboundedTable();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c)
            upper[r][c] = r == c ? 1 : applied[r][c];
    }
    // The intermediate member must be the outer loop: after round k, chains through members 0..k
    // are accounted for. Bounds 2 and 3 in a row imply 6.
    for (int k = 0; k < n; ++k) {
        for (int r = 0; r < n; ++r) {
            const Real rk = upper[r][k];
            if (r == k || !IsFinite(rk)) continue;
            for (int c = 0; c < n; ++c) {
                if (c == k || c == r || !IsFinite(upper[k][c])) continue;
                upper[r][c] = std::min(upper[r][c], rk * upper[k][c]);
            }
        }
    }
}

void CloseAdded(int n, int i, int j, Real v, BoundTable& upper) {
    // Every new chain runs r -> j, the new edge j -> i, then i -> c. Unbounded entries are
    // infinite, so the products need no tests and the inner loop vectorises. A head that
    // underflowed to 0 times an infinite entry is NaN, which std::min(row[c], NaN) drops.
    std::array<Real, kMaxGroup> toJ{};
    std::array<Real, kMaxGroup> fromI{};
    for (int m = 0; m < n; ++m) {
        // Both are copied first because the update below overwrites this column and row.
        toJ[m] = m == j ? 1 : upper[m][j];
        fromI[m] = m == i ? 1 : upper[i][m];
    }
    for (int r = 0; r < n; ++r) {
        if (!IsFinite(toJ[r])) continue;
        const Real head = toJ[r] * v;
        auto& row = upper[r];
        const Real diagonal = row[r];
        for (int c = 0; c < n; ++c)
            row[c] = std::min(row[c], head * fromI[c]);
        // Undoes the cycle product written at c == r.
        row[r] = diagonal;
    }
}

Real CycleBound(const BoundTable& applied, const BoundTable& upper, int n, int r) {
    Real d = kUnbounded;
    for (int c = 0; c < n; ++c) {
        if (c == r || !IsFinite(applied[r][c]) || !IsFinite(upper[c][r])) continue;
        // A bound of 2 out and an implied 0.5 back give 1, a pinned ratio.
        d = std::min(d, upper[c][r] * applied[r][c]);
    }
    return d;
}

}  // namespace engine
