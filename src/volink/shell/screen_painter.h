#pragma once
// How the model's elements appear on the hierarchy page: boxes, names, ambiguity texts and
// link lines, each drawn with the pointer hidden.

#include "volink/shell/element_painter.h"
#include "volink/ui/context.h"

namespace shell {

class ScreenPainter : public ElementPainter {
  public:
    explicit ScreenPainter(ui::Context& ctx) : ctx_(ctx) {}

    // On the active page: the solid box in white (light red when highlighted), the name in
    // blue centred at (X - 18, Y).
    void DrawBox(const model::AhpAlternative& element, bool highlighted) override;
    // On the active page: the box area in the work-area colour.
    void EraseBox(const model::AhpAlternative& element) override;
    // On page 0 whatever page is active: four blocks in the box colour at (X + 18, Y), then
    // the text in dark grey over them; the current page is active again afterwards.
    void DrawAmbiguityText(const model::AhpGoal& goal, std::string_view text,
                           bool highlighted) override;
    // Taken modulo 16, like any colour of the graphics library.
    void SetLineColour(int colour) override;
    // On the active page, solid and one pixel wide, in the colour last set.
    void DrawLinkLine(const model::AhpAlternative& upper,
                      const model::AhpAlternative& lower) override;

  private:
    ui::Context& ctx_;
    // Kept here rather than in the library's current colour, which every box and text
    // changes.
    int lineColour_ = kLinkShownColour;
};

}  // namespace shell
