#pragma once
// How the model's elements appear on the hierarchy page: boxes, names, ambiguity texts and
// link lines, each drawn with the pointer hidden.

#include "volink/model/element_painter.h"
#include "volink/ui/context.h"

namespace shell {

class ScreenPainter : public model::ElementPainter {
  public:
    explicit ScreenPainter(ui::Context& ctx) : ctx_(ctx) {}

    void DrawBox(const model::AhpAlternative& element) override;
    void EraseBox(const model::AhpAlternative& element) override;
    void DrawAmbiguityText(const model::AhpGoal& goal) override;
    void SetLineColour(int colour) override;
    void DrawLinkLine(const model::AhpAlternative& upper,
                      const model::AhpAlternative& lower) override;

  private:
    ui::Context& ctx_;
};

}  // namespace shell
