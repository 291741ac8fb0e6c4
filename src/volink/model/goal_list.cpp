/*
 * Manages a singly linked chain in which each node owns its goal and the node after it, so moving
 * one unique_ptr relinks the whole remainder.
 */
#include "volink/model/goal_list.h"

#include "volink/model/ahp_goal.h"

namespace model {

GoalList::~GoalList() {
    Clear();
}

AhpGoal* GoalList::PushFront(std::unique_ptr<AhpGoal> goal) {
    auto node = std::make_unique<GoalNode>();
    node->goal = std::move(goal);
    node->next = std::move(head_);
    head_ = std::move(node);
    return head_->goal.get();
}

std::unique_ptr<AhpGoal> GoalList::Unlink(const AhpGoal* goal) {
    // link addresses the owning pointer itself, head_ or some node's next, so unlinking the first
    // node needs no special case.
    for (std::unique_ptr<GoalNode>* link = &head_; *link; link = &(*link)->next) {
        if ((*link)->goal.get() != goal) continue;
        // Holding the node here keeps its goal alive while the slot takes over the successor.
        std::unique_ptr<GoalNode> node = std::move(*link);
        *link = std::move(node->next);
        return std::move(node->goal);
    }
    return nullptr;
}

// Node by node: a recursive release of a long list would exhaust the stack.
void GoalList::Clear() {
    while (head_) {
        std::unique_ptr<GoalNode> node = std::move(head_);
        head_ = std::move(node->next);
    }
}

int GoalList::Count() const {
    int n = 0;
    for (const GoalNode* node = head_.get(); node; node = node->next.get())
        ++n;
    return n;
}

}  // namespace model
