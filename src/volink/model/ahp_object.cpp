/*
 * Gives the object family its default behaviour. Operations the base type cannot perform print a
 * diagnostic line and return, so a missing override shows in the output while the program keeps
 * running. An alternative answers every question about a group as an element with nothing below
 * it.
 */
#include "volink/model/ahp_object.h"

#include <algorithm>
#include <iostream>

namespace model {

namespace {

void ReportAbstractCall(const char* operation) {
    std::cout << "** AhpObject." << operation << ": I should NEVER be called ! **\n";
}

}  // namespace

std::string_view CutName(std::string_view name) {
    // A 34-character name keeps its characters 0 to 29, a shorter one comes back whole. The result
    // still points into the caller's text, so it must not outlive that text.
    return name.substr(0, std::min(name.size(), kMaxNameLength));
}

AhpObject::AhpObject(std::string_view name, AhpHierarchy* owner)
    : name_(CutName(name)), owner_(owner) {}

void AhpObject::SetWeightInvalid() {
    ReportAbstractCall("SetWeightInvalid");
}

const Weights* AhpObject::GetWeightPtr() const {
    ReportAbstractCall("GetWeightPtr");
    return nullptr;
}

void AhpObject::FindWeight() {
    ReportAbstractCall("FindWeight");
}

void AhpObject::Calculation() {
    ReportAbstractCall("Calculation");
}

void AhpObject::RemoveFrom(bool, const AhpAlternative*) {
    ReportAbstractCall("RemoveFrom");
}

void AhpObject::Clear() {
    // The stored position of an element is left as it was; the owner is only referred to, so
    // dropping the pointer frees nothing.
    name_.clear();
    owner_ = nullptr;
}

void AhpObject::Print() const {
    std::cout << name_ << '\n';
}

AhpAlternative::AhpAlternative(std::string_view name) : AhpAlternative(name, nullptr) {}

AhpAlternative::AhpAlternative(std::string_view name, AhpHierarchy* owner)
    : AhpObject(name, owner) {}

bool AhpAlternative::HasChild(const AhpAlternative*) const {
    return false;
}

bool AhpAlternative::HasSubgoals() const {
    return false;
}

const ElementList* AhpAlternative::GetChildren() const {
    return nullptr;
}

void AhpAlternative::SetBound(int, int, engine::Real) {}

engine::Real AhpAlternative::GetStatedBound(int, int) const {
    return 0;
}

engine::Real AhpAlternative::GetUpperBound(int, int) const {
    return 0;
}

}  // namespace model
