#pragma once
// Where the screen lies in a window: as large as fits with its aspect kept, centred, the
// rest border. Maps window positions to screen pixels and back; knows nothing of SDL.

namespace backends {

struct ScreenPlacement {
    int x = 0, y = 0;  // top-left corner in the area
    int w = 1, h = 1;  // size in the area
    double scale = 1.0;
};

// The screen's rectangle in an area of w x h (each at least 1).
ScreenPlacement FitScreen(int w, int h);

class WindowLayout {
  public:
    // The window's size changed (window coordinates, as mouse events use them).
    void Resize(int w, int h);
    // A window position as a screen pixel; positions in the borders or outside the window
    // are clamped onto the screen.
    void WindowToScreen(int wx, int wy, int& x, int& y) const;
    // The window position of the centre of a screen pixel. With at least one window pixel
    // per screen pixel, `WindowToScreen` maps it back to the same screen pixel.
    void ScreenToWindow(int x, int y, int& wx, int& wy) const;
    // True when the window position lies on screen pixel (x, y) itself, not in a border
    // or beyond the screen's edge that `WindowToScreen` clamps onto it.
    bool OnPixel(int wx, int wy, int x, int y) const;

  private:
    ScreenPlacement placement_;
};

}  // namespace backends
