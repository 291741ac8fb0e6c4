// The window's image kept up to date by what changed: after any series of changes it is
// exactly the whole frame scaled anew, and nothing outside the rectangles it reports was
// written.

#include "platform/backends/scaled_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace backends {
namespace {

constexpr int kW = gfx::kScreenWidth;
constexpr int kH = gfx::kScreenHeight;

const std::array<std::uint32_t, 16> kPal = {0xFF000000, 1, 2,  3,  4,  5,  6,  7,
                                            8,          9, 10, 11, 12, 13, 14, 15};

// The frame scaled from scratch: each window pixel shows the screen pixel the pointer
// mapping gives it, the borders black.
std::vector<std::uint32_t> Reference(const std::vector<std::uint8_t>& frame, int w, int h) {
    WindowLayout layout;
    layout.Resize(w, h);
    const ScreenPlacement p = FitScreen(w, h);
    std::vector<std::uint32_t> image(static_cast<std::size_t>(w) * h, kPal[0]);
    for (int wy = p.y; wy < p.y + p.h; ++wy)
        for (int wx = p.x; wx < p.x + p.w; ++wx) {
            int x, y;
            layout.WindowToScreen(wx, wy, x, y);
            image[static_cast<std::size_t>(wy) * w + wx] = kPal[frame[y * kW + x]];
        }
    return image;
}

TEST(ScaledFrame, StaysTheWholeFrameScaledAndReportsEveryPixelItWrites) {
    struct Size {
        int w, h;
    };
    std::mt19937 random(18);
    for (const Size size : {Size{1280, 700}, Size{1400, 700}, Size{1280, 900}, Size{960, 525},
                            Size{700, 600}, Size{320, 175}, Size{1921, 1051}}) {
        ScaledFrame scaled;
        scaled.Resize(size.w, size.h);
        // A margin of foreign pixels past each row, which must never be written.
        const int pitch = size.w + 3;
        std::vector<std::uint32_t> image(static_cast<std::size_t>(pitch) * size.h, 0xDEADBEEF);
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(kW) * kH);
        for (auto& c : frame)
            c = static_cast<std::uint8_t>(random() % 16);
        for (int round = 0; round < 12; ++round) {
            if (round > 0) {
                // A few rectangles change, as a moved pointer or a redrawn bar does.
                for (int n = 0; n < round % 4; ++n) {
                    const int x = static_cast<int>(random() % kW),
                              y = static_cast<int>(random() % kH);
                    const int rw = 1 + static_cast<int>(random() % 40);
                    const int rh = 1 + static_cast<int>(random() % 30);
                    const auto colour = static_cast<std::uint8_t>(random() % 16);
                    for (int yy = y; yy < std::min(kH, y + rh); ++yy)
                        for (int xx = x; xx < std::min(kW, x + rw); ++xx)
                            frame[yy * kW + xx] = colour;
                }
            }
            if (round == 7) scaled.Invalidate();
            const std::vector<std::uint32_t> before = image;
            const auto rects = scaled.Update(frame.data(), image.data(), pitch, kPal);
            const auto want = Reference(frame, size.w, size.h);
            for (int y = 0; y < size.h; ++y) {
                for (int x = 0; x < pitch; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * pitch + x;
                    if (x >= size.w) {
                        ASSERT_EQ(image[i], 0xDEADBEEF) << "past the row's end";
                        continue;
                    }
                    ASSERT_EQ(image[i], want[static_cast<std::size_t>(y) * size.w + x])
                        << size.w << " x " << size.h << " round " << round << " at " << x << ","
                        << y;
                    if (image[i] == before[i]) continue;
                    bool reported = false;
                    for (const PixelRect& r : rects)
                        reported =
                            reported || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
                    ASSERT_TRUE(reported) << size.w << " x " << size.h << " round " << round
                                          << " wrote " << x << "," << y << " unreported";
                }
            }
            if (round % 4 == 0 && round > 0) {
                EXPECT_TRUE(rects.empty()) << "nothing changed, nothing written";
            }
        }
    }
}

}  // namespace
}  // namespace backends
