#pragma once
// All goals of a hierarchy, owned. New goals go to the front, so the list runs from the
// goal created last to the goal created first (the order in which a saved file lists them).

#include <memory>

namespace model {

class AhpGoal;

class GoalList {
  public:
    GoalList() = default;
    GoalList(const GoalList&) = delete;
    GoalList& operator=(const GoalList&) = delete;
    ~GoalList();

    // Takes the goal and puts it at the front.
    AhpGoal* PushFront(std::unique_ptr<AhpGoal> goal);
    // Takes the goal's node out of the list and hands the goal back (nothing if absent).
    std::unique_ptr<AhpGoal> Unlink(const AhpGoal* goal);
    // Frees every goal, front first.
    void Clear();
    bool Empty() const { return head_ == nullptr; }
    int Count() const;

    struct GoalNode {
        std::unique_ptr<AhpGoal> goal;
        std::unique_ptr<GoalNode> next;
    };

    class Iterator {
      public:
        explicit Iterator(const GoalNode* node) : node_(node) {}
        AhpGoal* operator*() const { return node_->goal.get(); }
        Iterator& operator++() {
            node_ = node_->next.get();
            return *this;
        }
        bool operator==(const Iterator& other) const = default;

      private:
        const GoalNode* node_;
    };
    Iterator begin() const { return Iterator(head_.get()); }
    Iterator end() const { return Iterator(nullptr); }

  private:
    std::unique_ptr<GoalNode> head_;
};

}  // namespace model
