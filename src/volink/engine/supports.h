#pragma once
// Candidate supports (sets of members with positive weight) of the vertices that a newly
// applied bound brings onto its plane.

#include <optional>
#include <vector>

#include "volink/engine/bound_table.h"

namespace engine {

// The candidate supports for a new bound leaving member `first` (0-based), computed from
// the closed upper bounds and the applied bounds: every set is the union of the forced
// sets along a search through the applied bounds from `first`; a member with no unvisited
// neighbour offers its own forced set. The empty set is left out. The search spends from
// `work`; nullopt when that runs out (the caller then gives up the vertex list).
std::optional<std::vector<MemberSet>> CandidateSupports(const BoundTable& upper,
                                                        const BoundTable& applied, int n, int first,
                                                        long& work);

}  // namespace engine
