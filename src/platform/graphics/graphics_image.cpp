// Graphics: saving and restoring rectangles of a page.
//
// Image buffer: four little-endian 32-bit words (the offset x and y of the saved part
// inside the requested rectangle, its width and height), then width x height colour
// bytes, row by row. Only the part of the rectangle on the screen is saved.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/graphics/clip.h"
#include "platform/graphics/graphics.h"

namespace gfx {

namespace {

struct ImageHeader {
    std::int64_t offsetX = 0, offsetY = 0, width = 0, height = 0;
};

void PutWord(std::uint8_t* at, std::int64_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::int64_t GetWord(const std::uint8_t* at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return static_cast<std::int32_t>(v);
}

// The on-screen part of the rectangle and its place inside it.
ImageHeader SavedPart(int x1, int y1, int x2, int y2) {
    // Clamped first, so that the offsets fit the header's 32-bit words.
    x1 = ClampCoordinate(x1);
    y1 = ClampCoordinate(y1);
    x2 = ClampCoordinate(x2);
    y2 = ClampCoordinate(y2);
    const ClipRect r = ClipToScreen(x1, y1, x2, y2);
    if (r.Empty()) return {};
    return ImageHeader{static_cast<std::int64_t>(r.x1) - std::min(x1, x2),
                       static_cast<std::int64_t>(r.y1) - std::min(y1, y2), r.x2 - r.x1 + 1,
                       r.y2 - r.y1 + 1};
}

// Combines `count` saved pixels into a row of the page, eight at a time. Saved bytes are
// taken modulo 16, so a damaged buffer cannot put colours above 15.
void CombineRow(std::uint8_t* dst, const std::uint8_t* src, std::size_t count, int mode) {
    constexpr std::uint64_t kLow = 0x0F0F0F0F0F0F0F0Full;
    auto combine = [mode](std::uint64_t d, std::uint64_t s) {
        switch (mode) {
            case kCopyPut:
                return s & kLow;
            case kXorPut:
                return d ^ (s & kLow);
            case kOrPut:
                return d | (s & kLow);
            case kAndPut:
                return d & s & kLow;
            default:
                return ~s & kLow;
        }
    };
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t d, s;
        std::memcpy(&d, dst + i, 8);
        std::memcpy(&s, src + i, 8);
        d = combine(d, s);
        std::memcpy(dst + i, &d, 8);
    }
    for (; i < count; ++i)
        dst[i] = static_cast<std::uint8_t>(combine(dst[i], src[i]));
}

}  // namespace

std::size_t Graphics::ImageSize(int x1, int y1, int x2, int y2) const {
    const ImageHeader h = SavedPart(x1, y1, x2, y2);
    return kImageHeaderSize + static_cast<std::size_t>(h.width * h.height);
}

void Graphics::GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
    if (!Drawing()) return;
    if (buffer.size() < ImageSize(x1, y1, x2, y2)) return Fail(kGrError);
    const ImageHeader h = SavedPart(x1, y1, x2, y2);
    PutWord(buffer.data(), h.offsetX);
    PutWord(buffer.data() + 4, h.offsetY);
    PutWord(buffer.data() + 8, h.width);
    PutWord(buffer.data() + 12, h.height);
    if (h.width == 0) return;
    const int left = std::max(std::min(x1, x2), 0), top = std::max(std::min(y1, y2), 0);
    std::uint8_t* out = buffer.data() + kImageHeaderSize;
    for (std::int64_t row = 0; row < h.height; ++row) {
        const std::uint8_t* src = Active() + (top + row) * kScreenWidth + left;
        std::copy(src, src + h.width, out);
        out += h.width;
    }
}

void Graphics::PutImage(int x, int y, std::span<const std::uint8_t> buffer, int mode) {
    if (!Drawing()) return;
    if (mode < kCopyPut || mode > kNotPut || buffer.size() < kImageHeaderSize)
        return Fail(kGrError);
    const ImageHeader h{GetWord(buffer.data()), GetWord(buffer.data() + 4),
                        GetWord(buffer.data() + 8), GetWord(buffer.data() + 12)};
    if (h.offsetX < 0 || h.offsetY < 0 || h.width < 0 || h.height < 0 || h.width > kScreenWidth ||
        h.height > kScreenHeight ||
        static_cast<std::size_t>(h.width * h.height) > buffer.size() - kImageHeaderSize)
        return Fail(kGrError);
    const std::int64_t left = static_cast<std::int64_t>(ClampCoordinate(x)) + h.offsetX;
    const std::int64_t top = static_cast<std::int64_t>(ClampCoordinate(y)) + h.offsetY;
    const std::int64_t fromX = std::max<std::int64_t>(left, 0);
    const std::int64_t toX = std::min<std::int64_t>(left + h.width, kScreenWidth);
    const std::int64_t fromY = std::max<std::int64_t>(top, 0);
    const std::int64_t toY = std::min<std::int64_t>(top + h.height, kScreenHeight);
    if (fromX >= toX || fromY >= toY) return;
    const std::uint8_t* pixels = buffer.data() + kImageHeaderSize;
    for (std::int64_t sy = fromY; sy < toY; ++sy)
        CombineRow(Active() + sy * kScreenWidth + fromX,
                   pixels + (sy - top) * h.width + (fromX - left),
                   static_cast<std::size_t>(toX - fromX), mode);
    screen_.Touch();
}

}  // namespace gfx
