#pragma once
// All goals of a hierarchy, owned. New goals go to the front, so the list runs from the
// goal created last to the goal created first (the order in which a saved file lists them).

#include <memory>
#include <vector>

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
    // Takes the goal out of the list and hands it back (nothing if absent).
    std::unique_ptr<AhpGoal> Unlink(const AhpGoal* goal);
    // Frees every goal, front first.
    void Clear();
    bool Empty() const { return goals_.empty(); }
    int Count() const { return static_cast<int>(goals_.size()); }

    // Front to back. Adding or removing goals ends every iteration under way.
    class Iterator {
      public:
        explicit Iterator(const std::unique_ptr<AhpGoal>* after) : after_(after) {}
        AhpGoal* operator*() const { return after_[-1].get(); }
        Iterator& operator++() {
            --after_;
            return *this;
        }
        bool operator==(const Iterator& other) const = default;

      private:
        const std::unique_ptr<AhpGoal>* after_;  // one past the goal it stands on
    };
    Iterator begin() const { return Iterator(goals_.data() + goals_.size()); }
    Iterator end() const { return Iterator(goals_.data()); }

  private:
    // Oldest first, so that a new goal is one pointer at the end: the front of the list is
    // the back of the vector.
    std::vector<std::unique_ptr<AhpGoal>> goals_;
};

}  // namespace model
