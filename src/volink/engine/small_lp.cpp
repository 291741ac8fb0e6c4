/*
 * Solves a small linear programme by pivoting a dictionary in place. The constructor makes every
 * slack basic, so the start is x = 0, feasible because each h >= 0. Maximise prices its objective
 * in whatever basis the last call left, then alternates choosing a column, choosing a row and
 * calling Pivot until it can stop, and Result reads the point off the basis. Rows, right sides and
 * basis persist between calls, while reduced costs and value are rebuilt by each.
 */
#include "volink/engine/small_lp.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace engine {
namespace {

constexpr int kBlandAfter = 50;  // degenerate pivots in a row before Bland's rule

}  // namespace

SmallLp::SmallLp(int n, const std::vector<LpRow>& rows) : n_(n), m_(static_cast<int>(rows.size())) {
    static_assert(kMaxGroup <= kWidth);
    a_.assign(static_cast<std::size_t>(m_), Row{});
    b_.resize(m_);
    basic_.resize(m_);
    for (int r = 0; r < m_; ++r) {
        for (int k = 0; k < n_; ++k)
            a_[r][k] = rows[r].g[k];
        b_[r] = rows[r].h;
        basic_[r] = n_ + r;
    }
    for (int k = 0; k < n_; ++k)
        nonbasic_[k] = k;
}

// Solves the leaving row for the entering variable and substitutes that into the other rows and
// the objective. With 2x + y <= 4 and x entering, s = 4 - 2x - y becomes x = 2 - 0.5s - 0.5y: the
// column of x now holds the coefficients of s.
void SmallLp::Pivot(int leave, int enter) {
    Row& pr = a_[leave];
    const Real piv = pr[enter];
    const Real inv = 1 / piv;
    for (int k = 0; k < kWidth; ++k)
        pr[k] *= inv;
    b_[leave] /= piv;
    pr[enter] = inv;
    const Real bl = b_[leave];
    const Row p = pr;  // a copy the compiler knows no other row aliases
    for (int r = 0; r < m_; ++r) {
        if (r == leave) continue;
        Row& row = a_[r];
        const Real f = row[enter];
        if (f == 0) continue;
        for (int k = 0; k < kWidth; ++k)
            row[k] -= f * p[k];
        row[enter] = -f * inv;
        b_[r] -= f * bl;
        if (b_[r] < 0) b_[r] = 0;  // only rounding or the Harris step goes below
    }
    const Real f = d_[enter];
    for (int k = 0; k < kWidth; ++k)
        d_[k] -= f * p[k];
    d_[enter] = -f * inv;
    z_ += f * bl;
    std::swap(basic_[leave], nonbasic_[enter]);
    ++pivots_;
}

// Slacks have ids from n_ up and are skipped; non-basic unknowns keep the 0 that r.x starts with.
LpResult SmallLp::Result(LpStatus status) const {
    LpResult r{status, z_, nonbasic_, {}};
    for (int row = 0; row < m_; ++row) {
        if (basic_[row] < n_) r.x[basic_[row]] = b_[row];
    }
    return r;
}

LpResult SmallLp::Maximise(const std::array<Real, kMaxGroup>& c, long pivotLimit) {
    const int n = n_;
    // Reduced costs and value of the new objective in the current basis.
    auto cost = [&](int id) { return id < n ? c[id] : 0; };
    // Substituting each basic variable's row into c . x leaves an objective in the non-basic
    // variables alone.
    d_.fill(0);
    for (int k = 0; k < n; ++k)
        d_[k] = cost(nonbasic_[k]);
    z_ = 0;
    for (int r = 0; r < m_; ++r) {
        const Real cb = cost(basic_[r]);
        if (cb == 0) continue;
        z_ += cb * b_[r];
        for (int k = 0; k < kWidth; ++k)
            d_[k] -= cb * a_[r][k];
    }

    int degenerateRun = 0;
    for (long pivots = 0;; ++pivots) {
        const bool bland = degenerateRun >= kBlandAfter;
        int enter = -1;
        for (int k = 0; k < n; ++k) {
            if (d_[k] <= kPivotTolerance) continue;
            if (enter < 0 || (bland ? nonbasic_[k] < nonbasic_[enter] : d_[k] > d_[enter]))
                enter = k;
        }
        if (enter < 0) return Result(LpStatus::kOptimal);
        // Tested after optimality, so an optimum reached on the last allowed pivot still counts as
        // optimal.
        if (pivots >= pivotLimit) return Result(LpStatus::kPivotLimit);

        int leave = -1;
        if (bland) {
            Real best = std::numeric_limits<Real>::infinity();
            for (int r = 0; r < m_; ++r) {
                const Real coef = a_[r][enter];
                if (coef <= kPivotTolerance) continue;
                const Real ratio = b_[r] / coef;
                if (ratio < best || (ratio == best && basic_[r] < basic_[leave])) {
                    best = ratio;
                    leave = r;
                }
            }
        } else {
            // relaxed = min over rows of (b + H) / coef, kept as a fraction to save divisions.
            Real num = 1;
            // 1/0 stands for infinity: the first eligible row always replaces it.
            Real den = 0;
            for (int r = 0; r < m_; ++r) {
                const Real coef = a_[r][enter];
                if (coef > kPivotTolerance && (b_[r] + kHarrisSlack) * den < num * coef) {
                    num = b_[r] + kHarrisSlack;
                    den = coef;
                }
            }
            Real bestCoef = 0;
            // The row that set the minimum passes this test itself, so a row is found whenever one
            // is eligible. Rows with b = 0, coef 0.001 and b = 1e-12, coef 1 both pass; the second
            // leaves, and the first ends at -1e-15, which Pivot sets to 0.
            for (int r = 0; r < m_; ++r) {
                const Real coef = a_[r][enter];
                if (coef > bestCoef && coef > kPivotTolerance && b_[r] * den <= num * coef) {
                    bestCoef = coef;
                    leave = r;
                }
            }
        }
        if (leave < 0) return Result(LpStatus::kUnbounded);
        // Must precede Pivot, which overwrites both operands.
        degenerateRun = b_[leave] <= kHarrisSlack * a_[leave][enter] ? degenerateRun + 1 : 0;
        Pivot(leave, enter);
    }
}

}  // namespace engine
