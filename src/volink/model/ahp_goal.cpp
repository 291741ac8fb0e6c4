#include "volink/model/ahp_goal.h"

#include <span>
#include <unordered_set>
#include <vector>

#include "volink/model/ahp_hierarchy.h"

namespace model {

using engine::kMaxGroup;
using engine::Real;

AhpGoal::AhpGoal(std::string_view name, AhpHierarchy* owner) : AhpAlternative(name, owner) {}

namespace {

// What a goal without a region reads as: a fresh matrix and fresh intervals.
const engine::ConstraintMatrix& EmptyMatrix() {
    static const engine::ConstraintMatrix empty;
    return empty;
}

const Weights& FreshWeights() {
    static const Weights fresh{};
    return fresh;
}

}  // namespace

AhpGoal::Region& AhpGoal::OwnRegion() {
    if (!region_) region_ = std::make_unique<Region>();
    return *region_;
}

const engine::ConstraintMatrix& AhpGoal::Constraints() const {
    return region_ ? region_->constraints : EmptyMatrix();
}

const Weights& AhpGoal::GetWeights() const {
    return region_ ? region_->weights : FreshWeights();
}

const Weights* AhpGoal::GetWeightPtr() const {
    return &GetWeights();
}

void AhpGoal::RemoveFrom(bool fromSubgoals, const AhpAlternative* element) {
    (fromSubgoals ? subgoals_ : supergoals_).Remove(element);
}

void AhpGoal::Clear() {
    AhpAlternative::Clear();
    ElementList below = subgoals_;
    ElementList above = supergoals_;
    for (AhpAlternative* child : below)
        child->RemoveFrom(false, this);
    for (AhpAlternative* parent : above)
        parent->RemoveFrom(true, this);
    subgoals_.Clear();
    supergoals_.Clear();
    region_.reset();
}

bool AhpGoal::HasChild(const AhpAlternative* element) const {
    return subgoals_.Contains(element);
}

bool AhpGoal::HasSubgoals() const {
    return !subgoals_.Empty();
}

const ElementList* AhpGoal::GetChildren() const {
    if (!subgoals_.Empty() || !Owner()) return &subgoals_;
    return &Owner()->Alternatives();
}

int AhpGoal::GroupSize() const {
    return GetChildren()->Count();
}

void AhpGoal::SetBound(int i, int j, Real v) {
    switch (Constraints().SetBound(i, j, v)) {
        case engine::BoundEffect::kApplied:
            SetWeightInvalid();
            break;
        case engine::BoundEffect::kNeedsRebuild:
            // The goals above must learn of it too: left valid, they would keep their old
            // intervals, and this goal, already marked, would not pass on the marks of the
            // tightenings that follow in the same drag.
            SetWeightInvalid();
            RebuildConstraints();
            break;
        case engine::BoundEffect::kRecorded:
            break;
    }
}

// The matrix answers "no bound" for indices outside 1..13 itself.
Real AhpGoal::GetStatedBound(int i, int j) const {
    return Constraints().GetStatedBound(i, j);
}

Real AhpGoal::GetUpperBound(int i, int j) const {
    return Constraints().GetUpperBound(i, j);
}

void AhpGoal::RebuildConstraints() {
    weightInvalid_ = true;
    const int n = GroupSize();
    // An empty group without a region rebuilds to what it reads as already: no bounds, no
    // vertices. A tree of goals without alternatives then needs no regions.
    if (n == 0 && !region_) return;
    engine::ConstraintMatrix& constraints = Constraints();
    std::array<std::array<Real, kMaxGroup>, kMaxGroup> stated;
    for (int r = 1; r <= kMaxGroup; ++r)
        for (int c = 1; c <= kMaxGroup; ++c)
            stated[r - 1][c - 1] = constraints.StatedEntry(r, c);
    constraints.Rebuild(n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (Real v = stated[j - 1][i - 1]; engine::IsBound(v)) SetBound(i, j, v);
}

Real AhpGoal::AmbiguityIndex() const {
    const int n = GroupSize();
    if (n <= 1) return 0;
    Real sum = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const Real upper = GetUpperBound(i, j);
            const Real reverse = GetUpperBound(j, i);
            // A reverse bound of 0 or below pins w_j to 0: the lower ratio is unbounded and
            // the pair has no width.
            if (!(reverse > 0)) continue;
            const Real lower = 1 / reverse;
            if (upper == engine::kNoBound)
                sum += 1 / (1 + lower);
            else
                sum += (upper - lower) / ((1 + lower) * (1 + upper));
        }
    }
    return sum * 2 / (static_cast<Real>(n) * (n - 1));
}

// --- Propagation --------------------------------------------------------------------------
// The walks below keep their own stack, so a long chain of goals cannot exhaust the
// machine's, and they never enter a goal twice on one path, so a cycle that a file
// describes cannot make them run forever.

void AhpGoal::SetWeightInvalid() {
    if (weightInvalid_) return;
    weightInvalid_ = true;
    std::vector<AhpGoal*> pending{this};
    while (!pending.empty()) {
        AhpGoal* goal = pending.back();
        pending.pop_back();
        for (int k = goal->supergoals_.Count() - 1; k >= 0; --k) {
            AhpGoal* parent = goal->supergoals_[k]->AsGoal();
            if (!parent || parent->weightInvalid_) continue;
            parent->weightInvalid_ = true;
            pending.push_back(parent);
        }
    }
}

namespace {
struct Frame {
    AhpGoal* goal;
    int next;  // the next subgoal to visit
};
}  // namespace

void AhpGoal::Calculation() {
    std::unordered_set<const AhpGoal*> reached{this};
    std::vector<Frame> path{{this, 0}};
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.next < top.goal->subgoals_.Count()) {
            AhpGoal* child = top.goal->subgoals_[top.next++]->AsGoal();
            if (child && reached.insert(child).second) path.push_back({child, 0});
            continue;
        }
        AhpGoal* goal = top.goal;
        path.pop_back();
        goal->RebuildConstraints();
    }
}

void AhpGoal::FindWeight() {
    if (!weightInvalid_) return;
    std::unordered_set<const AhpGoal*> onPath{this};
    std::vector<Frame> path{{this, 0}};
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.next < top.goal->subgoals_.Count()) {
            AhpGoal* child = top.goal->subgoals_[top.next++]->AsGoal();
            if (child && child->weightInvalid_ && onPath.insert(child).second)
                path.push_back({child, 0});
            continue;
        }
        AhpGoal* goal = top.goal;
        path.pop_back();
        onPath.erase(goal);
        goal->ComputeWeights();
        goal->weightInvalid_ = false;
    }
}

void AhpGoal::ComputeWeights() {
    if (!region_) return;  // never rebuilt: no region yet
    const engine::ConstraintMatrix& constraints = region_->constraints;
    const int n = constraints.Size();
    if (n == 0) return;
    if (subgoals_.Empty()) {
        constraints.BottomIntervals(region_->weights);
        return;
    }
    // The region's members are the first n subgoals; a list that shrank since the last
    // rebuild leaves the intervals as they were until the next one.
    if (n > subgoals_.Count()) return;
    std::array<const engine::WeightInterval*, kMaxGroup> below{};
    for (int t = 0; t < n; ++t) {
        const AhpGoal* child = subgoals_[t]->AsGoal();
        if (!child) return;
        below[t] = child->GetWeights().data();
    }
    const int alternatives = Owner() ? Owner()->Alternatives().Count() : 0;
    constraints.CompositeIntervals(std::span(below.data(), n), alternatives, region_->weights);
}

}  // namespace model
