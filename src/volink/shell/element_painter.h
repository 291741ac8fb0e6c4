#pragma once
// How the hierarchy page draws an element: boxes, names, ambiguity texts and link lines.
// ElementDrawing decides what is drawn and when; a painter decides only how, so tests can
// record the calls instead of drawing.

#include <string_view>

#include "volink/model/ahp_goal.h"
#include "volink/ui/context.h"

namespace shell {

// Colours a link line is drawn in: black shows it, the work-area colour erases it.
inline constexpr int kLinkShownColour = ui::kBlack;
inline constexpr int kLinkHiddenColour = ui::kLightBlue;

class ElementPainter {
  public:
    virtual ~ElementPainter() = default;

    // The element's box from (X - 50, Y - 8) to (X + 50, Y + 8), solid, white or light red
    // when highlighted, with its name centred at (X - 18, Y).
    virtual void DrawBox(const model::AhpAlternative& element, bool highlighted) = 0;

    // The box area filled with the work-area colour.
    virtual void EraseBox(const model::AhpAlternative& element) = 0;

    // The goal's ambiguity text starting at (X + 18, Y) over four blanked character cells in
    // the box colour. Always drawn on the hierarchy page; afterwards the program's current
    // page is the active one.
    virtual void DrawAmbiguityText(const model::AhpGoal& goal, std::string_view text,
                                   bool highlighted) = 0;

    // The colour of the following link lines (kLinkShownColour or kLinkHiddenColour).
    virtual void SetLineColour(int colour) = 0;

    // A solid line one pixel wide, in the current line colour, from the right edge of
    // upper's box (upper.X + 51, upper.Y) to the left edge of lower's (lower.X - 51, lower.Y).
    virtual void DrawLinkLine(const model::AhpAlternative& upper,
                              const model::AhpAlternative& lower) = 0;
};

}  // namespace shell
