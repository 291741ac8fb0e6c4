#pragma once
// Regions shaped like the converter's output: a group of decision makers each gives a
// point judgment per pair on the 1/9..9 scale, and every ordered pair is bounded by the
// largest ratio any member stated.

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "volink/engine/constraint_matrix.h"

namespace engine::bench {

struct Statement {
    int i;
    int j;
    Real v;
};

inline std::vector<Statement> GroupRegion(int n, int members, std::mt19937& rng) {
    std::uniform_real_distribution<Real> unit(0, 1);
    std::vector<std::vector<Real>> ratios(n * n);
    for (int d = 0; d < members; ++d) {
        std::vector<Real> w(n);
        for (Real& x : w)
            x = 0.1 + unit(rng);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                if (i == j) continue;
                // Each member rounds the ratio to the editor's scale, with a little noise.
                const Real r =
                    std::clamp(w[i] / w[j] * std::exp(0.3 * (unit(rng) - 0.5)), 1.0 / 9, 9.0);
                ratios[i * n + j].push_back(r);
            }
        }
    }
    std::vector<Statement> out;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j) continue;
            const auto& r = ratios[(i - 1) * n + (j - 1)];
            out.push_back({i, j, *std::max_element(r.begin(), r.end())});
        }
    }
    return out;
}

// RebuildConstraints as a goal runs it: record, rebuild, set every bound again.
inline void Rebuild(ConstraintMatrix& m, int n, const std::vector<Statement>& statements) {
    m.Rebuild(n);
    for (const Statement& s : statements)
        m.SetBound(s.i, s.j, s.v);
}

}  // namespace engine::bench
