#pragma once
// A goal (criterion): its links to the goals above and below, the ratio bounds between the
// members of its group, and the intervals of the alternatives' weights with respect to it.

#include <memory>
#include <string>
#include <string_view>

#include "volink/engine/constraint_matrix.h"
#include "volink/model/ahp_object.h"
#include "volink/model/element_list.h"

namespace model {

class AhpGoal : public AhpAlternative {
  public:
    // A goal of owner's model: no links, no bounds, every interval [0, 1], out of date.
    AhpGoal(std::string_view name, AhpHierarchy* owner);

    // Slot 0: if up to date, marks this goal and, transitively, every goal above it that
    // is up to date.
    void SetWeightInvalid() override;
    // Slot 1: the goal's intervals.
    const Weights* GetWeightPtr() const override;
    // Slot 2: if out of date, brings the subgoals up to date (subgoals order) and
    // recomputes the intervals from the region. A goal on the current path (a cycle in the
    // links) is not entered again.
    void FindWeight() override;
    // Slot 3: rebuilds the constraints of every goal below, subgoals first, then of this
    // goal. Each goal is rebuilt once per call, however many paths reach it; links that
    // lead back onto the current path are not followed.
    void Calculation() override;
    // Slot 4.
    void RemoveFrom(bool fromSubgoals, const AhpAlternative* element) override;
    // Slot 5: as the alternative, then unlinks the goal from all its neighbours (in both
    // directions) and frees its region.
    void Clear() override;

    bool HasChild(const AhpAlternative* element) const override;
    bool HasSubgoals() const override;
    const ElementList* GetChildren() const override;
    // Slot 13: states w_i <= v * w_j (group indices). An applied bound marks the goal and
    // the goals above it; a loosened bound rebuilds this goal's region and marks it and the
    // goals above it as well; otherwise the value is only recorded.
    void SetBound(int i, int j, engine::Real v) override;
    // Slots 14, 15: kNoBound for indices outside 1..13.
    engine::Real GetStatedBound(int i, int j) const override;
    engine::Real GetUpperBound(int i, int j) const override;

    AhpGoal* AsGoal() override { return this; }
    const AhpGoal* AsGoal() const override { return this; }

    // Marks the goal out of date, takes the group size afresh and applies every stated
    // bound of the n x n block again (row-major over i, then j); entries outside the block
    // are dropped.
    void RebuildConstraints();

    // Size of the group now: the subgoals, else the hierarchy's alternatives.
    int GroupSize() const;

    ElementList& Supergoals() { return supergoals_; }
    const ElementList& Supergoals() const { return supergoals_; }
    ElementList& Subgoals() { return subgoals_; }
    const ElementList& Subgoals() const { return subgoals_; }
    // The region is made at the first change (a stated bound, a rebuild): until then the
    // goal reads as an empty matrix and every interval as [0, 1], and costs no room for them.
    engine::ConstraintMatrix& Constraints() { return OwnRegion().constraints; }
    const engine::ConstraintMatrix& Constraints() const;
    const Weights& GetWeights() const;
    bool WeightInvalid() const { return weightInvalid_; }

    // The ambiguity index of the current bounds, 0..1 (the hierarchy page shows it beside the
    // goal's box).
    engine::Real AmbiguityIndex() const;

  private:
    // The bulk of a goal (some 4.4 KB), which most goals named by a large file never need.
    struct Region {
        engine::ConstraintMatrix constraints;
        Weights weights{};
    };
    Region& OwnRegion();
    void ComputeWeights();

    ElementList supergoals_;
    ElementList subgoals_;
    std::unique_ptr<Region> region_;
    bool weightInvalid_ = true;
};

}  // namespace model
