#pragma once
// The hierarchy page of a volink run for the editor tests: the program state over a given
// screen, mouse and host, with the panels, buttons and weights panel drawn and an empty
// "NoName" model; and what the tests look at on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/hierarchy_editor.h"
#include "volink/shell/hierarchy_layout.h"
#include "volink/shell/layout/layout_fixture.h"
#include "volink/shell/program.h"
#include "volink/shell/screen_layout.h"
#include "volink/views/weight_panel.h"

namespace editortest {

inline constexpr int kBoxWhite = 15;
inline constexpr int kBoxMarked = 12;
inline constexpr int kErased = 9;
inline constexpr int kLine = 0;

class EditorPage {
  public:
    EditorPage(const gfx::Screen& screen, gfx::Graphics& gr, input::Mouse& mouse, input::Host& host,
               dos::FileSystem& files)
        : screen_(screen), program(gr, mouse, host, files) {
        ui::HiddenPointer hidden(program.ctx);
        for (int page : {1, 0}) {
            gr.SetActivePage(page);
            shell::FillWorkArea(program.ctx);
        }
        program.ctx.SetScreenPage(0);
        shell::DrawPanels(program.ctx);
        views::InitWeightPanel(program.ctx, program.WeightPanel);
        program.Hierarchy.CurrentModel = model::AhpHierarchy::NewHierarchy("NoName");
    }

    int Pixel(int x, int y) const { return screen_.pages[0][y * gfx::kScreenWidth + x]; }

    // Pixels of the rectangle (corners included) on page 0 that are not `colour`.
    int CountOther(int x1, int y1, int x2, int y2, int colour) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += Pixel(x, y) != colour;
        return n;
    }

    // The colour of an element's box, read at a corner the name and the ambiguity text
    // never reach.
    int BoxColour(const model::AhpAlternative& e) const { return Pixel(e.X - 49, e.Y - 7); }
    // The whole box area of (x, y) in the work-area colour.
    bool BoxErasedAt(int x, int y) const {
        return CountOther(x - 50, y - 8, x + 50, y + 8, kErased) == 0;
    }

    // Of the pixels along the line from (x1, y1) to (x2, y2) (one step along the longer
    // axis, one pixel of slack across it), the share in `colour`; from t0 to t1 of the way.
    double LineShareAt(int x1, int y1, int x2, int y2, int colour = kLine, double t0 = 0,
                       double t1 = 1) const {
        const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        int hits = 0, seen = 0;
        for (int i = 0; i <= steps; ++i) {
            const double t = steps ? static_cast<double>(i) / steps : 0.0;
            if (t < t0 || t > t1) continue;
            const int x = static_cast<int>(std::lround(x1 + t * (x2 - x1)));
            const int y = static_cast<int>(std::lround(y1 + t * (y2 - y1)));
            bool hit = false;
            for (int d = -1; d <= 1 && !hit; ++d)
                hit = std::abs(x2 - x1) >= std::abs(y2 - y1) ? Pixel(x, y + d) == colour
                                                             : Pixel(x + d, y) == colour;
            hits += hit;
            ++seen;
        }
        return seen ? static_cast<double>(hits) / seen : 0.0;
    }
    // The link line between the boxes of upper and lower (from the right edge of the one
    // to the left edge of the other).
    double LineShare(const model::AhpAlternative& upper, const model::AhpAlternative& lower,
                     int colour = kLine) const {
        return LineShareAt(upper.X + 51, upper.Y, lower.X - 51, lower.Y, colour);
    }
    // Every pixel of the line black but its first three steps, which an erased line from
    // the same box may have taken.
    bool LineShown(const model::AhpAlternative& a, const model::AhpAlternative& b) const {
        const int x1 = a.X + 51, x2 = b.X - 51;
        const int steps = std::max(std::abs(x2 - x1), std::abs(b.Y - a.Y));
        return LineShareAt(x1, a.Y, x2, b.Y, kLine, 3.0 / steps) == 1.0;
    }
    // No black pixel within one pixel of the line between the boxes of a and b, apart from
    // its first three steps, which every line from the same box shares.
    bool LineErased(const model::AhpAlternative& a, const model::AhpAlternative& b) const {
        const int x1 = a.X + 51, y1 = a.Y, x2 = b.X - 51, y2 = b.Y;
        const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        for (int i = 3; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::lround(x1 + t * (x2 - x1)));
            const int y = static_cast<int>(std::lround(y1 + t * (y2 - y1)));
            for (int d = -1; d <= 1; ++d) {
                const bool flat = std::abs(x2 - x1) >= std::abs(y2 - y1);
                if ((flat ? Pixel(x, y + d) : Pixel(x + d, y)) == kLine) return false;
            }
        }
        return true;
    }
    // Nothing but the work-area colour in the strip between two columns' boxes.
    bool GapClear(int leftX, int rightX) const {
        return CountOther(leftX + 51, 111, rightX - 51, 349, kErased) == 0;
    }

    // Pixels of the ADD ALT label (line 1 of column 0, row 1) in `colour`.
    int AddAltLabelPixels(int colour) const {
        int n = 0;
        for (int y = 65; y <= 72; ++y)
            for (int x = 6; x <= 72; ++x)
                n += Pixel(x, y) == colour;
        return n;
    }

    model::AhpHierarchy& Model() { return *program.Hierarchy.CurrentModel; }
    model::AhpGoal* Goal(const std::string& name) { return Model().FindGoal(name); }
    model::AhpAlternative* Alt(const std::string& name) { return Model().FindAlternative(name); }
    shell::HierarchyLayout& Layout() { return program.Hierarchy.Layout; }

  private:
    const gfx::Screen& screen_;

  public:
    shell::Program program;
};

// The columns of a layout as the layout's own tests show them.
using layouttest::Columns;
using layouttest::ColumnView;

}  // namespace editortest
