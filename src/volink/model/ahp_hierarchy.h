#pragma once
// The model: its alternatives (owned, in model order), its goals (owned, last created
// first) and the top goal. Names given to the operations are cut to 30 characters before
// they are compared or stored.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "volink/model/ahp_goal.h"
#include "volink/model/ahp_object.h"
#include "volink/model/element_list.h"
#include "volink/model/goal_list.h"

namespace model {

class AhpHierarchy : public AhpObject {
  public:
    // An empty hierarchy with that name and no owner.
    static std::unique_ptr<AhpHierarchy> NewHierarchy(std::string_view name);
    ~AhpHierarchy() override;

    // Slot 3: if there is a top goal, its Calculation and then its FindWeight.
    void Calculation() override;
    // Slot 5: as any object, then clears and frees every alternative and goal; no top goal.
    void Clear() override;
    // Slot 6: "The alternatives are:" and each alternative (only if there are any), then
    // "The goals are: " and each goal.
    void Print() const override;

    // The new alternative, or nothing when the name is taken or 13 exist.
    AhpAlternative* AddAlternative(std::string_view name);
    AhpAlternative* FindAlternative(std::string_view name) const;
    // Removes, clears and frees the alternative; the later ones move up one place. The
    // stated bounds of the bottom goals stay where they are.
    void RemoveAlternative(std::string_view name);

    // The new goal at the front of the goal list, or nothing when the name is taken.
    AhpGoal* AddGoal(std::string_view name);
    // Unlinks the goal from the list and from its neighbours, clears and frees it; the
    // hierarchy has no top goal afterwards if it was the top goal. Links held in one
    // direction only (as a file may give them) are removed too.
    void DeleteGoal(std::string_view name);
    AhpGoal* FindGoal(std::string_view name) const;
    AhpGoal* FindOrCreateGoal(std::string_view name);
    // The top goal becomes the goal of that name, or none.
    void SetTopGoal(std::string_view name);

    // Appends child to parent's subgoals unless it is there, and only if that append
    // succeeded, parent to child's supergoals unless it is there. True when the link was
    // added; refused (false, nothing changes) when a goal is missing, the link exists, the
    // parent has 13 subgoals, the child 13 supergoals, or the link would close a cycle (child
    // is parent or lies above it).
    bool LinkGoals(std::string_view parentName, std::string_view childName);
    // Removes the link in both directions (if both goals exist).
    void UnlinkGoals(std::string_view parentName, std::string_view childName);

    const ElementList& Alternatives() const { return alternatives_; }
    const GoalList& Goals() const { return goals_; }
    AhpGoal* TopGoal() const { return topGoal_; }

  private:
    // AddGoal for a name (already cut) that no goal has.
    AhpGoal* AddNewGoal(std::string_view name);

    struct Key {};
    // The goals by name, keyed by the names they hold (looked up with a string_view), so a
    // goal costs one pointer in the index and a look-up makes no copy of the name.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
        std::size_t operator()(const AhpGoal* goal) const;
    };
    struct SameName {
        using is_transparent = void;
        bool operator()(std::string_view a, const AhpGoal* b) const;
        bool operator()(const AhpGoal* a, std::string_view b) const;
        bool operator()(const AhpGoal* a, const AhpGoal* b) const;
    };

  public:
    // Use NewHierarchy.
    AhpHierarchy(Key, std::string_view name);

  private:
    ElementList alternatives_;
    std::vector<std::unique_ptr<AhpAlternative>> ownedAlternatives_;
    GoalList goals_;
    std::unordered_set<AhpGoal*, NameHash, SameName> goalsByName_;
    AhpGoal* topGoal_ = nullptr;
};

}  // namespace model
