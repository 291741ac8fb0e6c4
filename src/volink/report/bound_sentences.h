#pragma once
// A goal's stated bounds as sentences: the two bounds of a pair of members read together
// ("Safety weighs between 2 and 3 times as much as Price"), one alone as "at least" or "at
// most", and every bound that does not shape the region on its own with its reason.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "volink/report/report_model.h"

namespace report {

// The bounds of one pair of members, a < b (a == b for a member against itself): `upper`
// bounds w_a / w_b from above, `lower` from below (the stated w_b <= v w_a). Indices into
// the goal's bounds.
struct PairBounds {
    int a = 0, b = 0;
    std::optional<int> upper, lower;
};

// The pairs that have stated bounds, ordered by (a, b).
std::vector<PairBounds> PairsOf(const ReportGoal& goal);

// Member names as the output shows them (converted, and escaped for HTML); a member index
// beyond the group gets "member K" (1-based) from the sentences themselves.
using MemberName = std::function<std::string(int)>;

// The sentence of the pair's applied bounds, with the heavier member first where the
// bounds say which: "Price weighs between 1 and 3 times as much as Safety", "... at least 2
// times ...", "... at most 4 times ...", "... 2 times ..." when both ends read the same.
// Nothing when neither bound is applied.
std::optional<std::string> AppliedSentence(const ReportGoal& goal, const PairBounds& pair,
                                           const MemberName& name);

// One stated bound as it was stated: "Price weighs at most 3 times as much as Safety".
std::string StatedSentence(const ReportGoal& goal, const ReportBound& bound,
                           const MemberName& name);

// Why the bound does not shape the region ("not applied: ..." or "already implied: ...");
// nothing for an applied one.
std::optional<std::string> BoundReason(const ReportGoal& goal, const ReportBound& bound);

// True for the bounds a reader must be told are not applied (not those already implied).
bool NotApplied(BoundStatus status);

// The status as the JSON names it: "applied", "implied", "conflicting", "not a ratio",
// "self", "outside group", "not rebuilt".
std::string StatusName(BoundStatus status);

}  // namespace report
