#pragma once
// The window and the way the screen is shown in it: the visual page scaled with square,
// crisp pixels and the aspect kept (black borders fill the rest), our pointer drawn over
// it. Only this folder knows SDL; the types are declared here, not included.

#include <memory>
#include <string>

#include "platform/backends/frame.h"
#include "platform/backends/window_layout.h"
#include "platform/graphics/screen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace backends {

class SdlPresenter {
  public:
    // Opens a resizable window of 640 x 350 times `scale` with `title`. Nothing, with the
    // reason in `error`, when no window can be shown: SDL fails to start, or it chose an
    // off-screen or dummy video driver that shows nothing (unless SDL_VIDEODRIVER asked
    // for exactly that).
    static std::unique_ptr<SdlPresenter> Open(const std::string& title, int scale,
                                              std::string& error);
    ~SdlPresenter();
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    // Shows the screen's visual page and the pointer.
    void Present(const gfx::Screen& screen, const PointerState& pointer);
    // Recomputes where the screen lies in the window; call after the window's size changed.
    void UpdateLayout();
    // Where the screen lies in the window, in window coordinates.
    const WindowLayout& Layout() const { return layout_; }

    SDL_Window* Window() const { return window_; }
    // The SDL video driver in use ("x11", "wayland", ...) and the renderer ("opengl",
    // "software", ...).
    const char* VideoDriver() const;
    const char* RendererName() const;

  private:
    SdlPresenter() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool videoStarted_ = false;
    WindowLayout layout_;
};

}  // namespace backends
