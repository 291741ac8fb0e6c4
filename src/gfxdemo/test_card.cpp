/*
 * Paints the demonstration's two pages and its small later redraws through gfx::Graphics.
 * DrawTestCard clears each page and runs the private helpers over it in a fixed order. The helpers
 * share only the drawing state kept by Graphics (active page, colour, line, fill and text
 * settings), which lasts from call to call, so a helper either sets what it needs or relies on
 * what an earlier one restored. ImageCopy also reads back pixels that ColourBars drew.
 */
#include "platform/graphics/graphics.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gfxdemo/test_card.h"

namespace gfxdemo {

namespace {

using namespace gfx;

// Thick lines are three pixels wide, so centring them one pixel in from the edge fills the
// outermost three: x 0 to 2 on the left, 637 to 639 on the right.
void Frame(Graphics& g, int colour) {
    g.SetLineStyle(kSolidLine, 0, kThickWidth);
    g.SetColor(colour);
    g.Line(1, 1, 638, 1);
    g.Line(638, 1, 638, 348);
    g.Line(638, 348, 1, 348);
    g.Line(1, 348, 1, 1);
    // Thin lines again: the first Bar3D of FillsAndBoxes and the boxes on page 1 take their
    // outline width from here.
    g.SetLineStyle(kSolidLine, 0, kNormalWidth);
}

void Title(Graphics& g, const char* text, int colour) {
    g.SetTextStyle(kTitleFont, kHorizDir, 3);
    g.SetTextJustify(kCenterText, kTopText);
    g.SetColor(colour);
    g.OutTextXY(320, 8, text);
    // The later helpers choose no font of their own, so the title font must not stay selected.
    g.SetTextStyle(kDefaultFont, kHorizDir, 1);
}

void ColourBars(Graphics& g) {
    g.SetTextJustify(kCenterText, kTopText);
    for (int c = 0; c < kColourCount; ++c) {
        // Bars start 37 pixels apart and ImageCopy depends on these positions; colour 15 begins at
        // 579 and ends at 611, inside the frame.
        const int x = 24 + c * 37;
        g.SetFillStyle(kSolidFill, c);
        g.Bar(x, 36, x + 32, 62);
        g.SetColor(c == kBlack ? kDarkGrey : kWhite);
        g.OutTextXY(x + 16, 66, std::to_string(c));
    }
}

void FillsAndBoxes(Graphics& g) {
    const std::array<int, 4> dots = {kWhite, kLightGreen, kLightRed, kYellow};
    for (std::size_t i = 0; i < dots.size(); ++i) {
        const int x = 24 + static_cast<int>(i) * 66;
        g.SetFillStyle(kCloseDotFill, dots[i]);
        g.Bar(x, 84, x + 58, 124);
    }
    g.SetFillStyle(kSolidFill, kBlue);
    g.SetColor(kWhite);
    // With depth 0 and no top, Bar3D draws a flat box: the fill style inside, the current line
    // style and colour around it.
    g.Bar3D(296, 84, 370, 124, 0, false);
    g.SetLineStyle(kSolidLine, 0, kThickWidth);
    g.SetFillStyle(kSolidFill, kRed);
    g.SetColor(kYellow);
    g.Bar3D(386, 84, 460, 124, 0, false);
    g.SetFillStyle(kCloseDotFill, kLightCyan);
    g.SetColor(kLightMagenta);
    g.Bar3D(476, 84, 550, 124, 0, false);
    g.SetLineStyle(kSolidLine, 0, kNormalWidth);
    g.SetTextJustify(kLeftText, kTopText);
    g.SetColor(kLightGrey);
    g.OutTextXY(24, 128, "close dot");
    g.OutTextXY(296, 128, "Bar3D 1");
    g.OutTextXY(386, 128, "Bar3D 3");
    g.OutTextXY(476, 128, "dots + 3");
}

void Fans(Graphics& g) {
    const struct {
        int cx, thickness, colour;
    } fans[] = {{90, kNormalWidth, kLightGreen}, {230, kThickWidth, kLightCyan}};
    for (const auto& f : fans) {
        g.SetLineStyle(kSolidLine, 0, f.thickness);
        g.SetColor(f.colour);
        for (int a = 0; a < 360; a += 20) {
            const double r = a * std::numbers::pi / 180.0;
            // Rounding keeps the rays even in length: at 60 degrees 60 * sin is 51.96, drawn as
            // 52, where a plain cast would give 51.
            g.Line(f.cx, 215, f.cx + static_cast<int>(std::lround(60 * std::cos(r))),
                   215 + static_cast<int>(std::lround(60 * std::sin(r))));
        }
    }
    // A star with MoveTo / LineTo.
    g.SetLineStyle(kSolidLine, 0, kNormalWidth);
    g.SetColor(kYellow);
    const int cx = 370, cy = 215;
    g.MoveTo(cx, cy - 60);
    for (int k = 1; k <= 5; ++k) {
        // Each step turns 144 degrees, two fifths of a circle, so the line skips a corner every
        // time. k = 1 gives 54 degrees, the point (405, 264); k = 5 gives 630, the same direction
        // as the start, which closes the star.
        const double r = (k * 144 - 90) * std::numbers::pi / 180.0;
        g.LineTo(cx + static_cast<int>(std::lround(60 * std::cos(r))),
                 cy + static_cast<int>(std::lround(60 * std::sin(r))));
    }
}

void Justification(Graphics& g) {
    const struct {
        int h, v;
        const char* label;
    } cases[] = {{kLeftText, kTopText, "L/T"},    {kCenterText, kTopText, "C/T"},
                 {kLeftText, kCenterText, "L/C"}, {kCenterText, kCenterText, "C/C"},
                 {kLeftText, kBottomText, "L/B"}, {kCenterText, kBottomText, "C/B"}};
    for (int i = 0; i < 6; ++i) {
        // Two columns and three rows of anchors: i = 5 lands at (560, 245). The red cross marks
        // the exact point passed to OutTextXY, so the label's offset from it shows the
        // justification.
        const int x = 470 + (i % 2) * 90;
        const int y = 165 + (i / 2) * 40;
        g.SetColor(kLightRed);
        g.Line(x - 4, y, x + 4, y);
        g.Line(x, y - 4, x, y + 4);
        g.SetTextJustify(cases[i].h, cases[i].v);
        g.SetColor(kWhite);
        g.OutTextXY(x, y, cases[i].label);
    }
    g.SetTextJustify(kLeftText, kTopText);
}

void Cp437Box(Graphics& g) {
    g.SetTextJustify(kLeftText, kTopText);
    g.SetColor(kWhite);
    // Corner, ten line characters, corner: the middle row's text is also ten characters, and rows
    // 8 pixels apart let the pieces join up.
    const std::string top = std::string("\xDA") + std::string(10, '\xC4') + "\xBF";
    const std::string mid = std::string("\xB3") + " cp 437   " + "\xB3";
    const std::string bottom = std::string("\xC0") + std::string(10, '\xC4') + "\xD9";
    g.OutTextXY(24, 290, top);
    g.OutTextXY(24, 298, mid);
    g.OutTextXY(24, 306, bottom);
    g.SetColor(kLightBlue);
    g.OutTextXY(136, 298, std::string(6, '\xDB'));
    // Text clipped at the right edge of the screen.
    g.SetColor(kLightGrey);
    g.OutTextXY(600, 298, "clipped text");
}

// Needs page 0 active and ColourBars already drawn. The fourth bar starts at 24 + 3 * 37 = 135 and
// ends at 167, hence the right edge; the copy ends at y 316, just above its label.
void ImageCopy(Graphics& g) {
    // The first four colour bars, saved and put back elsewhere.
    const std::size_t size = g.ImageSize(24, 36, 167, 62);
    std::vector<std::uint8_t> image(size);
    g.GetImage(24, 36, 167, 62, image);
    g.PutImage(250, 290, image, kCopyPut);
    g.SetColor(kLightGrey);
    g.SetTextJustify(kLeftText, kTopText);
    g.OutTextXY(250, 318, "GetImage/PutImage");
}

void GlyphTable(Graphics& g) {
    g.SetTextJustify(kLeftText, kTopText);
    g.SetFillStyle(kSolidFill, kBlue);
    g.SetColor(kWhite);
    g.Bar3D(36, 38, 36 + 16 * 16 + 6, 38 + 16 * 16 + 4, 0, false);
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        // Yellow picks out three of the characters Cp437Box uses: 179 is B3 hex, 196 is C4 and 219
        // is DB.
        g.SetColor(code == 179 || code == 196 || code == 219 ? kYellow : kWhite);
        // The explicit length of 1 passes code 0 as a character instead of ending the text. Code
        // 179 goes to column 3, row 11, at (88, 218).
        g.OutTextXY(40 + (code % 16) * 16, 42 + (code / 16) * 16, std::string_view(&c, 1));
    }
}

void DotGrid(Graphics& g) {
    for (int c = 0; c < 16; ++c) {
        const int x = 330 + (c % 4) * 72;
        const int y = 40 + (c / 4) * 66;
        g.SetFillStyle(kCloseDotFill, c);
        g.SetColor(kWhite);
        g.Bar3D(x, y, x + 62, y + 56, 0, false);
    }
}

}  // namespace

// Page 0 comes last so that it stays active for the caller. On each page the full-screen bar must
// come first, as it wipes whatever is there.
void DrawTestCard(gfx::Graphics& g) {
    g.SetActivePage(1);
    g.SetFillStyle(kSolidFill, kLightBlue);
    g.Bar(0, 0, 639, 349);
    Frame(g, 15);
    Title(g, "page 1", 14);
    GlyphTable(g);
    DotGrid(g);

    g.SetActivePage(0);
    g.SetFillStyle(kSolidFill, kBlack);
    g.Bar(0, 0, 639, 349);
    Frame(g, 7);
    Title(g, "gfxdemo  page 0", 14);
    ColourBars(g);
    FillsAndBoxes(g);
    Fans(g);
    Justification(g);
    Cp437Box(g);
    ImageCopy(g);
}

// Repainting the whole strip removes a longer earlier text. The caller selects the page and hides
// the mouse pointer first, as Demo::Status does.
void DrawStatus(gfx::Graphics& g, const std::string& text) {
    g.SetFillStyle(kSolidFill, kDarkGrey);
    g.Bar(4, kStatusTop, 635, kStatusBottom);
    g.SetTextJustify(kLeftText, kCenterText);
    g.SetColor(kWhite);
    g.OutTextXY(10, (kStatusTop + kStatusBottom) / 2, text);
}

// Sets its own line style and draws on the active page. A mark inside the status strip lasts only
// until the next DrawStatus.
void DrawClickMark(gfx::Graphics& g, int x, int y, int colour) {
    g.SetLineStyle(kSolidLine, 0, kNormalWidth);
    g.SetColor(colour);
    g.Line(x - 5, y, x + 5, y);
    g.Line(x, y - 5, x, y + 5);
}

}  // namespace gfxdemo
