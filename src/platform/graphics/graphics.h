#pragma once
// The drawing operations of the 640 x 350, 16-colour, two-page graphics mode, by the names
// the program calls them, over the display memory of a `Screen`.
//
// Pixel rules (the tests pin each of them):
// - Coordinates are screen pixels, origin top left, y downwards. Anything outside
//   0..639 x 0..349 is clipped pixel by pixel; no operation writes outside the pages,
//   whatever int it is given. Coordinates beyond +-2^24 are first clamped to that range
//   (only the slope of a line whose end lies that far away could notice).
// - Rectangles (`Bar`, `Bar3D`, `GetImage`, `ImageSize`) include both corners and accept
//   the corners in either order.
// - Fills: solid writes the fill colour. Close dot is an 8 x 8 pattern anchored at the
//   screen origin: pixel (x, y) is a dot when y % 8 is 0 or 4 and x % 4 is 0, or when
//   y % 8 is 2 or 6 and x % 4 is 2; dots get the fill colour, every other pixel of the
//   filled area colour 0 (black). Empty fill writes colour 0 everywhere.
// - Lines include both end points. Each column (for lines at most 45 degrees from the
//   horizontal) or each row (steeper lines) gets one pixel, at the point of the exact line
//   rounded to the nearest pixel, halves downwards (towards larger y) or to the right, so
//   a line drawn backwards has the same pixels. Thickness 3 widens every pixel of a line
//   to three: vertically (one above, one below) for lines at most 45 degrees from the
//   horizontal, horizontally (one left, one right) for steeper ones; the ends are not
//   lengthened.
// - `Bar3D` (depth 0, no top) fills like `Bar`, then outlines the rectangle in the current
//   colour: thickness 1 draws its four edges, thickness 3 a closed frame from one pixel
//   outside to one pixel inside the edges, corners included.
// - Text: each character is a cell of 8 x 8 pixels times the size (the title font: see
//   `SetTextStyle`), cells side by side. Horizontal: left puts the first cell's left column
//   at x, centre at x - width / 2 (widths are even, so this is exact), right puts the last
//   cell's right column at x. Vertical: top puts the cells' top row at y, bottom their
//   bottom row at y, centre their top row at y - height / 2 (y - 4 at size 1). A glyph
//   writes only its set pixels, in the current colour; the rest of the cell keeps what was
//   there, so the full block (219) blanks a cell. Text is clipped pixel by pixel.
// - Images: `GetImage` stores the part of the rectangle that lies on the screen, with its
//   offset inside the rectangle; `PutImage` puts it back at the same offset from its
//   (x, y), clipped, so a saved rectangle, even one partly off the screen, is restored
//   exactly.
// - Every operation that writes a pixel, and every change of the visual page, increments
//   `Screen::generation`; an operation clipped away completely leaves it alone.
//
// Errors: an operation given a value it cannot honour (an unknown fill style, a page
// other than 0 or 1, a buffer too small for an image) does nothing and sets the result
// that `GraphResult` reports (`kGrError` unless a more specific code applies). Drawing
// operations before `InitGraph` or after `CloseGraph` do nothing and set
// `kGrNoInitGraph`.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/graphics/colours.h"
#include "platform/graphics/screen.h"

namespace gfx {

// Results of `GraphResult`.
inline constexpr int kGrOk = 0;
inline constexpr int kGrNoInitGraph = -1;
inline constexpr int kGrNotDetected = -2;
inline constexpr int kGrFileNotFound = -3;
inline constexpr int kGrInvalidDriver = -4;
inline constexpr int kGrInvalidMode = -10;
inline constexpr int kGrError = -11;
inline constexpr int kGrInvalidFont = -13;

// Drivers and the one mode of both: 640 x 350, 16 colours, two pages.
inline constexpr int kDetect = 0;
inline constexpr int kEga = 3;
inline constexpr int kVga = 9;
inline constexpr int kMode640x350 = 1;

// Fill styles.
inline constexpr int kEmptyFill = 0;
inline constexpr int kSolidFill = 1;
inline constexpr int kCloseDotFill = 11;

// Line styles and thicknesses.
inline constexpr int kSolidLine = 0;
inline constexpr int kNormalWidth = 1;
inline constexpr int kThickWidth = 3;

// Text justification.
inline constexpr int kLeftText = 0;
inline constexpr int kCenterText = 1;
inline constexpr int kRightText = 2;
inline constexpr int kBottomText = 0;
inline constexpr int kTopText = 2;

// Fonts and direction.
inline constexpr int kDefaultFont = 0;
inline constexpr int kTitleFont = 1;
inline constexpr int kHorizDir = 0;

// PutImage modes.
inline constexpr int kCopyPut = 0;
inline constexpr int kXorPut = 1;
inline constexpr int kOrPut = 2;
inline constexpr int kAndPut = 3;
inline constexpr int kNotPut = 4;

// Bytes before the pixels in an image buffer.
inline constexpr std::size_t kImageHeaderSize = 16;

class Graphics {
  public:
    // Draws into `screen`, which must outlive this object. Graphics mode is off until
    // `InitGraph`.
    explicit Graphics(Screen& screen);

    // --- Driver and mode --------------------------------------------------------------

    // Registers the linked driver. Returns the driver number (>= 0); never fails here.
    int RegisterBGIdriver();
    // Reports the adapter: always a VGA in the one mode there is.
    void DetectGraph(int& driver, int& mode);
    // Starts graphics mode. `driver` kDetect, kEga or kVga with `mode` kMode640x350 (any
    // mode with kDetect); the path is ignored (the driver is linked). On success clears
    // both pages to 0, resets every setting to its default (colour 15, solid fill colour
    // 15, solid thin lines, left/top text in the default font at size 1, current position
    // (0, 0), page 0 active and visual) and leaves the result kGrOk. On failure sets
    // `driver` to the error code, which is also the result.
    void InitGraph(int& driver, int& mode, std::string_view path);
    // Leaves graphics mode; the pages keep their contents.
    void CloseGraph();
    // True between a successful `InitGraph` and `CloseGraph`.
    bool IsGraphicsMode() const { return graphicsMode_; }
    // Returns the result of the last failing operation (kGrOk if none) and resets it.
    int GraphResult();
    // The text of a result code; unknown codes get a generic text.
    static std::string_view GraphErrorMsg(int code);

    // The largest x and y of the screen: 639 and 349.
    int GetMaxX() const { return kScreenWidth - 1; }
    int GetMaxY() const { return kScreenHeight - 1; }

    // --- Pages ------------------------------------------------------------------------

    // Page 0 or 1 receives the drawing from now on.
    void SetActivePage(int page);
    // Page 0 or 1 is shown; a change increments the generation.
    void SetVisualPage(int page);
    // The pages last set by the two operations above.
    int GetActivePage() const { return screen_.activePage; }
    int GetVisualPage() const { return screen_.visualPage; }

    // --- Settings ---------------------------------------------------------------------

    // Colour of lines, outlines and text; taken modulo 16.
    void SetColor(int colour);
    // The current colour, 0..15.
    int GetColor() const { return colour_; }
    // kSolidFill, kCloseDotFill or kEmptyFill with a colour taken modulo 16; other styles
    // are refused (kGrError, fill unchanged).
    void SetFillStyle(int style, int colour);
    // kSolidLine with thickness kNormalWidth or kThickWidth; the pattern is ignored. Other
    // styles or thicknesses are refused (kGrError, line style unchanged).
    void SetLineStyle(int style, unsigned pattern, int thickness);
    // Horizontal kLeftText, kCenterText or kRightText; vertical kBottomText, kCenterText or
    // kTopText. Other values are refused (kGrError, justification unchanged).
    void SetTextJustify(int horizontal, int vertical);
    // kDefaultFont at size 1..10: the 8 x 8 font with every pixel a size x size square.
    // kTitleFont at size 1..10: the 8 x 8 font smoothed to 16 x 16 and scaled by
    // round(size / 3) (at least 1), so size 3 gives 16 x 16 cells. Direction must be
    // kHorizDir. Anything else is refused (kGrInvalidFont for an unknown font, kGrError
    // otherwise; style unchanged).
    void SetTextStyle(int font, int direction, int size);

    // --- Drawing ----------------------------------------------------------------------

    // Fills the active page with colour 0 and moves the current position to (0, 0).
    void ClearDevice();
    // Sets one pixel of the active page (colour modulo 16); outside the screen nothing.
    void PutPixel(int x, int y, int colour);
    // The colour of a pixel of the active page; 0 outside the screen.
    int GetPixel(int x, int y) const;
    // Fills the rectangle in the current fill, no outline.
    void Bar(int x1, int y1, int x2, int y2);
    // Depth 0 and no top only (anything else is refused with kGrError): `Bar`, then the
    // outline in the current colour and thickness.
    void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top);
    // A line in the current colour and thickness; the current position stays.
    void Line(int x1, int y1, int x2, int y2);
    // Sets the current position; draws nothing.
    void MoveTo(int x, int y);
    // A line from the current position to (x, y), which becomes the current position.
    void LineTo(int x, int y);
    // The current position (it may lie off the screen).
    int GetX() const { return cpX_; }
    int GetY() const { return cpY_; }

    // --- Text -------------------------------------------------------------------------

    // Writes the characters (code page 437 bytes) placed by the justification at (x, y).
    // The current position stays.
    void OutTextXY(int x, int y, std::string_view text);
    // Width and height in pixels of the text in the current style.
    int TextWidth(std::string_view text) const;
    int TextHeight(std::string_view text) const;

    // --- Images -----------------------------------------------------------------------

    // Bytes `GetImage` needs for the rectangle (always at least kImageHeaderSize).
    std::size_t ImageSize(int x1, int y1, int x2, int y2) const;
    // Saves the rectangle of the active page into `buffer`. A buffer smaller than
    // `ImageSize` is refused (kGrError, buffer untouched).
    void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
    // Puts a saved image back with the saved rectangle's top-left corner at (x, y),
    // combining each pixel by `mode` (kCopyPut restores it exactly). A buffer that does not
    // hold a whole image, or an unknown mode, is refused (kGrError).
    void PutImage(int x, int y, std::span<const std::uint8_t> buffer, int mode);

  private:
    // True in graphics mode; otherwise records kGrNoInitGraph.
    bool Drawing();
    void Fail(int code) { result_ = code; }
    std::uint8_t* Active() { return screen_.Pixels(screen_.activePage); }
    // Fills a rectangle on the screen (x1 <= x2, y1 <= y2) in the current fill.
    void FillClipped(int x1, int y1, int x2, int y2);
    // Solid rectangle in `colour`, clipped.
    void SolidRect(int x1, int y1, int x2, int y2, std::uint8_t colour);
    void DrawLine(int x1, int y1, int x2, int y2);
    int CellSize() const;
    // Draws one character cell with its top-left corner at (x, y); sets `wrote` when a
    // pixel was written.
    void DrawGlyph(int x, int y, unsigned char code, bool& wrote);

    Screen& screen_;
    bool graphicsMode_ = false;
    int result_ = kGrOk;
    std::uint8_t colour_ = 15;
    int fillStyle_ = kSolidFill;
    std::uint8_t fillColour_ = 15;
    int thickness_ = kNormalWidth;
    int justifyH_ = kLeftText;
    int justifyV_ = kTopText;
    int font_ = kDefaultFont;
    int textSize_ = 1;
    int cpX_ = 0;
    int cpY_ = 0;
};

}  // namespace gfx
