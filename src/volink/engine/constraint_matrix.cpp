/*
 * Keeps the ratio bounds as given, the subset that shapes the region, and the closure of that
 * subset, along with a vertex list while one is affordable. A bound is first recorded, then tested
 * against the range the closure allows, and only then applied, which tightens the closure and cuts
 * and extends the vertices. Rebuild has to come first, since at size 0 a bound is merely recorded.
 * A dropped list stays dropped until Reset or Rebuild, while the closure carries on without it.
 */
#include "volink/engine/constraint_matrix.h"

#include <algorithm>
#include <cmath>

#include "volink/engine/bound_table.h"
#include "volink/engine/chain_generation.h"
#include "volink/engine/closure.h"
#include "volink/engine/supports.h"
#include "volink/engine/vertex_list.h"

namespace engine {
namespace {

bool InTable(int k) {
    return k >= 1 && k <= kMaxGroup;
}

}  // namespace

ConstraintMatrix::ConstraintMatrix() {
    Reset();
}

void ConstraintMatrix::Reset() {
    size_ = 0;
    for (auto& row : stated_)
        row.fill(kNoBound);
    upper_ = UnboundedTable();
    applied_ = UnboundedTable();
    vertices_.clear();
    hasVertexList_ = true;
    wide_ = false;
    optimiser_.reset();
}

void ConstraintMatrix::RecordStated(int i, int j, Real v) {
    if (InTable(i) && InTable(j)) stated_[j - 1][i - 1] = v;
}

Real ConstraintMatrix::GetStatedBound(int i, int j) const {
    return InTable(i) && InTable(j) ? stated_[j - 1][i - 1] : kNoBound;
}

Real ConstraintMatrix::GetUpperBound(int i, int j) const {
    if (!InTable(i) || !InTable(j)) return kNoBound;
    // The closed table holds 1 on its diagonal, so the diagonal answer comes from the tightest
    // cycle through the member instead.
    const Real u = i == j ? CycleBound(applied_, upper_, size_, i - 1) : upper_[j - 1][i - 1];
    if (!IsFinite(u)) return kNoBound;
    // A long chain may imply exactly the marker value; it is still a bound.
    return u == kNoBound ? std::nextafter(kNoBound, kUnbounded) : u;
}

Real ConstraintMatrix::GetLowerBound(int i, int j) const {
    if (!InTable(i) || !InTable(j)) return 0;
    if (i != j) return ImpliedLower(upper_, j - 1, i - 1);
    const Real u = CycleBound(applied_, upper_, size_, i - 1);
    return IsFinite(u) ? 1 / u : 0;
}

Real ConstraintMatrix::GetAppliedBound(int i, int j) const {
    if (!InTable(i) || !InTable(j) || !IsFinite(applied_[j - 1][i - 1])) return kNoBound;
    return applied_[j - 1][i - 1];
}

int ConstraintMatrix::Size() const {
    return size_;
}

// Takes row and column directly, so StatedEntry(j, i) equals GetStatedBound(i, j).
Real ConstraintMatrix::StatedEntry(int row, int column) const {
    return InTable(row) && InTable(column) ? stated_[row - 1][column - 1] : kNoBound;
}

// Reset runs first because it zeroes the size. With nothing applied yet, CloseAll only sets the
// diagonal to 1. The work budget is refilled here alone and then shared by all later bounds.
void ConstraintMatrix::Rebuild(int n) {
    Reset();
    size_ = std::clamp(n, 0, kMaxGroup);
    CloseAll(applied_, size_, upper_);
    vertices_ = UnitVertices(size_);
    workLeft_ = limits_.work;
    if (limits_.vertices == 0 || vertices_.size() > limits_.vertices) DropVertexList();
}

BoundEffect ConstraintMatrix::SetBound(int i, int j, Real v) {
    if (!InTable(i) || !InTable(j)) return BoundEffect::kRecorded;
    const int ii = i - 1;
    const int jj = j - 1;
    const Real old = stated_[jj][ii];
    stated_[jj][ii] = v;
    const bool inGroup = i <= size_ && j <= size_ && i != j;
    if (!inGroup) return BoundEffect::kRecorded;

    // Example: once w_1 <= 4 * w_2 is applied, the ratio w_2 / w_1 has lo = 0.25 and no upper
    // limit. Stating 0.25 for it pins the ratio, 3 is applied as a plain bound, and 0.2 is refused
    // because no point would be left.
    if (IsApplicable(v)) {
        const Real lo = ImpliedLower(upper_, jj, ii);
        const Real hi = upper_[jj][ii];
        // A rounded reciprocal a hair below the implied lower bound pins the ratio.
        if (v <= hi && v >= lo * (1 - kRangeSlack)) {
            AddConstraint(ii, jj, std::max(v, lo));
            return BoundEffect::kApplied;
        }
    }
    // The closure only ever takes minima, so it can't be loosened in place. With 2 stated earlier
    // and 5 now, the tables still carry the 2 and must be built anew.
    if (IsBound(old) && old < v) return BoundEffect::kNeedsRebuild;
    return BoundEffect::kRecorded;
}

void ConstraintMatrix::AddConstraint(int i, int j, Real v) {
    // Measured on the closure as it stood before this bound: a new upper bound that meets the
    // implied lower one leaves the ratio a single value.
    const bool pinned = v <= ImpliedLower(upper_, j, i) * (1 + kRelTolerance);
    applied_[j][i] = v;
    // Its LPs describe the old region. Only this matrix lets go of it; copies sharing the
    // optimiser keep theirs.
    optimiser_.reset();
    CloseAdded(size_, i, j, v, upper_);
    if (v < kNarrowBound) {
        wide_ = true;
        if (hasVertexList_) DropVertexList();
    }
    if (!hasVertexList_) return;
    CutVertices(vertices_, i, j, v);
    // A pinned ratio leaves a face of the old region, whose vertices are already listed.
    if (!pinned) ExtendVertices(i, j);
    // The range test keeps the region non-empty; a list that came out empty anyway lost
    // its corners to rounding, and the exact intervals take over.
    if (hasVertexList_ && vertices_.empty()) DropVertexList();
}

// Adds the corners the new plane creates, one candidate support at a time. It relies on both
// tables already holding the new bound, and a search cut short drops the whole list, since a
// partial one would give intervals that are too narrow.
void ConstraintMatrix::ExtendVertices(int i, int j) {
    const auto supports = CandidateSupports(upper_, applied_, size_, i, workLeft_);
    if (!supports) {
        DropVertexList();
        return;
    }
    VertexInserter inserter(vertices_, size_);
    ChainTable table;
    bool full = false;
    for (MemberSet s : *supports) {
        const bool complete = GenerateOnPlane(applied_, size_, s, j, i, table, limits_.chainNodes,
                                              workLeft_, [&](const WeightVertex& v) {
                                                  inserter.Insert(v);
                                                  full = vertices_.size() > limits_.vertices;
                                                  return !full;
                                              });
        if (!complete || full) {
            DropVertexList();
            return;
        }
    }
}

void ConstraintMatrix::DropVertexList() {
    hasVertexList_ = false;
    vertices_.clear();
    vertices_.shrink_to_fit();
}

void ConstraintMatrix::SetVertexListLimits(const VertexListLimits& limits) {
    limits_ = limits;
    // Child node numbers are stored in 16 bits, which sets the upper end.
    limits_.chainNodes = std::clamp(limits_.chainNodes, 2, 65535);
}

const std::vector<WeightVertex>& ConstraintMatrix::Vertices() const {
    return vertices_;
}

bool ConstraintMatrix::HasVertexList() const {
    return hasVertexList_;
}

}  // namespace engine
