#include "chain_brute_force.h"

#include <algorithm>
#include <cmath>

namespace engine::testing {
namespace {

// Relative, far below the engine's own tolerance; chains of long double products agree to
// about 1e-18.
constexpr Wide kRelative = 1e-12L;

bool Close(Wide a, Wide b) {
    return std::abs(a - b) <= kRelative * std::max(std::abs(a), std::abs(b));
}

struct Edge {
    int i;  // w_i = v * w_j
    int j;
    Wide v;
};

// The point of one choice of active constraints, or nothing when they fix no single point.
bool SolveByChains(int n, unsigned zero, const std::vector<Edge>& edges, std::vector<Wide>& w) {
    for (;;) {
        // A zero at one end of an active plane is a zero at the other.
        for (bool grew = true; grew;) {
            grew = false;
            for (const Edge& e : edges) {
                const bool zi = (zero >> e.i) & 1u;
                const bool zj = (zero >> e.j) & 1u;
                if (zi != zj) {
                    zero |= (1u << e.i) | (1u << e.j);
                    grew = true;
                }
            }
        }
        // Components of the other members, each relative to its first member.
        w.assign(n, 0);
        std::vector<int> component(n, -1);
        int components = 0;
        bool conflict = false;
        for (int root = 0; root < n && !conflict; ++root) {
            if (((zero >> root) & 1u) || component[root] >= 0) continue;
            const int id = components++;
            component[root] = id;
            w[root] = 1;
            for (bool grew = true; grew && !conflict;) {
                grew = false;
                for (const Edge& e : edges) {
                    const bool in = component[e.i] == id;
                    const bool jn = component[e.j] == id;
                    if (in && jn) {
                        // A cycle of active planes: consistent, or its members are all 0.
                        if (!Close(w[e.i], e.v * w[e.j])) {
                            for (int k = 0; k < n; ++k)
                                if (component[k] == id) zero |= 1u << k;
                            conflict = true;
                            break;
                        }
                    } else if (jn) {
                        component[e.i] = id;
                        w[e.i] = e.v * w[e.j];
                        grew = true;
                    } else if (in) {
                        component[e.j] = id;
                        w[e.j] = w[e.i] / e.v;
                        grew = true;
                    }
                }
            }
        }
        if (conflict) continue;  // propagate the new zeros and start again
        if (components != 1) return false;
        Wide total = 0;
        for (Wide x : w)
            total += x;
        for (Wide& x : w)
            x /= total;
        return true;
    }
}

}  // namespace

WidePoints ChainBruteForceVertices(int n, const std::vector<Applied>& bounds) {
    const int rows = n + static_cast<int>(bounds.size());  // w_k = 0 for k < n, then planes
    const int pick = n - 1;
    WidePoints found;
    std::vector<int> choice(pick);
    for (int t = 0; t < pick; ++t)
        choice[t] = t;
    const auto feasible = [&](const std::vector<Wide>& w) {
        for (const Applied& b : bounds) {
            const Wide limit = static_cast<Wide>(b.v) * w[b.j - 1];
            if (w[b.i - 1] > limit * (1 + kRelative)) return false;
        }
        return true;
    };
    for (;;) {
        unsigned zero = 0;
        std::vector<Edge> edges;
        for (int t : choice) {
            if (t < n) {
                zero |= 1u << t;
            } else {
                const Applied& b = bounds[t - n];
                edges.push_back({b.i - 1, b.j - 1, static_cast<Wide>(b.v)});
            }
        }
        std::vector<Wide> w;
        if (SolveByChains(n, zero, edges, w) && feasible(w)) {
            const bool dup = std::any_of(found.begin(), found.end(), [&](const auto& f) {
                for (int k = 0; k < n; ++k)
                    if (!Close(f[k], w[k])) return false;
                return true;
            });
            if (!dup) found.push_back(w);
        }
        int t = pick - 1;
        while (t >= 0 && choice[t] == rows - pick + t)
            --t;
        if (t < 0) break;
        ++choice[t];
        for (int u = t + 1; u < pick; ++u)
            choice[u] = choice[u - 1] + 1;
    }
    return found;
}

}  // namespace engine::testing
