#pragma once
// The engine's internal form of a group's ratio bounds. Indices are 0-based here; the
// entry in row r, column c bounds w_c / w_r, as in the public interface.

#include <array>
#include <cstdint>
#include <limits>

#include "volink/engine/real.h"

namespace engine {

using BoundTable = std::array<std::array<Real, kMaxGroup>, kMaxGroup>;

// A set of group members, bit k for member k (0-based).
using MemberSet = std::uint16_t;

// Unbounded ratios are infinite inside the engine, so that long chains keep their true
// products; the public getters turn this back into kNoBound.
inline constexpr Real kUnbounded = std::numeric_limits<Real>::infinity();

// A stated value the region can take: positive and below the no-bound limit, however small,
// so that a tighter bound never leaves a looser interval. False for NaN, zero and negative
// values, which are only ever recorded.
inline bool IsApplicable(Real v) {
    return v > 0 && v < kBoundLimit;
}

inline bool IsFinite(Real v) {
    return v < kUnbounded;
}

// a > b by more than the relative tolerance.
inline bool Exceeds(Real a, Real b) {
    return a > b * (1 + kRelTolerance);
}

inline BoundTable UnboundedTable() {
    BoundTable t;
    for (auto& row : t)
        row.fill(kUnbounded);
    return t;
}

inline MemberSet AllMembers(int n) {
    return static_cast<MemberSet>((1u << n) - 1u);
}
inline bool Contains(MemberSet s, int k) {
    return (s >> k) & 1u;
}

}  // namespace engine
