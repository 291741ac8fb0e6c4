#pragma once
// The drawing operations of the model's elements on the hierarchy page, in the slot order of
// the object family and with its answers by type: every element draws its box and links, a
// goal also its ambiguity text; only goals have links of their own to draw and an ambiguity
// to update; a hierarchy draws no link (slot 7), so nothing here takes one. What is
// highlighted and which ambiguity text is shown is the page's state of the element
// (ElementStates), not the model's.

#include <string>

#include "volink/engine/real.h"
#include "volink/model/ahp_object.h"
#include "volink/shell/element_painter.h"
#include "volink/shell/hierarchy_layout.h"

namespace shell {

// The four-character text of an ambiguity index: fixed, two decimals ("0.35"); a NaN or a
// value not above 0 gives "0.00", one above 9.99 "9.99".
std::string AmbiguityText(engine::Real index);

class ElementDrawing {
  public:
    ElementDrawing(ElementPainter& painter, ElementStates& states)
        : painter_(painter), states_(states) {}

    // Slot 7: the link line from element to other, in the current line colour.
    void DrawLink(const model::AhpAlternative& element, const model::AhpAlternative& other);
    // Slot 8: the box; a goal's with the ambiguity text it shows.
    void Draw(const model::AhpAlternative& element);
    // Slot 11: a goal's links to its subgoals (down) or from its supergoals shown (visible)
    // or erased; nothing for an alternative.
    void DrawLinks(const model::AhpAlternative& element, bool down, bool visible);
    // Slot 16: a goal's ambiguity text taken afresh from the model's index and drawn; nothing
    // for an alternative.
    void UpdateAmbiguity(const model::AhpAlternative& element);

    // Companions of Draw: the box erased; the highlight set or removed, then drawn.
    void EraseBox(const model::AhpAlternative& element);
    void Highlight(const model::AhpAlternative& element);
    void Unhighlight(const model::AhpAlternative& element);
    // The link between a parent and its child drawn in black, or erased.
    void ShowLink(const model::AhpAlternative& parent, const model::AhpAlternative& child);
    void HideLink(const model::AhpAlternative& parent, const model::AhpAlternative& child);

  private:
    void SetHighlight(const model::AhpAlternative& element, bool on);

    ElementPainter& painter_;
    ElementStates& states_;
};

}  // namespace shell
