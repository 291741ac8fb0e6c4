#pragma once
// The ratio bounds of one goal's group, their closure, and the feasible weight region
// { w >= 0, sum w = 1, w_c <= v * w_r for every applied bound } with the weight
// intervals read off it. Pure: no I/O, no drawing.
//
// Index convention: group members are numbered 1..n (n <= 13). The entry in row r,
// column c concerns the ratio w_c / w_r: SetBound(i, j, v), meaning w_i <= v * w_j, is the
// entry in row j, column i.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "volink/engine/real.h"
#include "volink/engine/weight_interval.h"

namespace engine {

class RegionOptimiser;

// One vertex of the feasible region: component k is the weight of member k (1-based in
// the interface, stored at index k - 1); components beyond the group size are 0.
struct WeightVertex {
    std::array<Real, kMaxGroup> w{};
};

// What SetBound did with a value.
enum class BoundEffect : std::uint8_t {
    kApplied,       // within the allowed range: applied incrementally (region changed)
    kNeedsRebuild,  // loosens an earlier stated bound: recorded; the owner must rebuild
    kRecorded,      // only recorded; takes part at a later rebuild if it then fits
};

class ConstraintMatrix {
  public:
    ConstraintMatrix();

    // Size 0, no vertices, every stated and upper entry "no bound", every lower entry 0.
    void Reset();

    // Stated[j][i] := v and nothing else (the file reader's path).
    void RecordStated(int i, int j, Real v);

    // The stated bound on w_i / w_j (kNoBound if none); any i, j in 1..13.
    Real GetStatedBound(int i, int j) const;
    // The implied upper bound on w_i / w_j after closure; kNoBound when unbounded. May be
    // a finite value above kBoundLimit when a long chain implies it, and 0 when a chain of
    // tiny bounds underflows (the true bound is below 1e-323).
    Real GetUpperBound(int i, int j) const;
    // The implied lower bound on w_i / w_j: 1 / GetUpperBound(j, i), or 0 if unbounded;
    // infinite when that bound is below about 1e-308 (or a chain product of tiny bounds
    // underflowed to 0).
    Real GetLowerBound(int i, int j) const;

    // The bound on w_i / w_j that shapes the region, as applied (a stated value within the
    // slack below the implied lower bound is applied as that bound); kNoBound if none.
    Real GetAppliedBound(int i, int j) const;

    // Group size at the last rebuild (0 before the first).
    int Size() const;

    // Clears every bound (stated ones included), sets the size to n, and makes the region
    // the whole simplex. Callers that keep stated bounds copy them aside first.
    void Rebuild(int n);

    // States w_i <= v * w_j for the group of the last rebuild and decides, as the goal's
    // bound setter does, whether it is applied, calls for a rebuild, or is only recorded.
    // The stated value is always recorded as given. For i != j within the group:
    //  - kApplied when v lies within [GetLowerBound(i, j), GetUpperBound(i, j)] (ties
    //    included); a v below the lower bound by at most kRangeSlack (relative) is applied
    //    as that lower bound, pinning the ratio, so rounded reciprocals still pin;
    //  - else kNeedsRebuild when an earlier stated value was a bound below v;
    //  - else kRecorded.
    // A value that is not a usable ratio (0 or below, NaN, or kBoundLimit and above) is
    // never applied: it can only be recorded or ask for a rebuild. Every other value takes
    // effect, down to the smallest denormal number, so a tighter bound never gives a looser
    // interval. Indices outside 1..13 are ignored (kRecorded, nothing changes).
    BoundEffect SetBound(int i, int j, Real v);

    // Stated[row][column], 1-based (the file writer walks the n x n block with it).
    Real StatedEntry(int row, int column) const;

    // Weight intervals of the members over the region (a goal without subgoals). Writes
    // out[0..n-1]; returns false, leaving out untouched, when the group is empty (size 0)
    // or out holds fewer than n entries.
    bool BottomIntervals(std::span<WeightInterval> out) const;

    // Weight intervals of `alternatives` alternatives for a goal whose n subgoals give
    // subgoalWeights[t][a] (t = 0..n-1): the range of sum_t w_t * [lo, hi] of subgoal t
    // over the region. Writes out[0..alternatives-1]; false (out untouched) when the
    // group is empty, fewer than n subgoal pointers are given, one of them is null, or out
    // holds fewer than `alternatives` entries.
    bool CompositeIntervals(std::span<const WeightInterval* const> subgoalWeights, int alternatives,
                            std::span<WeightInterval> out) const;

    // The vertex list, when the region is small enough to keep one and has no applied bound
    // below 1e-6; empty otherwise (the intervals are then computed exactly without
    // enumerating vertices).
    const std::vector<WeightVertex>& Vertices() const;
    bool HasVertexList() const;

    // Whether an applied bound lies below kNarrowBound: the region then keeps no vertex list
    // and its LPs work on weights scaled member by member.
    bool Wide() const { return wide_; }

    // How far the matrix goes to keep its vertex list. When a list would grow past
    // `vertices`, a chain tree would need more than `chainNodes` nodes, or generating
    // vertices since the last Rebuild would spend more than `work` units (a unit is a few
    // operations of the chain trees, their selection and the support search), the list is
    // given up until the next Rebuild and the intervals are computed without it. Both ways
    // give the same intervals; without a list a bound costs well under a microsecond, so
    // the default keeps lists only where they come cheap (every pair of a group of 4
    // bounded, or a few bounds in a larger group): about 25 microseconds per rebuild at
    // most.
    struct VertexListLimits {
        std::size_t vertices = 4096;
        int chainNodes = 251;  // 2..65535
        long work = 2000;
    };
    // Takes effect from the next Rebuild; vertices = 0 gives up the list at once.
    void SetVertexListLimits(const VertexListLimits& limits);

  private:
    void AddConstraint(int i, int j, Real v);
    void ExtendVertices(int i, int j);
    void DropVertexList();

    // 0-based tables; row r, column c bounds w_c / w_r. Unbounded entries of upper_ and
    // applied_ are infinite (see bound_table.h).
    int size_ = 0;
    std::array<std::array<Real, kMaxGroup>, kMaxGroup> upper_{};
    std::array<std::array<Real, kMaxGroup>, kMaxGroup> stated_{};
    // The bounds that shape the region: stated values that passed the range test, as
    // applied (a value within the slack below the implied lower bound is applied as that
    // bound). Recorded-only values are in stated_ alone.
    std::array<std::array<Real, kMaxGroup>, kMaxGroup> applied_{};
    std::vector<WeightVertex> vertices_;
    bool hasVertexList_ = true;
    // An applied bound below kNarrowBound: no vertex list, and a scaled LP (bound_table.h).
    bool wide_ = false;
    VertexListLimits limits_;
    long workLeft_ = 0;
    // The LPs of the exact composite intervals, kept while the region stays as it is, so
    // that recomputing them after a subgoal changed starts from the last optima. Copies of
    // a matrix share it until one of them changes its region.
    mutable std::shared_ptr<RegionOptimiser> optimiser_;
};

}  // namespace engine
