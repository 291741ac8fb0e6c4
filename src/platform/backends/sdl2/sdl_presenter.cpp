#include "platform/backends/sdl2/sdl_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace backends {

namespace {

// The screen's rectangle inside an area of w x h: as large as fits with the aspect kept,
// centred.
SDL_Rect Fit(int w, int h, double* scaleOut = nullptr) {
    const double scale = std::min(static_cast<double>(w) / gfx::kScreenWidth,
                                  static_cast<double>(h) / gfx::kScreenHeight);
    SDL_Rect r;
    r.w = std::max(1, static_cast<int>(std::lround(gfx::kScreenWidth * scale)));
    r.h = std::max(1, static_cast<int>(std::lround(gfx::kScreenHeight * scale)));
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    if (scaleOut) *scaleOut = scale;
    return r;
}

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
    p->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  gfx::kScreenWidth * scale, gfx::kScreenHeight * scale,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!p->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(p->window_, gfx::kScreenWidth / 2, gfx::kScreenHeight / 2);
    // No vsync: a present must never hold up the program for a frame.
    p->renderer_ = SDL_CreateRenderer(p->window_, -1, 0);
    if (!p->renderer_) p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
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

const char* SdlPresenter::VideoDriver() const { return SDL_GetCurrentVideoDriver(); }

const char* SdlPresenter::RendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

void SdlPresenter::UpdateLayout() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const SDL_Rect r = Fit(std::max(w, 1), std::max(h, 1), &scale_);
    offsetX_ = r.x;
    offsetY_ = r.y;
}

void SdlPresenter::WindowToScreen(int wx, int wy, int& x, int& y) const {
    x = static_cast<int>(std::floor((wx + 0.5 - offsetX_) / scale_));
    y = static_cast<int>(std::floor((wy + 0.5 - offsetY_) / scale_));
    x = std::clamp(x, 0, gfx::kScreenWidth - 1);
    y = std::clamp(y, 0, gfx::kScreenHeight - 1);
}

void SdlPresenter::ScreenToWindow(int x, int y, int& wx, int& wy) const {
    wx = static_cast<int>(std::floor(offsetX_ + (x + 0.5) * scale_));
    wy = static_cast<int>(std::floor(offsetY_ + (y + 0.5) * scale_));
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
    const SDL_Rect dest = Fit(std::max(ow, 1), std::max(oh, 1));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
}

}  // namespace backends
