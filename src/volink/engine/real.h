#pragma once
// The model's floating type and the constants every part of the engine shares.

namespace engine {

// Wider than the original 48-bit type; the tolerances below are what the results rely on.
using Real = double;

inline constexpr int kMaxGroup = 13;

// The marker for "no bound" of a ratio, and the limit below which a value is a bound.
inline constexpr Real kNoBound = 10000.0;
inline constexpr Real kBoundLimit = 9999.999;
inline constexpr bool IsBound(Real v) {
    return v < kBoundLimit;
}

// The one relative tolerance of the region's geometry: chain tests, pinned ratios and
// duplicate vertices compare within it.
inline constexpr Real kRelTolerance = 1e-9;

// How far (relative) a new bound may lie below the implied lower bound and still be
// applied, as that lower bound: reverse bounds written as rounded reciprocals must pin.
inline constexpr Real kRangeSlack = 1e-6;

}  // namespace engine
