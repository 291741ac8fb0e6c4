/*
 * Supplies the fallback behaviour of the model's objects: base operations that only report that
 * they were called, and alternative operations that answer as an element without children or
 * bounds. Drawing runs from the element through its home hierarchy to that hierarchy's painter,
 * and stops quietly when either is absent. Highlighting and link display first change some state,
 * a flag or the painter's line colour, and then draw with it.
 */
#include "volink/model/ahp_object.h"

#include <iostream>

#include "volink/model/ahp_hierarchy.h"
#include "volink/model/element_painter.h"

namespace model {

namespace {

void ReportAbstractCall(const char* operation) {
    std::cout << "** AhpObject." << operation << ": I should NEVER be called ! **\n";
}

}  // namespace

// The result is a view into the caller's characters and lives no longer than they do. A
// 35-character name gives its first 30; a shorter one comes back whole.
std::string_view CutName(std::string_view name) {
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

// Resets the base fields only, so a cleared alternative keeps its home, position and highlight.
void AhpObject::Clear() {
    name_.clear();
    owner_ = nullptr;
}

void AhpObject::Print() const {
    std::cout << name_ << '\n';
}

void AhpObject::DrawLink(const AhpAlternative&) {}

AhpAlternative::AhpAlternative(std::string_view name, AhpHierarchy* home)
    : AhpAlternative(name, nullptr, home) {}

AhpAlternative::AhpAlternative(std::string_view name, AhpHierarchy* owner, AhpHierarchy* home)
    : AhpObject(name, owner), home_(home) {}

// Asks the hierarchy on each call instead of keeping a copy, so a painter attached after the
// element was made is still found.
ElementPainter* AhpAlternative::Painter() const {
    return home_ ? home_->Painter() : nullptr;
}

void AhpAlternative::DrawLink(const AhpAlternative& other) {
    if (ElementPainter* painter = Painter()) painter->DrawLinkLine(*this, other);
}

void AhpAlternative::Draw() {
    if (ElementPainter* painter = Painter()) painter->DrawBox(*this);
}

bool AhpAlternative::HasChild(const AhpAlternative*) const {
    return false;
}

bool AhpAlternative::HasSubgoals() const {
    return false;
}

void AhpAlternative::DrawLinks(bool, bool) {}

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

void AhpAlternative::UpdateAmbiguity() {}

void AhpAlternative::EraseBox() {
    if (ElementPainter* painter = Painter()) painter->EraseBox(*this);
}

void AhpAlternative::Highlight() {
    // Set before Draw, because the painter picks the box colour from this flag. The flag changes
    // even when there is no painter.
    Highlighted = true;
    Draw();
}

void AhpAlternative::Unhighlight() {
    Highlighted = false;
    Draw();
}

namespace {

void DrawLinkIn(int colour, AhpAlternative& parent, const AhpAlternative& child) {
    ElementPainter* painter = parent.Home() ? parent.Home()->Painter() : nullptr;
    if (!painter) return;
    // The colour applies to the lines that follow, so it must be set before DrawLink. It stays in
    // force afterwards, which is why showing and hiding each pass their own.
    painter->SetLineColour(colour);
    parent.DrawLink(child);
}

}  // namespace

void ShowLink(AhpAlternative& parent, const AhpAlternative& child) {
    DrawLinkIn(kLinkShownColour, parent, child);
}

void HideLink(AhpAlternative& parent, const AhpAlternative& child) {
    DrawLinkIn(kLinkHiddenColour, parent, child);
}

}  // namespace model
