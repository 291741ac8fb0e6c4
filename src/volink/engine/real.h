#pragma once
// The model's floating type and the constants every part of the engine shares.

#include <type_traits>

#include "volink/engine/tolerances.h"

namespace engine {

// Wider than the original 48-bit type; the tolerances are sized for it.
using Real = double;
static_assert(std::is_same_v<Real, double>, "tolerances.h assumes double arithmetic");

inline constexpr int kMaxGroup = 13;

// The marker for "no bound" of a ratio, and the limit below which a value is a bound.
inline constexpr Real kNoBound = 10000.0;
inline constexpr Real kBoundLimit = 9999.999;
inline constexpr bool IsBound(Real v) {
    return v < kBoundLimit;
}

}  // namespace engine
