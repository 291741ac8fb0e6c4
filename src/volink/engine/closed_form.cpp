#include "volink/engine/closed_form.h"

#include <algorithm>
#include <numeric>

namespace engine {

std::optional<std::array<Real, kMaxGroup>> LargestCornerScaled(const BoundTable& upper, int n,
                                                               int a) {
    Real least = 1;
    for (int b = 0; b < n; ++b) {
        if (b != a && IsFinite(upper[b][a])) least = std::min(least, upper[b][a]);
    }
    if (least == 0) return std::nullopt;
    std::array<Real, kMaxGroup> w{};
    Real total = 0;
    for (int b = 0; b < n; ++b) {
        w[b] = b == a ? least : IsFinite(upper[b][a]) ? least / upper[b][a] : 0;
        total += w[b];
    }
    for (int b = 0; b < n; ++b)
        w[b] /= total;
    return w;
}

WeightInterval ClosedFormInterval(const BoundTable& upper, int n, int a) {
    // upper[r][c] bounds w_c / w_r.
    Real atMax = 1;  // sum of w_b / w_a at the maximum of w_a
    Real atMin = 1;  // the same at the minimum
    bool minIsZero = false;
    for (int b = 0; b < n; ++b) {
        if (b == a) continue;
        if (IsFinite(upper[b][a])) atMax += 1 / upper[b][a];
        if (IsFinite(upper[a][b])) {
            atMin += upper[a][b];
        } else {
            minIsZero = true;
        }
    }
    // atMax overflows only where an implied bound is below about 1e-308, whose reciprocal
    // is infinite; atMin cannot (chain products of bounds below 1e4 stay below 1e48).
    Real largest = 1 / atMax;
    if (!IsFinite(atMax)) {
        const auto corner = LargestCornerScaled(upper, n, a);
        largest = corner ? (*corner)[a] : 0;
    }
    return {minIsZero ? 0 : 1 / atMin, largest};
}

Real BoxExtreme(std::span<const WeightInterval> box, const std::array<Real, kMaxGroup>& c,
                bool largest) {
    const int n = static_cast<int>(std::min<std::size_t>(box.size(), kMaxGroup));
    if (n == 0) return 0;
    // Every member at its lower end, then what is left of the unit sum given to the best
    // coefficients first, each up to its upper end.
    std::array<int, kMaxGroup> order{};
    std::iota(order.begin(), order.begin() + n, 0);
    std::sort(order.begin(), order.begin() + n,
              [&](int p, int q) { return largest ? c[p] > c[q] : c[p] < c[q]; });
    Real value = 0;
    Real left = 1;
    for (int k = 0; k < n; ++k) {
        value += c[k] * box[k].lower;
        left -= box[k].lower;
    }
    for (int p = 0; p < n && left > 0; ++p) {
        const int k = order[p];
        const Real step = std::min(left, box[k].upper - box[k].lower);
        value += c[k] * step;
        left -= step;
    }
    // A convex combination lies between the smallest and the largest coefficient.
    const auto [low, high] = std::minmax_element(c.begin(), c.begin() + n);
    return std::clamp(value, *low, *high);
}

}  // namespace engine
