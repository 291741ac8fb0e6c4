#pragma once
// The window and the way the screen is shown in it: the visual page scaled with square,
// crisp pixels and the aspect kept (black borders fill the rest), our pointer drawn over
// it. Only this folder knows SDL; the types are declared here, not included.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/backends/frame.h"
#include "platform/backends/scaled_frame.h"
#include "platform/backends/window_layout.h"
#include "platform/backends/window_place.h"
#include "platform/graphics/screen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace backends {

// What the window should look like when it opens.
struct WindowRequest {
    int scale = 2;                    // 640 x 350 times this, made smaller when it does not fit
    bool scaleGiven = false;          // the user asked for the scale: it wins over `saved`'s size
    std::optional<WindowRect> saved;  // where the window was last time
};

class SdlPresenter {
  public:
    // Opens a resizable window titled `title`, placed by `PlaceWindow` in the usable areas
    // of the displays, hidden until the first `Present`. Nothing, with the reason in
    // `error`, when no window can be shown: SDL fails to start, or it chose an off-screen
    // or dummy video driver that shows nothing (unless SDL_VIDEODRIVER asked for exactly
    // that).
    static std::unique_ptr<SdlPresenter> Open(const std::string& title,
                                              const WindowRequest& request, std::string& error);
    ~SdlPresenter();
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    // Shows the screen's visual page and the pointer; the first call also shows the window,
    // so it never appears without its first frame.
    void Present(const gfx::Screen& screen, const PointerState& pointer);
    // The window lost what it showed (exposed, resized): the next present sends all of it.
    void Invalidate();
    bool Shown() const { return shown_; }
    // The window's place and size, and whether they are worth remembering (shown, and not
    // minimised, maximised or full screen).
    WindowRect Geometry() const;
    bool NormalGeometry() const;
    // The display's frame period (from its refresh rate; 60 Hz when it reports none).
    std::chrono::microseconds FramePeriod() const;
    // Recomputes where the screen lies in the window; call after the window's size changed.
    void UpdateLayout();
    // Where the screen lies in the window, in window coordinates.
    const WindowLayout& Layout() const { return layout_; }

    SDL_Window* Window() const { return window_; }
    // The SDL video driver in use ("x11", "wayland", ...) and the renderer ("opengl",
    // "software", ..., or "window surface" for our own scaling into the window's pixels).
    const char* VideoDriver() const;
    const char* RendererName() const;

  private:
    SdlPresenter() = default;
    // The steps of Open; false with the reason in `error`.
    bool CreateWindow(const std::string& title, const WindowRequest& request, std::string& error);
    bool CreateRenderer(bool rendererNamed, std::string& error);
    void PresentToSurface(const gfx::Screen& screen, const PointerState& pointer);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool videoStarted_ = false;
    bool shown_ = false;
    WindowLayout layout_;
    // Without a renderer: the window's own pixels, written by what changed.
    SDL_Surface* surface_ = nullptr;
    int surfaceW_ = 0, surfaceH_ = 0;
    ScaledFrame scaled_;
    std::array<std::uint32_t, 16> palette_{};
    std::array<std::uint8_t, gfx::kScreenWidth * gfx::kScreenHeight> composed_{};
};

}  // namespace backends
