#pragma once

#include "volink/engine/real.h"

namespace engine {

// The interval of one weight: lower bound, then upper bound. New goals start at [0, 1].
struct WeightInterval {
    Real lower = 0;
    Real upper = 1;
    friend bool operator==(const WeightInterval&, const WeightInterval&) = default;
};

}  // namespace engine
