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
#include <span>
#include <vector>

#include "volink/engine/real.h"
#include "volink/engine/weight_interval.h"

namespace engine {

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
    // a finite value above kBoundLimit when a long chain implies it.
    Real GetUpperBound(int i, int j) const;
    // The implied lower bound on w_i / w_j: 1 / GetUpperBound(j, i), or 0 if unbounded.
    Real GetLowerBound(int i, int j) const;

    // Group size at the last rebuild (0 before the first).
    int Size() const;

    // Clears every bound (stated ones included), sets the size to n, and makes the region
    // the whole simplex. Callers that keep stated bounds copy them aside first.
    void Rebuild(int n);

    // States w_i <= v * w_j for the group of the last rebuild and decides, as the goal's
    // bound setter does, whether it is applied, calls for a rebuild, or is only recorded.
    // Indices outside 1..13 are ignored (kRecorded, nothing changes).
    BoundEffect SetBound(int i, int j, Real v);

    // Stated[row][column], 1-based (the file writer walks the n x n block with it).
    Real StatedEntry(int row, int column) const;

    // Weight intervals of the members over the region (a goal without subgoals). Writes
    // out[0..n-1]; returns false, leaving out untouched, when the region is empty.
    bool BottomIntervals(std::span<WeightInterval> out) const;

    // Weight intervals of `alternatives` alternatives for a goal whose n subgoals give
    // subgoalWeights[t][a] (t = 0..n-1): the range of sum_t w_t * [lo, hi] of subgoal t
    // over the region. Writes out[0..alternatives-1]; false (out untouched) when the
    // region is empty.
    bool CompositeIntervals(std::span<const WeightInterval* const> subgoalWeights, int alternatives,
                            std::span<WeightInterval> out) const;

    // The vertex list, when the region is small enough to keep one; empty otherwise (the
    // intervals are then computed exactly without enumerating vertices).
    const std::vector<WeightVertex>& Vertices() const;
    bool HasVertexList() const;

    // The largest vertex list the matrix keeps (kDefaultVertexCap unless changed). When a
    // list would grow past it, or a chain tree overflows, the list is given up until the
    // next Rebuild and the intervals are computed without it. 0 gives up the list at once
    // (both ways give the same intervals; tests compare them).
    void LimitVertexList(std::size_t cap);

    static constexpr std::size_t kDefaultVertexCap = 4096;

  private:
    void AddConstraint(int i, int j, Real v);
    void ExtendVertices(int i, int j);
    void DropVertexList();

    // 0-based tables; row r, column c bounds w_c / w_r. Unbounded entries of upper_ and
    // applied_ are infinite (see bound_table.h).
    int size_ = 0;
    std::array<std::array<Real, kMaxGroup>, kMaxGroup> upper_{};
    std::array<std::array<Real, kMaxGroup>, kMaxGroup> lower_{};
    std::array<std::array<Real, kMaxGroup>, kMaxGroup> stated_{};
    // The bounds that shape the region: stated values that passed the range test, as
    // applied (a value within the slack below the implied lower bound is applied as that
    // bound). Recorded-only values are in stated_ alone.
    std::array<std::array<Real, kMaxGroup>, kMaxGroup> applied_{};
    std::vector<WeightVertex> vertices_;
    bool hasVertexList_ = true;
    std::size_t vertexCap_ = kDefaultVertexCap;
};

}  // namespace engine
