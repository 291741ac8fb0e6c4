// Graphics: driver and mode, pages, settings and results.
#include "platform/graphics/graphics.h"

#include <utility>

#include "platform/graphics/colours.h"

namespace gfx {

// Keeps the graphics mode flag, the drawing settings and a result code, and chooses which page is
// drawn on and which is shown. InitGraph blanks the pages, resets the settings and sets the flag
// that Drawing tests. Setters that can refuse check every argument before storing, so a refused
// call leaves the former settings; none needs the mode on, but a later InitGraph overwrites what
// they set.
Graphics::Graphics(Screen& screen) : screen_(screen) {}

int Graphics::RegisterBGIdriver() {
    return kVga;
}

void Graphics::DetectGraph(int& driver, int& mode) {
    driver = kVga;
    mode = kMode640x350;
}

// Both references are read and written: kDetect fills them in, and a refusal overwrites driver
// with the error code, so set it again before a retry. Refusal comes before any reset, leaving
// pages and settings as they were.
void Graphics::InitGraph(int& driver, int& mode, std::string_view /*path*/) {
    if (driver == kDetect) {
        DetectGraph(driver, mode);
    } else if (driver != kEga && driver != kVga) {
        driver = kGrInvalidDriver;
        Fail(kGrInvalidDriver);
        return;
    } else if (mode != kMode640x350) {
        driver = kGrInvalidMode;
        Fail(kGrInvalidMode);
        return;
    }
    for (Page& page : screen_.pages)
        page.fill(kBlack);
    screen_.activePage = 0;
    screen_.visualPage = 0;
    screen_.Touch();
    graphicsMode_ = true;
    result_ = kGrOk;
    colour_ = kWhite;
    fillStyle_ = kSolidFill;
    fillColour_ = kWhite;
    thickness_ = kNormalWidth;
    justifyH_ = kLeftText;
    justifyV_ = kTopText;
    font_ = kDefaultFont;
    textSize_ = 1;
    cpX_ = 0;
    cpY_ = 0;
}

void Graphics::CloseGraph() {
    graphicsMode_ = false;
}

int Graphics::GraphResult() {
    // Reading clears the code: a second call in a row gives kGrOk, so keep the value if it is
    // needed twice.
    return std::exchange(result_, kGrOk);
}

std::string_view Graphics::GraphErrorMsg(int code) {
    switch (code) {
        case kGrOk:
            return "No error";
        case kGrNoInitGraph:
            return "Graphics mode not started";
        case kGrNotDetected:
            return "No graphics adapter found";
        case kGrFileNotFound:
            return "Graphics driver file not found";
        case kGrInvalidDriver:
            return "Unknown graphics driver";
        case kGrInvalidMode:
            return "Graphics mode not supported by the driver";
        case kGrError:
            return "Graphics operation refused";
        case kGrInvalidFont:
            return "Unknown font";
        default:
            return "Unknown graphics error";
    }
}

bool Graphics::Drawing() {
    if (graphicsMode_) return true;
    Fail(kGrNoInitGraph);
    return false;
}

void Graphics::SetActivePage(int page) {
    if (page < 0 || page >= kPageCount) return Fail(kGrError);
    screen_.activePage = page;
}

void Graphics::SetVisualPage(int page) {
    if (page < 0 || page >= kPageCount) return Fail(kGrError);
    // Choosing the page already shown skips Touch, as the picture does not change.
    if (screen_.visualPage == page) return;
    screen_.visualPage = page;
    screen_.Touch();
}

void Graphics::SetColor(int colour) {
    // Keeps the low four bits instead of refusing: 17 becomes 1 and -1 becomes 15, always a valid
    // kPalette index.
    colour_ = static_cast<std::uint8_t>(colour & 15);
}

void Graphics::SetFillStyle(int style, int colour) {
    if (style != kSolidFill && style != kCloseDotFill && style != kEmptyFill) return Fail(kGrError);
    fillStyle_ = style;
    fillColour_ = static_cast<std::uint8_t>(colour & 15);
}

void Graphics::SetLineStyle(int style, unsigned /*pattern*/, int thickness) {
    if (style != kSolidLine || (thickness != kNormalWidth && thickness != kThickWidth))
        return Fail(kGrError);
    thickness_ = thickness;
}

void Graphics::SetTextJustify(int horizontal, int vertical) {
    // These range tests depend on the constants' order, with kLeftText and kBottomText lowest,
    // kRightText and kTopText highest.
    if (horizontal < kLeftText || horizontal > kRightText || vertical < kBottomText ||
        vertical > kTopText)
        return Fail(kGrError);
    justifyH_ = horizontal;
    justifyV_ = vertical;
}

void Graphics::SetTextStyle(int font, int direction, int size) {
    // Tested first, so a bad font with a bad size reports kGrInvalidFont.
    if (font != kDefaultFont && font != kTitleFont) return Fail(kGrInvalidFont);
    if (direction != kHorizDir || size < 1 || size > 10) return Fail(kGrError);
    font_ = font;
    textSize_ = size;
}

}  // namespace gfx
