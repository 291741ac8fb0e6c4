#include "platform/backends/sdl2/sdl_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/colours.h"

namespace backends {

namespace {

bool NamesDriver(const char* wanted, const char* driver) {
    return wanted && driver && SDL_strcasecmp(wanted, driver) == 0;
}

// The part of each display not taken by panels and docks, the primary display first.
std::vector<WindowRect> UsableAreas() {
    std::vector<WindowRect> areas;
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

// Why the window could not be seen: SDL settled on a driver that draws into memory only
// (without a display it may), unless that driver was asked for by name. Empty otherwise.
std::string InvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    if (!driver ||
        (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) ||
        NamesDriver(wanted, driver))
        return {};
    return std::string("no display to open a window on (SDL fell back to its '") + driver +
           "' video driver, which shows nothing); set DISPLAY or use --headless";
}

// Sets the hints for drawing before the window exists; true when the user named a
// renderer. SDL's own renderer unless the user names one: loading a GL driver costs 100 ms
// and more before the first frame, while scaling one small page in software takes a few
// milliseconds per frame, and frames come only on change. Without the hint SDL would back
// even the software renderer's window surface with GL.
bool SetDrawingHints() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    const char* named = std::getenv("SDL_RENDER_DRIVER");
    const bool rendererNamed = named != nullptr;
    if (!rendererNamed || NamesDriver(named, "software"))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return rendererNamed;
}

}  // namespace

std::unique_ptr<SdlPresenter> SdlPresenter::Open(const std::string& title,
                                                 const WindowRequest& request, std::string& error) {
    std::unique_ptr<SdlPresenter> p(new SdlPresenter());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    p->videoStarted_ = true;
    if (std::string invisible = InvisibleDriver(); !invisible.empty()) {
        error = std::move(invisible);
        return nullptr;
    }
    const bool rendererNamed = SetDrawingHints();
    if (!p->CreateWindow(title, request, error)) return nullptr;
    // Our own scaling into the window's pixels unless the user names a renderer: only what
    // changed is written and sent (a moved pointer is a few hundred pixels), where a
    // renderer scales and sends the whole window for every frame.
    if (!rendererNamed) {
        const SDL_Surface* surface = SDL_GetWindowSurface(p->window_);
        if (surface && surface->format->BytesPerPixel == 4) return p;
    }
    if (!p->CreateRenderer(rendererNamed, error)) return nullptr;
    return p;
}

bool SdlPresenter::CreateWindow(const std::string& title, const WindowRequest& request,
                                std::string& error) {
    const WindowRect place =
        PlaceWindow(request.scale, request.scaleGiven, request.saved, UsableAreas());
    window_ = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
    UpdateLayout();
    return true;
}

bool SdlPresenter::CreateRenderer(bool rendererNamed, std::string& error) {
    // No vsync: a present must never hold up the program for a frame.
    if (!rendererNamed) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 gfx::kScreenWidth, gfx::kScreenHeight);
    if (!texture_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    return true;
}

SdlPresenter::~SdlPresenter() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

const char* SdlPresenter::VideoDriver() const {
    return SDL_GetCurrentVideoDriver();
}

const char* SdlPresenter::RendererName() const {
    if (!renderer_) return "window surface";
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

void SdlPresenter::Invalidate() {
    scaled_.Invalidate();
}

void SdlPresenter::PresentToSurface(const gfx::Screen& screen, const PointerState& pointer) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s || s->format->BytesPerPixel != 4) return;
    if (s != surface_ || s->w != surfaceW_ || s->h != surfaceH_) {
        surface_ = s;
        surfaceW_ = s->w;
        surfaceH_ = s->h;
        scaled_.Resize(s->w, s->h);
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            const std::uint32_t c = gfx::kPalette[i];
            palette_[i] = SDL_MapRGB(s->format, static_cast<Uint8>(c >> 16),
                                     static_cast<Uint8>(c >> 8), static_cast<Uint8>(c));
        }
    }
    ComposeIndexed(screen, pointer, composed_.data());
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    const std::vector<PixelRect> rects =
        scaled_.Update(composed_.data(), static_cast<std::uint32_t*>(s->pixels),
                       s->pitch / static_cast<int>(sizeof(std::uint32_t)), palette_);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (rects.empty()) return;
    std::vector<SDL_Rect> sdlRects;
    sdlRects.reserve(rects.size());
    for (const PixelRect& r : rects)
        sdlRects.push_back({r.x, r.y, r.w, r.h});
    SDL_UpdateWindowSurfaceRects(window_, sdlRects.data(), static_cast<int>(sdlRects.size()));
}

void SdlPresenter::UpdateLayout() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    layout_.Resize(w, h);
}

void SdlPresenter::Present(const gfx::Screen& screen, const PointerState& pointer) {
    if (!renderer_) {
        PresentToSurface(screen, pointer);
        if (!shown_) {
            // Mapped only now, and sent again at once: what was sent before the window was
            // on the screen is not kept.
            shown_ = true;
            SDL_ShowWindow(window_);
            SDL_UpdateWindowSurface(window_);
        }
        return;
    }
    void* pixels = nullptr;
    int pitchBytes = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitchBytes) == 0) {
        ComposeFrame(screen, pointer, static_cast<std::uint32_t*>(pixels),
                     pitchBytes / static_cast<int>(sizeof(std::uint32_t)));
        SDL_UnlockTexture(texture_);
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const ScreenPlacement p = FitScreen(ow, oh);
    const SDL_Rect dest{p.x, p.y, p.w, p.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
    if (!shown_) {
        // Mapped only now, and drawn again at once: what was drawn before the window was
        // on the screen is not kept.
        shown_ = true;
        SDL_ShowWindow(window_);
        UpdateLayout();
        Present(screen, pointer);
    }
}

WindowRect SdlPresenter::Geometry() const {
    WindowRect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.w, &r.h);
    return r;
}

bool SdlPresenter::NormalGeometry() const {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    return shown_ && (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN |
                               SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_HIDDEN)) == 0;
}

std::chrono::microseconds SdlPresenter::FramePeriod() const {
    constexpr int kDefaultRate = 60;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    int rate = kDefaultRate;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        rate = std::clamp(mode.refresh_rate, 30, 240);
    return std::chrono::microseconds(1000000 / rate);
}

}  // namespace backends
