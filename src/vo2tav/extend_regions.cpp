/*
 * Widens the stored bounds of pairwise elements in place. The pair slots are first spread into a
 * full matrix of largest ratios, then each ordered pair takes the largest product over one
 * intermediate connection, and the outcome is folded back into upper and lower bounds.
 */
#include "vo2tav/extend_regions.h"

#include <vector>

#include "vo2tav/comparison_scale.h"

namespace vo2tav {

float UpperRatio(const ModelElement& e, int i, int j) {
    if (i == j) return 1.0f;
    if (i < j) return e.upper[static_cast<std::size_t>(PairSlot(i, j))];
    return static_cast<float>(Reciprocal(e.lower[static_cast<std::size_t>(PairSlot(j, i))]));
}

namespace {

void ExtendElement(ModelElement& e) {
    const int n = e.connectionCount;
    const auto at = [n](int i, int j) { return static_cast<std::size_t>((i - 1) * n + (j - 1)); };
    std::vector<float> u(static_cast<std::size_t>(n * n));
    // Kept apart from u so that every product uses the stated bounds, whatever the loop order.
    std::vector<float> m(u.size());
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            u[at(i, j)] = UpperRatio(e, i, j);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j) {
                m[at(i, j)] = 1.0f;
                continue;
            }
            float best = 0.0f;
            // k equal to i or j multiplies by 1, which keeps the pair's own ratio among the
            // candidates. With u(1,3) = 4, u(1,2) = 2 and u(2,3) = 3, the result for (1,3) is 6.
            for (int k = 1; k <= n; ++k) {
                const float product =
                    static_cast<float>(static_cast<double>(u[at(i, k)]) * u[at(k, j)]);
                if (product > best) best = product;
            }
            m[at(i, j)] = best;
        }
    }
    for (int j = 2; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            const std::size_t slot = static_cast<std::size_t>(PairSlot(i, j));
            e.upper[slot] = m[at(i, j)];
            e.lower[slot] = static_cast<float>(Reciprocal(m[at(j, i)]));
        }
    }
}

}  // namespace

void ExtendRegions(ConverterModel& model) {
    for (auto& element : model.grid)
        if (element && element->mode == WeightingMode::kPairwise && element->connectionCount >= 2)
            ExtendElement(*element);
}

}  // namespace vo2tav
