#pragma once
// The model's object family: AhpObject (anything with a name and an owner), AhpAlternative
// (an element of the hierarchy page), AhpGoal (a criterion, ahp_goal.h) and AhpHierarchy
// (the model, ahp_hierarchy.h). The virtual operations are declared in their fixed slot
// order; an operation AhpObject leaves abstract writes its diagnostic line to standard
// output and does nothing else when an object does not provide it. The model holds what a
// model file holds: the slots that draw (7 DrawLink, 8 Draw, 11 DrawLinks, 16
// UpdateAmbiguity) belong to the hierarchy page, which keeps them in the same order.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "volink/engine/real.h"
#include "volink/engine/weight_interval.h"

namespace model {

class AhpGoal;
class AhpHierarchy;
class ElementList;

// A goal's intervals, one per alternative in the hierarchy's order.
using Weights = std::array<engine::WeightInterval, engine::kMaxGroup>;

inline constexpr std::size_t kMaxNameLength = 30;
// The first 30 characters: what a name field keeps and what look-ups compare.
std::string_view CutName(std::string_view name);

class AhpAlternative;

class AhpObject {
  public:
    AhpObject(const AhpObject&) = delete;
    AhpObject& operator=(const AhpObject&) = delete;
    virtual ~AhpObject() = default;

    // Slot 0: marks the weights out of date and passes the mark upwards.
    virtual void SetWeightInvalid();
    // Slot 1: read access to the object's weights; nothing for an object without them.
    virtual const Weights* GetWeightPtr() const;
    // Slot 2: recomputes out-of-date weights.
    virtual void FindWeight();
    // Slot 3: rebuilds the constraints of the object and of everything below it.
    virtual void Calculation();
    // Slot 4: removes element from the subgoals (fromSubgoals) or the supergoals.
    virtual void RemoveFrom(bool fromSubgoals, const AhpAlternative* element);
    // Slot 5: empties the name and clears the owner.
    virtual void Clear();
    // Slot 6: a diagnostic listing on standard output (the name as one line).
    virtual void Print() const;

    const std::string& Name() const { return name_; }
    // The hierarchy the object belongs to: set for goals, empty for alternatives, the
    // hierarchy itself for a loaded one.
    AhpHierarchy* Owner() const { return owner_; }
    void SetOwner(AhpHierarchy* owner) { owner_ = owner; }

  protected:
    AhpObject(std::string_view name, AhpHierarchy* owner);

  private:
    std::string name_;
    AhpHierarchy* owner_;
};

class AhpAlternative : public AhpObject {
  public:
    explicit AhpAlternative(std::string_view name);

    // Slot 9: true when element is one of the subgoals.
    virtual bool HasChild(const AhpAlternative* element) const;
    // Slot 10.
    virtual bool HasSubgoals() const;
    // Slot 12: the goal's group (subgoals, else the hierarchy's alternatives); nothing for
    // an alternative.
    virtual const ElementList* GetChildren() const;
    // Slot 13: states w_i <= v * w_j.
    virtual void SetBound(int i, int j, engine::Real v);
    // Slot 14: the stated bound on w_i / w_j (0 for an alternative).
    virtual engine::Real GetStatedBound(int i, int j) const;
    // Slot 15: the implied upper bound on w_i / w_j (0 for an alternative).
    virtual engine::Real GetUpperBound(int i, int j) const;

    // The element's type, for callers that must tell goals from alternatives.
    virtual AhpGoal* AsGoal() { return nullptr; }
    virtual const AhpGoal* AsGoal() const { return nullptr; }
    bool IsGoal() const { return AsGoal() != nullptr; }

    // The position stored for the element: the centre of its box on the hierarchy page, in
    // pixels; (0, 0) for a new element.
    std::int16_t X = 0;
    std::int16_t Y = 0;

  protected:
    AhpAlternative(std::string_view name, AhpHierarchy* owner);
};

}  // namespace model
