/*
 * Draws the elements and links of the hierarchy page by combining the model's structure with the
 * page's own state for each element. The state holds the highlight and the ambiguity text, and the
 * painter does the actual drawing. Changes go into the state first and are painted from there, so
 * a later Draw repeats what was last shown.
 */
#include "volink/shell/element_drawing.h"

#include <algorithm>
#include <cstdio>

#include "volink/model/ahp_goal.h"

namespace shell {

namespace {

constexpr engine::Real kLargestShownIndex = 9.99;

}  // namespace

std::string AmbiguityText(engine::Real index) {
    if (!(index > 0)) index = 0;  // never "-0.00", never NaN
    // Capped before formatting, because rounding could widen the text: 9.996 would print as
    // "10.00", five characters, where four cells are available.
    index = std::min(index, kLargestShownIndex);
    char text[16];
    std::snprintf(text, sizeof text, "%4.2f", index);
    return std::string(text, std::min<std::size_t>(4, std::char_traits<char>::length(text)));
}

void ElementDrawing::DrawLink(const model::AhpAlternative& element,
                              const model::AhpAlternative& other) {
    painter_.DrawLinkLine(element, other);
}

void ElementDrawing::Draw(const model::AhpAlternative& element) {
    const ElementState& state = states_.Of(element);
    painter_.DrawBox(element, state.Highlighted);
    if (const model::AhpGoal* goal = element.AsGoal())
        painter_.DrawAmbiguityText(*goal, state.AmbiguityText(), state.Highlighted);
}

void ElementDrawing::DrawLinks(const model::AhpAlternative& element, bool down, bool visible) {
    const model::AhpGoal* goal = element.AsGoal();
    if (!goal) return;
    // The painter keeps one current line colour, so it must be set before the first DrawLink.
    painter_.SetLineColour(visible ? kLinkShownColour : kLinkHiddenColour);
    if (down) {
        for (const model::AhpAlternative* child : goal->Subgoals())
            DrawLink(*goal, *child);
    } else {
        // The parent goes first in both directions, because the line runs from the right edge of
        // the first box to the left edge of the second.
        for (const model::AhpAlternative* parent : goal->Supergoals())
            DrawLink(*parent, *goal);
    }
}

void ElementDrawing::UpdateAmbiguity(const model::AhpAlternative& element) {
    const model::AhpGoal* goal = element.AsGoal();
    if (!goal) return;
    ElementState& state = states_.Edit(*goal);
    state.SetAmbiguityText(AmbiguityText(goal->AmbiguityIndex()));
    painter_.DrawAmbiguityText(*goal, state.AmbiguityText(), state.Highlighted);
}

void ElementDrawing::EraseBox(const model::AhpAlternative& element) {
    painter_.EraseBox(element);
}

void ElementDrawing::SetHighlight(const model::AhpAlternative& element, bool on) {
    // Draw reads the highlight from the state, so the flag must be stored before the call.
    states_.Edit(element).Highlighted = on;
    Draw(element);
}

void ElementDrawing::Highlight(const model::AhpAlternative& element) {
    SetHighlight(element, true);
}

void ElementDrawing::Unhighlight(const model::AhpAlternative& element) {
    SetHighlight(element, false);
}

void ElementDrawing::ShowLink(const model::AhpAlternative& parent,
                              const model::AhpAlternative& child) {
    painter_.SetLineColour(kLinkShownColour);
    DrawLink(parent, child);
}

void ElementDrawing::HideLink(const model::AhpAlternative& parent,
                              const model::AhpAlternative& child) {
    painter_.SetLineColour(kLinkHiddenColour);
    DrawLink(parent, child);
}

}  // namespace shell
