#include "volink/engine/small_lp.h"

#include <cstddef>
#include <limits>

namespace engine {

// Dictionary: basic x_B[r] = b[r] - sum_k a[r][k] * x_N[k]; objective z = z0 + sum_k d[k] x_N[k].
// Variables 0..n-1 are the unknowns, n.. the slacks of the rows.
LpResult SmallLp::Maximise(const std::array<Real, kMaxGroup>& c) const {
    const int m = static_cast<int>(rows_.size());
    const int n = n_;
    const int stride = n;
    std::vector<Real> a(static_cast<std::size_t>(m) * stride);
    std::vector<Real> b(m);
    std::vector<int> basic(m);
    std::array<int, kMaxGroup> nonbasic{};
    std::array<Real, kMaxGroup> d{};
    for (int r = 0; r < m; ++r) {
        for (int k = 0; k < n; ++k)
            a[r * stride + k] = rows_[r].g[k];
        b[r] = rows_[r].h;
        basic[r] = n + r;
    }
    for (int k = 0; k < n; ++k) {
        nonbasic[k] = k;
        d[k] = c[k];
    }
    Real z = 0;

    // Bland's rule ends in at most C(n + m, m) pivots; the guard only protects against a
    // numerically broken dictionary.
    for (int guard = 0; guard < 100000; ++guard) {
        int enter = -1;
        for (int k = 0; k < n; ++k) {
            if (d[k] > kPivotTolerance && (enter < 0 || nonbasic[k] < nonbasic[enter])) enter = k;
        }
        if (enter < 0) return {true, z};

        int leave = -1;
        Real best = std::numeric_limits<Real>::infinity();
        for (int r = 0; r < m; ++r) {
            const Real coef = a[r * stride + enter];
            if (coef <= kPivotTolerance) continue;
            const Real ratio = b[r] / coef;
            if (ratio < best || (ratio == best && basic[r] < basic[leave])) {
                best = ratio;
                leave = r;
            }
        }
        if (leave < 0) return {false, 0};

        // Pivot x_N[enter] into the basis in row `leave`.
        Real* pr = &a[leave * stride];
        const Real piv = pr[enter];
        for (int k = 0; k < n; ++k)
            pr[k] /= piv;
        b[leave] /= piv;
        pr[enter] = 1 / piv;
        for (int r = 0; r < m; ++r) {
            if (r == leave) continue;
            Real* row = &a[r * stride];
            const Real f = row[enter];
            if (f == 0) continue;
            for (int k = 0; k < n; ++k)
                row[k] -= f * pr[k];
            row[enter] = -f * pr[enter];
            b[r] -= f * b[leave];
            if (b[r] < 0 && b[r] > -kPivotTolerance) b[r] = 0;
        }
        const Real f = d[enter];
        for (int k = 0; k < n; ++k)
            d[k] -= f * pr[k];
        d[enter] = -f * pr[enter];
        z += f * b[leave];
        std::swap(basic[leave], nonbasic[enter]);
    }
    return {true, z};
}

}  // namespace engine
