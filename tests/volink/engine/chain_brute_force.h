#pragma once
// A vertex enumerator that stays exact over the whole range of the bounds, for regions
// whose weights lie many orders of magnitude apart: every choice of n - 1 active
// constraints among w_k >= 0 and the planes of the applied bounds, together with
// sum w = 1, solved by chain products over the graph the active planes form (elimination
// would lose a weight of 1e-300 beside one of 1), in long double, whose exponent reaches
// 1e+-4932, so no chain of 12 bounds under- or overflows.

#include <vector>

#include "brute_force.h"

namespace engine::testing {

using Wide = long double;
using WidePoints = std::vector<std::vector<Wide>>;

WidePoints ChainBruteForceVertices(int n, const std::vector<Applied>& bounds);

}  // namespace engine::testing
