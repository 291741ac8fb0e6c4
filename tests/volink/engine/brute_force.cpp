/*
 * Finds the corners of a weight region by solving one linear system per choice of constraints, and
 * drives a ConstraintMatrix while mirroring the bounds it accepts. AppliedBounds turns that mirror
 * into the input of BruteForceVertices, so both sides describe the same region. The mirror is
 * written in SetTracked alone and cleared by RebuildConstraints, so a bound set on the matrix by
 * another route is missing from it until the next rebuild.
 */
#include "brute_force.h"

#include <algorithm>
#include <cmath>

namespace engine::testing {
namespace {

// Far below the engine's tolerance, so that the brute force never merges or admits
// what the engine must keep apart.
constexpr Real kFeasible = 1e-11;
// Ten times kFeasible, so a weight moved by the clamp to 0 still compares equal to its unclamped
// twin.
constexpr Real kSame = 1e-10;

// Solves the square system in place by Gaussian elimination with partial pivoting.
bool Solve(std::vector<std::vector<Real>> a, std::vector<Real> b, std::vector<Real>& x) {
    const int n = static_cast<int>(b.size());
    for (int col = 0; col < n; ++col) {
        int piv = col;
        for (int r = col + 1; r < n; ++r) {
            if (std::abs(a[r][col]) > std::abs(a[piv][col])) piv = r;
        }
        // No usable pivot means the chosen planes are dependent and meet in no single point; the
        // caller skips that choice.
        if (std::abs(a[piv][col]) < 1e-12) return false;
        std::swap(a[piv], a[col]);
        std::swap(b[piv], b[col]);
        for (int r = col + 1; r < n; ++r) {
            const Real f = a[r][col] / a[col][col];
            for (int k = col; k < n; ++k)
                a[r][k] -= f * a[col][k];
            b[r] -= f * b[col];
        }
    }
    x.assign(n, 0);
    for (int r = n - 1; r >= 0; --r) {
        Real s = b[r];
        for (int k = r + 1; k < n; ++k)
            s -= a[r][k] * x[k];
        x[r] = s / a[r][r];
    }
    return true;
}

}  // namespace

// For n = 1 nothing is picked: the only system is w_1 = 1, which gives the single vertex {1}.
std::vector<std::vector<Real>> BruteForceVertices(int n, const std::vector<Applied>& bounds) {
    // Constraint rows: w_k >= 0 for k < n, then w_i - v w_j <= 0.
    std::vector<std::vector<Real>> rows;
    for (int k = 0; k < n; ++k) {
        std::vector<Real> r(n, 0);
        r[k] = 1;
        rows.push_back(r);
    }
    for (const Applied& b : bounds) {
        std::vector<Real> r(n, 0);
        r[b.i - 1] += 1;
        r[b.j - 1] -= b.v;
        rows.push_back(r);
    }
    const int total = static_cast<int>(rows.size());
    const int pick = n - 1;
    std::vector<std::vector<Real>> found;
    std::vector<int> choice(pick);
    for (int t = 0; t < pick; ++t)
        choice[t] = t;
    auto feasible = [&](const std::vector<Real>& w) {
        for (Real x : w) {
            if (x < -kFeasible) return false;
        }
        for (const Applied& b : bounds) {
            // The slack grows with v above 1, as the rounding error of v * w_j does: v = 100
            // allows 1e-9.
            if (w[b.i - 1] - b.v * w[b.j - 1] > kFeasible * std::max<Real>(1, b.v)) return false;
        }
        return true;
    };
    while (true) {
        std::vector<std::vector<Real>> a;
        std::vector<Real> rhs;
        a.push_back(std::vector<Real>(n, 1));
        rhs.push_back(1);
        for (int t : choice) {
            a.push_back(rows[t]);
            rhs.push_back(0);
        }
        std::vector<Real> w;
        if (Solve(a, rhs, w) && feasible(w)) {
            const bool dup = std::any_of(found.begin(), found.end(), [&](const auto& f) {
                for (int k = 0; k < n; ++k) {
                    if (std::abs(f[k] - w[k]) > kSame) return false;
                }
                return true;
            });
            // Feasible weights may be as low as -1e-11 through rounding; they are stored as 0.
            for (Real& x : w)
                x = std::max<Real>(x, 0);
            if (!dup) found.push_back(w);
        }
        // Next combination.
        int t = pick - 1;
        // Find the rightmost position not yet at its last value. With 4 rows and 2 picks, {0,3}
        // has its second position at the end, so the first moves on and the next choice is {1,2};
        // {2,3} ends the loop.
        while (t >= 0 && choice[t] == total - pick + t)
            --t;
        if (t < 0) break;
        ++choice[t];
        for (int u = t + 1; u < pick; ++u)
            choice[u] = choice[u - 1] + 1;
    }
    std::sort(found.begin(), found.end());
    return found;
}

DrivenMatrix::DrivenMatrix(int n, const ConstraintMatrix::VertexListLimits& limits) : n_(n) {
    m_.SetVertexListLimits(limits);
    m_.Rebuild(n);
}

// The lower bound is read before SetBound can change it. A bound that is applied although v lies
// under it is logged at that lower bound, not at v.
BoundEffect DrivenMatrix::SetTracked(int i, int j, Real v) {
    const Real lowerBefore = m_.GetLowerBound(i, j);
    const BoundEffect e = m_.SetBound(i, j, v);
    if (e == BoundEffect::kApplied) {
        const Real value = std::max(v, lowerBefore);
        applied_[j - 1][i - 1] = value;
        log_.push_back({i, j, value});
    }
    return e;
}

BoundEffect DrivenMatrix::Set(int i, int j, Real v) {
    const BoundEffect e = SetTracked(i, j, v);
    // The caller still gets kNeedsRebuild, even though the rebuild is done by then.
    if (e == BoundEffect::kNeedsRebuild) RebuildConstraints();
    return e;
}

// Results of the replayed SetTracked calls are dropped, so a kNeedsRebuild here starts no second
// rebuild. The mirror and the log are emptied before the replay fills them again.
void DrivenMatrix::RebuildConstraints() {
    std::array<std::array<Real, kMaxGroup>, kMaxGroup> stated{};
    for (int r = 1; r <= kMaxGroup; ++r) {
        for (int c = 1; c <= kMaxGroup; ++c)
            stated[r - 1][c - 1] = m_.StatedEntry(r, c);
    }
    m_.Rebuild(n_);
    for (auto& row : applied_)
        row.fill(0);
    log_.clear();
    for (int i = 1; i <= n_; ++i) {
        for (int j = 1; j <= n_; ++j) {
            if (IsBound(stated[j - 1][i - 1])) SetTracked(i, j, stated[j - 1][i - 1]);
        }
    }
}

std::vector<Applied> DrivenMatrix::AppliedBounds() const {
    std::vector<Applied> out;
    for (int j = 0; j < n_; ++j) {
        for (int i = 0; i < n_; ++i) {
            if (applied_[j][i] > 0) out.push_back({i + 1, j + 1, applied_[j][i]});
        }
    }
    return out;
}

}  // namespace engine::testing
