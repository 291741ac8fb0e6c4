#pragma once
// An independent reference for small groups: every vertex of { w >= 0, sum w = 1,
// w_i <= v w_j for every stated bound } found by trying each choice of n - 1 active
// constraints, and the weight intervals read off those vertices.

#include <algorithm>
#include <cmath>
#include <vector>

#include "volink/model/ahp_goal.h"

namespace model::testing {

struct Row {
    std::vector<double> a;  // a . w = 0 (active) or a . w <= 0 (inequality)
};

inline bool Solve(std::vector<std::vector<double>> m, std::vector<double> rhs,
                  std::vector<double>& x) {
    const std::size_t n = rhs.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t p = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[p][c])) p = r;
        if (std::fabs(m[p][c]) < 1e-12) return false;
        std::swap(m[p], m[c]);
        std::swap(rhs[p], rhs[c]);
        for (std::size_t r = 0; r < n; ++r) {
            if (r == c) continue;
            double f = m[r][c] / m[c][c];
            for (std::size_t k = c; k < n; ++k)
                m[r][k] -= f * m[c][k];
            rhs[r] -= f * rhs[c];
        }
    }
    x.resize(n);
    for (std::size_t r = 0; r < n; ++r)
        x[r] = rhs[r] / m[r][r];
    return true;
}

// Vertices of the region of the goal's stated bounds over its first n members.
inline std::vector<std::vector<double>> BruteVertices(const AhpGoal& goal, int n) {
    std::vector<Row> rows;
    for (int k = 0; k < n; ++k) {
        Row r{std::vector<double>(n, 0)};
        r.a[k] = -1;  // -w_k <= 0
        rows.push_back(r);
    }
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double v = goal.GetStatedBound(i, j);
            if (i == j || !engine::IsBound(v)) continue;
            Row r{std::vector<double>(n, 0)};
            r.a[i - 1] = 1;  // w_i - v w_j <= 0
            r.a[j - 1] = -v;
            rows.push_back(r);
        }
    std::vector<std::vector<double>> out;
    const int m = static_cast<int>(rows.size());
    std::vector<int> pick(n - 1);
    // Every (n - 1)-subset of the rows, in lexicographic order.
    for (int k = 0; k < n - 1; ++k)
        pick[k] = k;
    while (n - 1 <= m) {
        std::vector<std::vector<double>> a(n, std::vector<double>(n, 1));
        std::vector<double> rhs(n, 0);
        rhs[0] = 1;  // sum w = 1
        for (int k = 0; k < n - 1; ++k)
            a[k + 1] = rows[pick[k]].a;
        std::vector<double> w;
        if (Solve(a, rhs, w)) {
            bool feasible = true;
            for (const Row& r : rows) {
                double s = 0;
                for (int k = 0; k < n; ++k)
                    s += r.a[k] * w[k];
                if (s > 1e-9) feasible = false;
            }
            if (feasible) out.push_back(w);
        }
        int k = n - 2;
        while (k >= 0 && pick[k] == m - (n - 1) + k)
            --k;
        if (k < 0) break;
        ++pick[k];
        for (int t = k + 1; t < n - 1; ++t)
            pick[t] = pick[t - 1] + 1;
    }
    return out;
}

// The intervals of a goal over `alternatives` alternatives from its brute-force vertices:
// a bottom goal's own components, or the weighted sums of the subgoals' intervals.
inline std::vector<engine::WeightInterval> BruteIntervals(
    const AhpGoal& goal, int alternatives,
    const std::vector<std::vector<engine::WeightInterval>>& subgoalIntervals) {
    const bool bottom = subgoalIntervals.empty();
    const int n = bottom ? alternatives : static_cast<int>(subgoalIntervals.size());
    std::vector<engine::WeightInterval> out(alternatives, {1, 0});
    for (const auto& w : BruteVertices(goal, n)) {
        for (int a = 0; a < alternatives; ++a) {
            double lo = 0, hi = 0;
            if (bottom) {
                lo = hi = w[a];
            } else {
                for (int t = 0; t < n; ++t) {
                    lo += w[t] * subgoalIntervals[t][a].lower;
                    hi += w[t] * subgoalIntervals[t][a].upper;
                }
            }
            out[a].lower = std::min(out[a].lower, lo);
            out[a].upper = std::max(out[a].upper, hi);
        }
    }
    return out;
}

}  // namespace model::testing
