#pragma once
// The window's image of the screen, kept up to date by what changed: a frame of colour
// numbers is scaled with nearest pixels into the screen's place in the window (FitScreen,
// black borders around it), and only the rows and columns that differ from the frame
// before are written again, so moving the pointer costs a few hundred pixels, not a whole
// window. The pixel that shows window position (wx, wy) is the one `WindowLayout` maps that
// position to, so what is under the system pointer is what the program is told it points
// at. Knows nothing of SDL.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/backends/window_layout.h"
#include "platform/graphics/screen.h"

namespace backends {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class ScaledFrame {
  public:
    // The window image is w x h pixels; everything is written at the next update.
    void Resize(int w, int h);
    // Everything is written at the next update (the window lost its contents).
    void Invalidate() { full_ = true; }

    // Writes into `image` (rows `pitch` pixels apart, the size of the last Resize) what
    // differs in `frame` (640 x 350 colour numbers) from the frame of the last update, in
    // the pixel values `palette` gives the 16 colours; returns the rectangles written.
    std::vector<PixelRect> Update(const std::uint8_t* frame, std::uint32_t* image, int pitch,
                                  const std::array<std::uint32_t, 16>& palette);

  private:
    // Writes screen rows [y0, y1] and columns [x0, x1] to the window.
    PixelRect Write(const std::uint8_t* frame, std::uint32_t* image, int pitch,
                    const std::array<std::uint32_t, 16>& palette, int x0, int x1, int y0,
                    int y1) const;

    int w_ = 0, h_ = 0;
    ScreenPlacement place_;
    std::vector<int> sourceX_, sourceY_;  // the screen column / row of each placed pixel
    std::vector<int> firstX_, firstY_;    // the first placed pixel of each column / row, and
                                          // the placement's size after the last
    std::vector<std::uint8_t> last_;
    bool full_ = true;
};

}  // namespace backends
