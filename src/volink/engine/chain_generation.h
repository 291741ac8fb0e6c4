#pragma once
// One generation pass: the vertices with support S that lie on the plane of a newly
// applied bound w_i = v * w_j, built from chains of applied bounds that hold with
// equality, rooted at member j.

#include <functional>

#include "volink/engine/bound_table.h"
#include "volink/engine/constraint_matrix.h"

namespace engine {

// Size of the chain tree of one pass (node 0 is the root).
inline constexpr int kChainNodes = 251;

// Runs the pass for support `s` (which holds i and j) with the applied bounds; every
// vertex found goes to `emit`, which returns false to stop the pass. Returns false when the chain
// tree would pass kChainNodes nodes: the vertices emitted so far may then be incomplete.
bool GenerateOnPlane(const BoundTable& applied, int n, MemberSet s, int j, int i,
                     const std::function<bool(const WeightVertex&)>& emit);

}  // namespace engine
