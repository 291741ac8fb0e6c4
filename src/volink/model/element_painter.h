#pragma once
// How the model's elements reach the hierarchy page. The shell supplies the implementation
// (and hands it to each hierarchy with SetPainter); without one, drawing does nothing, so
// the model runs headless in tests and batch mode. The model decides when to draw; the
// painter decides only how.

namespace model {

class AhpAlternative;
class AhpGoal;

// Colours a link line is drawn in: black shows it, the work-area colour erases it.
inline constexpr int kLinkShownColour = 0;
inline constexpr int kLinkHiddenColour = 9;

class ElementPainter {
  public:
    virtual ~ElementPainter() = default;

    // The element's box from (X - 50, Y - 8) to (X + 50, Y + 8), solid, white or light red
    // while the element is highlighted, with its name centred at (X - 18, Y). Nothing else
    // of a goal (its ambiguity text comes through DrawAmbiguityText).
    virtual void DrawBox(const AhpAlternative& element) = 0;

    // The box area filled with the work-area colour.
    virtual void EraseBox(const AhpAlternative& element) = 0;

    // The goal's ambiguity text (AmbiguityText()) starting at (X + 18, Y) over four blanked
    // character cells in the box colour. Always drawn on the hierarchy page; afterwards the
    // program's current page is the active one.
    virtual void DrawAmbiguityText(const AhpGoal& goal) = 0;

    // The colour of the following link lines (kLinkShownColour or kLinkHiddenColour).
    virtual void SetLineColour(int colour) = 0;

    // A solid line one pixel wide, in the current line colour, from the right edge of
    // upper's box (upper.X + 51, upper.Y) to the left edge of lower's (lower.X - 51, lower.Y).
    virtual void DrawLinkLine(const AhpAlternative& upper, const AhpAlternative& lower) = 0;
};

}  // namespace model
