/*
 * Generates random lists of stated bounds, each kind stressing a different shape of region. Most
 * kinds draw a hidden weight vector and state ratios at or slightly above its own, which leaves
 * that vector inside the region; others draw bounds independently, so they can contradict each
 * other. The caller owns the generator, and the same state and arguments give the same list under
 * one standard library. AnyRegionKind joins the ordinary and the wide kinds, and AnyStatements
 * passes a kind on to the generator that handles it.
 */
#pragma once
// Random stated-bound tables of the kinds the engine's region tests use, for tests that need
// regions of the same shapes.

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "volink/engine/real.h"

namespace engine::testing {

// The numeric values enter the seeds of the random region tests, so reordering or inserting kinds
// changes which regions those tests see.
enum class RegionKind {
    kAllPairs,
    kEditorScale,
    kSparse,
    kPinned,
    kConflicting,
    kNearSlack,
    kExtreme
};

// The names become parts of test names, so they must be unique and free of spaces and punctuation.
inline const char* KindName(RegionKind k) {
    switch (k) {
        case RegionKind::kAllPairs:
            return "AllPairs";
        case RegionKind::kEditorScale:
            return "EditorScale";
        case RegionKind::kSparse:
            return "Sparse";
        case RegionKind::kPinned:
            return "Pinned";
        case RegionKind::kConflicting:
            return "Conflicting";
        case RegionKind::kNearSlack:
            return "NearSlack";
        case RegionKind::kExtreme:
            return "Extreme";
    }
    return "";
}

// One stated bound: w_i <= v * w_j.
struct Statement {
    // Members are numbered from 1, while the weight vectors below are indexed from 0.
    int i;
    int j;
    Real v;
};

// Visits each ordered pair of distinct members once and lets the kind decide what to state about
// it. The kinds kPinned and kNearSlack act only when i < j and then state both directions
// together.
inline std::vector<Statement> RandomStatements(RegionKind kind, int n, std::mt19937& rng) {
    std::uniform_real_distribution<Real> unit(0, 1);
    std::vector<Real> w(n);
    // The offset keeps weights away from zero, so a ratio of two of them stays between about 1/21
    // and 21.
    for (Real& x : w)
        x = 0.05 + unit(rng);
    const Real scale[] = {1.0 / 9, 1.0 / 7, 1.0 / 5, 1.0 / 3, 1, 3, 5, 7, 9};
    std::vector<Statement> out;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j) continue;
            const Real ratio = w[i - 1] / w[j - 1];
            switch (kind) {
                case RegionKind::kAllPairs:  // a group's range around one consistent judgment
                    // The factor is at least 1, so the weights w satisfy every bound and the
                    // region cannot be empty. A ratio of 2 gives a bound from 2 up to 6.
                    out.push_back({i, j, ratio * (1 + 2 * unit(rng))});
                    break;
                case RegionKind::kEditorScale:  // independent editor values: conflicts happen
                    out.push_back({i, j, scale[rng() % 9]});
                    break;
                case RegionKind::kSparse:
                    if (unit(rng) < 0.3) out.push_back({i, j, ratio * (1 + unit(rng))});
                    break;
                case RegionKind::kPinned:
                    if (i < j && unit(rng) < 0.5) {
                        // About half the time the factor is exactly 1, which pins the pair at its
                        // true ratio. Otherwise it is pinned up to twice as high, which may clash
                        // with other pairs. The reverse bound 1 / v then forces w_i = v * w_j.
                        const Real v = ratio * (1 + unit(rng) * (unit(rng) < 0.5 ? 0 : 1));
                        out.push_back({i, j, v});
                        out.push_back({j, i, 1 / v});
                    }
                    break;
                case RegionKind::kConflicting:
                    if (unit(rng) < 0.5) out.push_back({i, j, 0.2 + 3 * unit(rng)});
                    break;
                case RegionKind::kExtreme:  // ratios from 1e-5 to 5000: weights down to 1e-10
                    if (unit(rng) < 0.3) {
                        out.push_back({i, j, std::exp(std::log(1e-5) + unit(rng) * std::log(5e8))});
                    }
                    break;
                case RegionKind::kNearSlack:
                    if (i < j && unit(rng) < 0.6) {
                        const Real v = ratio * (1 + 0.5 * unit(rng));
                        // The reverse bound falls short of the reciprocal by a relative gap just
                        // under or just over 1e-6, by almost nothing, or by none. Rounding to
                        // float adds at most about 0.06e-6, so 0.9e-6 and 1.1e-6 stay on their own
                        // sides of 1e-6.
                        const Real off[] = {0, 0.9e-6, 1.1e-6, 1e-12};
                        out.push_back({i, j, v});
                        out.push_back({j, i, static_cast<float>(1 / v) * (1 - off[rng() % 4])});
                    }
                    break;
            }
        }
    }
    // Shuffling makes the order of conflicting statements random. The kAllPairs statements agree
    // with one weight vector and stay in row order.
    if (kind != RegionKind::kAllPairs) std::shuffle(out.begin(), out.end(), rng);
    return out;
}

// Wide regions: bounds over the whole range of doubles, most of them below 1e-6.
enum class WideSpread {
    kLogUniform,               // bounds from 1e-300 to 1e4, independent: conflicts happen
    kJudgedAroundTinyWeights,  // ranges around one point of weights from 1e-150 to 1
};

inline const char* WideSpreadName(WideSpread s) {
    return s == WideSpread::kLogUniform ? "WideLogUniform" : "WideAroundTinyWeights";
}

// Skips about 40 percent of the pairs. The ratios of the second spread can run from about 1e-150
// to 1e150, still far inside the range of a double.
inline std::vector<Statement> WideStatements(WideSpread spread, int n, std::mt19937& rng) {
    std::uniform_real_distribution<Real> unit(0, 1);
    std::vector<Real> weight(n);
    for (Real& x : weight)
        x = std::pow(10.0, -150 * unit(rng));
    std::vector<Statement> out;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j || unit(rng) < 0.4) continue;
            if (spread == WideSpread::kLogUniform) {
                out.push_back({i, j, std::pow(10.0, -300 + 304 * unit(rng))});
            } else {
                out.push_back({i, j, weight[i - 1] / weight[j - 1] * (1 + 3 * unit(rng))});
            }
        }
    }
    return out;
}

// Any of the kinds above.
using AnyRegionKind = std::variant<RegionKind, WideSpread>;

inline bool IsWideKind(const AnyRegionKind& k) {
    return std::holds_alternative<WideSpread>(k);
}

inline std::string AnyKindName(const AnyRegionKind& k) {
    return IsWideKind(k) ? WideSpreadName(std::get<WideSpread>(k))
                         : KindName(std::get<RegionKind>(k));
}

// The choice must agree with the type held, since std::get throws on the wrong alternative.
inline std::vector<Statement> AnyStatements(const AnyRegionKind& k, int n, std::mt19937& rng) {
    return IsWideKind(k) ? WideStatements(std::get<WideSpread>(k), n, rng)
                         : RandomStatements(std::get<RegionKind>(k), n, rng);
}

}  // namespace engine::testing
