/*
 * Holds one model's alternatives and goals, edits the links between goals and starts the weight
 * calculation from the top goal. Goals belong to goals_, while goalsByName_ and topGoal_ hold
 * plain pointers to the same objects, so adding, deleting and clearing must keep all three in
 * step. Alternatives are split likewise between ownedAlternatives_ and the ordered list
 * alternatives_. Linking and unlinking only edit the goals' lists; intervals follow at a later
 * Calculation, which covers just the goals reachable from the top goal.
 */
#include "volink/model/ahp_hierarchy.h"

#include <algorithm>
#include <iostream>
#include <unordered_set>

namespace model {

std::unique_ptr<AhpHierarchy> AhpHierarchy::NewHierarchy(std::string_view name) {
    return std::make_unique<AhpHierarchy>(Key{}, name);
}

AhpHierarchy::AhpHierarchy(Key, std::string_view name) : AhpObject(name, nullptr) {}

AhpHierarchy::~AhpHierarchy() = default;

// A text and a stored goal must hash alike, so that FindGoal can search by name without building a
// goal. A goal's name therefore has to stay unchanged while it is in the set.
std::size_t AhpHierarchy::NameHash::operator()(std::string_view name) const {
    return std::hash<std::string_view>{}(name);
}

std::size_t AhpHierarchy::NameHash::operator()(const AhpGoal* goal) const {
    return (*this)(std::string_view(goal->Name()));
}

bool AhpHierarchy::SameName::operator()(std::string_view a, const AhpGoal* b) const {
    return a == b->Name();
}

bool AhpHierarchy::SameName::operator()(const AhpGoal* a, std::string_view b) const {
    return a->Name() == b;
}

bool AhpHierarchy::SameName::operator()(const AhpGoal* a, const AhpGoal* b) const {
    return a->Name() == b->Name();
}

void AhpHierarchy::Calculation() {
    if (!topGoal_) return;
    // This pass rebuilds the bounds and marks each goal it visits out of date; FindWeight returns
    // at once for an unmarked goal, so it has to come second.
    topGoal_->Calculation();
    topGoal_->FindWeight();
}

void AhpHierarchy::Clear() {
    AhpObject::Clear();
    for (AhpAlternative* alternative : alternatives_)
        alternative->Clear();
    alternatives_.Clear();
    ownedAlternatives_.clear();
    // Each goal unlinks itself from its neighbours through their pointers, so all goals are
    // cleared before the list lets go of them.
    for (AhpGoal* goal : goals_)
        goal->Clear();
    goals_.Clear();
    goalsByName_.clear();
    topGoal_ = nullptr;
}

void AhpHierarchy::Print() const {
    if (!alternatives_.Empty()) {
        std::cout << "The alternatives are:\n";
        for (const AhpAlternative* alternative : alternatives_)
            alternative->Print();
    }
    std::cout << "The goals are: \n";
    for (const AhpGoal* goal : goals_)
        goal->Print();
}

AhpAlternative* AhpHierarchy::AddAlternative(std::string_view name) {
    // Null means either a full list or a name already taken, compared after cutting.
    if (alternatives_.Full() || FindAlternative(name)) return nullptr;
    auto owned = std::make_unique<AhpAlternative>(name);
    AhpAlternative* alternative = owned.get();
    ownedAlternatives_.push_back(std::move(owned));
    alternatives_.Append(alternative);
    return alternative;
}

AhpAlternative* AhpHierarchy::FindAlternative(std::string_view name) const {
    name = CutName(name);
    for (AhpAlternative* alternative : alternatives_)
        if (alternative->Name() == name) return alternative;
    return nullptr;
}

void AhpHierarchy::RemoveAlternative(std::string_view name) {
    AhpAlternative* alternative = FindAlternative(name);
    if (!alternative) return;
    alternatives_.Remove(alternative);
    alternative->Clear();
    std::erase_if(ownedAlternatives_, [&](const auto& p) { return p.get() == alternative; });
}

AhpGoal* AhpHierarchy::AddGoal(std::string_view name) {
    // Cut before the search, so two long names that differ only beyond the cut count as the same
    // goal and the second is refused.
    name = CutName(name);
    if (FindGoal(name)) return nullptr;
    return AddNewGoal(name);
}

AhpGoal* AhpHierarchy::AddNewGoal(std::string_view name) {
    // New goals go to the front, so walks over goals_, such as Print, meet the latest one first.
    AhpGoal* goal = goals_.PushFront(std::make_unique<AhpGoal>(name, this));
    goalsByName_.insert(goal);
    return goal;
}

void AhpHierarchy::DeleteGoal(std::string_view name) {
    AhpGoal* goal = FindGoal(name);
    if (!goal) return;
    // The set finds its entry by hashing the goal's name, so this has to happen while the goal
    // still exists and bears it.
    goalsByName_.erase(goal);
    if (topGoal_ == goal) topGoal_ = nullptr;
    // Ownership moves to this local, which keeps the goal alive through the loop below and frees
    // it on return.
    std::unique_ptr<AhpGoal> owned = goals_.Unlink(goal);
    owned->Clear();
    // A file may hold a link in one direction only; no list may keep the freed goal.
    for (AhpGoal* other : goals_) {
        other->Subgoals().Remove(goal);
        other->Supergoals().Remove(goal);
    }
}

AhpGoal* AhpHierarchy::FindGoal(std::string_view name) const {
    auto it = goalsByName_.find(CutName(name));
    return it == goalsByName_.end() ? nullptr : *it;
}

AhpGoal* AhpHierarchy::FindOrCreateGoal(std::string_view name) {
    if (AhpGoal* goal = FindGoal(name)) return goal;
    return AddNewGoal(CutName(name));
}

void AhpHierarchy::SetTopGoal(std::string_view name) {
    // An unknown name leaves no top goal, and Calculation then does nothing.
    topGoal_ = FindGoal(name);
}

namespace {

// True when target is start or lies below it along subgoal links.
bool ReachesDown(const AhpGoal* start, const AhpGoal* target) {
    // Each goal is queued once, so the walk ends even when links read from a file form a cycle.
    std::unordered_set<const AhpGoal*> seen{start};
    std::vector<const AhpGoal*> pending{start};
    while (!pending.empty()) {
        const AhpGoal* goal = pending.back();
        pending.pop_back();
        if (goal == target) return true;
        for (const AhpAlternative* element : goal->Subgoals()) {
            const AhpGoal* child = element->AsGoal();
            if (child && seen.insert(child).second) pending.push_back(child);
        }
    }
    return false;
}

}  // namespace

bool AhpHierarchy::LinkGoals(std::string_view parentName, std::string_view childName) {
    AhpGoal* parent = FindGoal(parentName);
    AhpGoal* child = FindGoal(childName);
    if (!parent || !child) return false;
    // With A above B above C, linking C over A is refused: the walk down from A arrives at C. A
    // goal over itself is refused too, as the start counts as reached.
    if (ReachesDown(child, parent)) return false;
    if (parent->Subgoals().Contains(child) || parent->Subgoals().Full()) return false;
    // Held in one direction only, the link could be drawn but never erased from the child.
    const bool childKnowsParent = child->Supergoals().Contains(parent);
    // Both lists are checked for room before either is changed, so a refused link leaves no half
    // behind.
    if (!childKnowsParent && child->Supergoals().Full()) return false;
    parent->Subgoals().Append(child);
    if (!childKnowsParent) child->Supergoals().Append(parent);
    return true;
}

void AhpHierarchy::UnlinkGoals(std::string_view parentName, std::string_view childName) {
    AhpGoal* parent = FindGoal(parentName);
    AhpGoal* child = FindGoal(childName);
    if (!parent || !child) return;
    parent->Subgoals().Remove(child);
    child->Supergoals().Remove(parent);
}

}  // namespace model
