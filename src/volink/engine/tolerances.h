#pragma once
// Every tolerance of the engine, with what it compares and why it has its size. Their
// magnitudes assume IEEE double arithmetic (unit roundoff 1.1e-16), which real.h checks
// `Real` is. What they allow, against the exact optimum on groups of 2 to 8: interval ends
// and dominance ranges never inside the exact range by more than 1e-12; outside it by at
// most 1e-11 without a vertex list (an LP whose basis fixes no corner keeps its own value)
// and 1e-12 with one, except that a vertex list merges corners closer than kRelTolerance,
// which moves an end by up to that much of itself where a ratio is held within a factor of
// 1 + 1e-6 without being pinned.

namespace engine {

// Relative. The region's geometry: a ratio or a weight tested against a bound (chain
// tests, the cut of the vertex list, a pinned ratio, the bounds a rebuilt LP corner must
// hold) and two vertex components taken as one. Values compared come from products of up
// to 12 bounds and a normalisation, some 30 roundings (below 1e-14), and a bound read
// back from a file moves by at most 5e-11 (11 significant digits): a pinned ratio saved
// and loaded stays pinned. Distinct corners of real regions lie much further apart.
inline constexpr double kRelTolerance = 1e-9;

// Relative. How far a stated bound may lie below the implied lower bound and still be
// applied, as that lower bound. A reverse bound written as a rounded reciprocal must pin
// its ratio: the converter's floats round by up to 6e-8, so 1e-6 leaves a factor of 16,
// yet stays far below any step a user can state.
inline constexpr double kRangeSlack = 1e-6;

// Not a comparison but a limit: applied bounds at or above it keep every chain product and
// its reciprocal within 1e+-72, where the relative tolerances above hold. A region with a
// smaller applied bound is "wide": no vertex list, and an LP on weights scaled member by
// member.
inline constexpr double kNarrowBound = 1e-6;

// Absolute, on the small simplex's dictionary, whose rows are scaled to a largest
// coefficient of 1 and whose objectives have coefficients of at most 1: a reduced cost or
// a pivot candidate this small is rounding (entries carry errors of about 1e-15) and is
// taken as 0, so that it never enters or leaves the basis.
inline constexpr double kPivotTolerance = 1e-12;

// Absolute, in the same units: how far a Harris ratio step may carry a basic variable
// below 0. Ten times the pivot tolerance, so that among rows limiting the step almost
// equally the largest pivot can leave, and small enough that the error it lets in stays
// below the accuracy measured above. Also the size of a step counted as degenerate.
inline constexpr double kHarrisSlack = 1e-11;

// Relative. An applied bound above its implied bound by more than this is implied by a
// chain of other bounds, never tight, and is left out of the LP; a bound equal to its
// closure up to the rounding of a chain product (below 3e-15) stays in.
inline constexpr double kImpliedSlack = 1e-12;

// Relative to the largest weight of the LP's point. Rebuilding a corner from the final
// basis sets the members it cannot reach to 0; the LP's point must agree, holding them
// below this fraction (rounding leaves about 1e-15 there; a member the basis truly keeps
// positive is far above), or the basis is not taken to describe a corner.
inline constexpr double kStrayWeight = 1e-6;

// The rebuilt corner's value must agree with the LP's within this much (absolute in a
// plain region, where objectives lie in [0, 1]; relative to the LP's value in a wide one).
// A gross-error guard: rounding separates the two by about 1e-13, a corner that the basis
// does not describe by far more; the LP's own value is kept then.
inline constexpr double kCornerAgreement = 1e-3;

// Absolute. Dominance and the decision rules' ties: low(i, j) above it dominates, scores
// within it of the best tie. Weights and their differences lie in [-1, 1] and the ranges
// are accurate to 1e-12, so rounding never decides, while any difference that stated
// bounds can make between two alternatives is far larger.
inline constexpr double kDominanceTolerance = 1e-9;

}  // namespace engine
