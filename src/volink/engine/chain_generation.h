#pragma once
// One generation pass: the vertices with support S that lie on the plane of a newly
// applied bound w_i = v * w_j, built from chains of applied bounds that hold with
// equality, rooted at member j.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "volink/engine/bound_table.h"
#include "volink/engine/constraint_matrix.h"

namespace engine {

// One node of the chain tree: a member whose weight a chain of tight bounds from the root
// fixes relative to the root's weight 1.
struct ChainNode {
    Real value = 0;       // weight relative to the root member's weight 1
    MemberSet inUse = 0;  // members on the path from the root, itself included
    int member = 0;
    int parent = -1;
    int childCount = 0;
    std::array<std::uint16_t, 2 * kMaxGroup> children{};  // node numbers, creation order
};

// The node table of the passes, reused by every pass (node 0 is the root).
using ChainTable = std::vector<ChainNode>;

// Runs the pass for support `s` (which holds i and j) with the applied bounds; every
// vertex found goes to `emit`, which returns false to stop the pass. The pass spends
// `work` in units of a few operations: n * n to start, n per node, one per child looked at
// in the selection. Returns false when the chain tree would pass
// `limit` nodes or the work runs out: the vertices emitted so far may then be incomplete.
bool GenerateOnPlane(const BoundTable& applied, int n, MemberSet s, int j, int i, ChainTable& table,
                     int limit, long& work, const std::function<bool(const WeightVertex&)>& emit);

}  // namespace engine
