#include "platform/backends/sdl2/sdl_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace backends {

namespace {

bool NamesDriver(const char* wanted, const char* driver) {
    return wanted && driver && SDL_strcasecmp(wanted, driver) == 0;
}

}  // namespace

std::unique_ptr<SdlPresenter> SdlPresenter::Open(const std::string& title, int scale,
                                                 std::string& error) {
    std::unique_ptr<SdlPresenter> p(new SdlPresenter());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    p->videoStarted_ = true;

    // Without a display SDL may settle on a driver that draws into memory only; the user
    // would see nothing at all, so that is refused unless it was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    if (driver &&
        (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0) &&
        !NamesDriver(wanted, driver)) {
        error = std::string("no display to open a window on (SDL fell back to its '") + driver +
                "' video driver, which shows nothing); set DISPLAY or use --headless";
        return nullptr;
    }

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // SDL's own renderer unless the user names one: loading a GL driver costs 100 ms and
    // more before the first frame, while scaling one small page in software takes a few
    // milliseconds per frame, and frames come only on change. Without the hint SDL would
    // back even the software renderer's window surface with GL.
    const char* named = std::getenv("SDL_RENDER_DRIVER");
    const bool rendererNamed = named != nullptr;
    if (!rendererNamed || NamesDriver(named, "software"))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    p->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  gfx::kScreenWidth * scale, gfx::kScreenHeight * scale,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!p->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(p->window_, gfx::kScreenWidth / 2, gfx::kScreenHeight / 2);
    // No vsync: a present must never hold up the program for a frame.
    if (!rendererNamed) p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!p->renderer_) p->renderer_ = SDL_CreateRenderer(p->window_, -1, 0);
    if (!p->renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    p->texture_ =
        SDL_CreateTexture(p->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          gfx::kScreenWidth, gfx::kScreenHeight);
    if (!p->texture_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetTextureScaleMode(p->texture_, SDL_ScaleModeNearest);
    p->UpdateLayout();
    return p;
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
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

void SdlPresenter::UpdateLayout() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    layout_.Resize(w, h);
}

void SdlPresenter::Present(const gfx::Screen& screen, const PointerState& pointer) {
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
}

}  // namespace backends
