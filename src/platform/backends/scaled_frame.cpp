/*
 * Draws a page of colour numbers into a 32-bit image at the window's scale, redrawing just the
 * parts that changed. Resize builds lookup tables between placed pixels and screen pixels for both
 * axes and requests a full redraw. Update compares the new frame with the copy in last_, gathers
 * changed rows into bands and has Write convert each band, returning the rectangles touched.
 * Because unchanged pixels are not written again, the caller must pass an image that still holds
 * the previous result, or call Resize first.
 */
#include "platform/backends/scaled_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace backends {

namespace {

constexpr int kW = gfx::kScreenWidth;
constexpr int kH = gfx::kScreenHeight;
// Changed rows closer than this are written as one band.
constexpr int kBandGap = 8;

// For each of `count` placed pixels its screen index, and for each screen index its first
// placed pixel (one more entry: `count`), with the mapping of WindowLayout::WindowToScreen.
void Map(int count, double scale, int size, std::vector<int>& source, std::vector<int>& first) {
    source.resize(static_cast<std::size_t>(count));
    first.assign(static_cast<std::size_t>(size) + 1, count);
    // Runs downwards so that the lowest placed pixel of an index is stored last and remains.
    for (int i = count - 1; i >= 0; --i) {
        const int s = std::clamp(static_cast<int>(std::floor((i + 0.5) / scale)), 0, size - 1);
        source[static_cast<std::size_t>(i)] = s;
        first[static_cast<std::size_t>(s)] = i;
    }
    // A screen index no placed pixel shows (scale below 1) starts where the next one does.
    for (int s = size - 1; s >= 0; --s)
        first[static_cast<std::size_t>(s)] =
            std::min(first[static_cast<std::size_t>(s)], first[static_cast<std::size_t>(s) + 1]);
}

}  // namespace

void ScaledFrame::Resize(int w, int h) {
    w_ = std::max(w, 0);
    h_ = std::max(h, 0);
    place_ = FitScreen(w_, h_);
    Map(place_.w, place_.scale, kW, sourceX_, firstX_);
    Map(place_.h, place_.scale, kH, sourceY_, firstY_);
    full_ = true;
}

// The bounds x0 to x1 and y0 to y1 are screen pixels and inclusive; `pitch` counts image pixels,
// not bytes. Returns the rectangle written, in window coordinates.
PixelRect ScaledFrame::Write(const std::uint8_t* frame, std::uint32_t* image, int pitch,
                             const std::array<std::uint32_t, 16>& palette, int x0, int x1, int y0,
                             int y1) const {
    const int px0 = firstX_[static_cast<std::size_t>(x0)];
    const int px1 = firstX_[static_cast<std::size_t>(x1) + 1];
    const int py0 = firstY_[static_cast<std::size_t>(y0)];
    const int py1 = firstY_[static_cast<std::size_t>(y1) + 1];
    PixelRect r{place_.x + px0, place_.y + py0, px1 - px0, py1 - py0};
    // Happens when the image is scaled down and the changed columns or rows have no placed pixel
    // of their own.
    if (r.w <= 0 || r.h <= 0) return {};
    const std::uint32_t* previous = nullptr;
    int previousSource = -1;
    for (int py = py0; py < py1; ++py) {
        std::uint32_t* out = image + static_cast<std::ptrdiff_t>(place_.y + py) * pitch + r.x;
        const int sy = sourceY_[static_cast<std::size_t>(py)];
        // When enlarging, neighbouring placed rows often show the same screen row, so the finished
        // row above is copied instead of looked up again.
        if (sy == previousSource) {
            std::memcpy(out, previous, static_cast<std::size_t>(r.w) * sizeof *out);
            continue;
        }
        const std::uint8_t* in = frame + static_cast<std::ptrdiff_t>(sy) * kW;
        for (int px = px0; px < px1; ++px)
            *out++ = palette[in[sourceX_[static_cast<std::size_t>(px)]] & 0x0F];
        previous = image + static_cast<std::ptrdiff_t>(place_.y + py) * pitch + r.x;
        previousSource = sy;
    }
    return r;
}

std::vector<PixelRect> ScaledFrame::Update(const std::uint8_t* frame, std::uint32_t* image,
                                           int pitch,
                                           const std::array<std::uint32_t, 16>& palette) {
    std::vector<PixelRect> written;
    if (w_ == 0 || h_ == 0) return written;
    if (full_ || last_.size() != static_cast<std::size_t>(kW) * kH) {
        // The whole window is filled with colour 0 first, which also covers the area around the
        // placed screen.
        for (int y = 0; y < h_; ++y)
            std::fill_n(image + static_cast<std::ptrdiff_t>(y) * pitch, w_, palette[0]);
        Write(frame, image, pitch, palette, 0, kW - 1, 0, kH - 1);
        last_.assign(frame, frame + static_cast<std::size_t>(kW) * kH);
        full_ = false;
        written.push_back({0, 0, w_, h_});
        return written;
    }
    // Bands of changed rows, each with the columns that changed in any of its rows.
    int bandTop = -1, bandBottom = -1, left = kW, right = -1;
    // Writes the open band, if there is one, and resets it. bandBottom needs no reset because it
    // is set along with bandTop.
    const auto flush = [&] {
        if (bandTop < 0) return;
        const PixelRect r = Write(frame, image, pitch, palette, left, right, bandTop, bandBottom);
        if (r.w > 0 && r.h > 0) written.push_back(r);
        bandTop = -1;
        left = kW;
        right = -1;
    };
    for (int y = 0; y < kH; ++y) {
        const std::uint8_t* now = frame + static_cast<std::ptrdiff_t>(y) * kW;
        std::uint8_t* before = last_.data() + static_cast<std::ptrdiff_t>(y) * kW;
        if (std::memcmp(now, before, kW) == 0) continue;
        int a = 0;
        // Neither search needs a bounds check: memcmp has found a difference in this row, so both
        // stop at the latest there.
        while (now[a] == before[a])
            ++a;
        int b = kW - 1;
        while (now[b] == before[b])
            --b;
        // Columns outside a to b are equal already, so this brings the stored row fully up to
        // date.
        std::memcpy(before + a, now + a, static_cast<std::size_t>(b - a + 1));
        // Changed rows 10 and 18 share a band, while 10 and 19 do not. Joining means fewer
        // rectangles at the price of rewriting some unchanged rows between them.
        if (bandTop >= 0 && y - bandBottom > kBandGap) flush();
        if (bandTop < 0) bandTop = y;
        bandBottom = y;
        left = std::min(left, a);
        right = std::max(right, b);
    }
    // The last band has no later changed row to close it.
    flush();
    return written;
}

}  // namespace backends
