/*
 * Treats the end of the vector as the front of the list, so searching and freeing run from the
 * newest goal to the oldest.
 */
#include "volink/model/goal_list.h"

#include "volink/model/ahp_goal.h"

namespace model {

GoalList::~GoalList() {
    Clear();
}

AhpGoal* GoalList::PushFront(std::unique_ptr<AhpGoal> goal) {
    goals_.push_back(std::move(goal));
    return goals_.back().get();
}

std::unique_ptr<AhpGoal> GoalList::Unlink(const AhpGoal* goal) {
    for (auto it = goals_.end(); it != goals_.begin();) {
        --it;
        if (it->get() != goal) continue;
        // Ownership moves out before the erase, which would otherwise destroy the goal.
        std::unique_ptr<AhpGoal> owned = std::move(*it);
        goals_.erase(it);
        return owned;
    }
    return nullptr;
}

void GoalList::Clear() {
    while (!goals_.empty())
        goals_.pop_back();
    goals_.shrink_to_fit();
}

}  // namespace model
