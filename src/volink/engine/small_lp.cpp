#include "volink/engine/small_lp.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace engine {
namespace {

constexpr Real kHarris = 1e-11;  // how far a Harris step may overshoot a row's bound
constexpr int kBlandAfter = 50;  // degenerate pivots in a row before Bland's rule

}  // namespace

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

    // The largest reduced cost enters and, among the rows that limit the step almost
    // equally (Harris), the largest pivot leaves: that keeps the dictionary accurate where
    // bounds are nearly parallel. A long run of degenerate pivots switches to Bland's
    // rule, which cannot cycle. The guard only protects against a broken dictionary.
    int degenerateRun = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        const bool bland = degenerateRun >= kBlandAfter;
        int enter = -1;
        for (int k = 0; k < n; ++k) {
            if (d[k] <= kPivotTolerance) continue;
            if (enter < 0 || (bland ? nonbasic[k] < nonbasic[enter] : d[k] > d[enter])) enter = k;
        }
        if (enter < 0) {
            LpResult done{true, z, nonbasic, {}};
            for (int r = 0; r < m; ++r) {
                if (basic[r] < n) done.x[basic[r]] = std::max<Real>(b[r], 0);
            }
            return done;
        }

        int leave = -1;
        if (bland) {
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
        } else {
            Real relaxed = std::numeric_limits<Real>::infinity();
            for (int r = 0; r < m; ++r) {
                const Real coef = a[r * stride + enter];
                if (coef > kPivotTolerance) relaxed = std::min(relaxed, (b[r] + kHarris) / coef);
            }
            Real bestCoef = 0;
            for (int r = 0; r < m; ++r) {
                const Real coef = a[r * stride + enter];
                if (coef > kPivotTolerance && b[r] / coef <= relaxed && coef > bestCoef) {
                    bestCoef = coef;
                    leave = r;
                }
            }
        }
        if (leave < 0) return {false, 0, nonbasic, {}};
        degenerateRun = b[leave] <= kHarris ? degenerateRun + 1 : 0;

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
            if (b[r] < 0) b[r] = 0;  // only rounding or the Harris step goes below
        }
        const Real f = d[enter];
        for (int k = 0; k < n; ++k)
            d[k] -= f * pr[k];
        d[enter] = -f * pr[enter];
        z += f * b[leave];
        std::swap(basic[leave], nonbasic[enter]);
    }
    return {true, z, nonbasic, {}};
}

}  // namespace engine
