/*
 * Checks how a screen page of colour indices becomes 32-bit pixels and how the mouse pointer is
 * laid over them. PointerOf combines the driver's state with the screen's visual page into a
 * PointerState, and ComposeFrame writes page and pointer into a buffer the caller owns. The
 * pointer goes into that output alone, so the page keeps its contents.
 */
#include "platform/backends/frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/colours.h"

namespace backends {
namespace {

constexpr int kW = gfx::kScreenWidth;
constexpr int kH = gfx::kScreenHeight;

TEST(Frame, ExpandsTheVisualPageThroughThePalette) {
    gfx::Screen screen;
    for (int i = 0; i < kW * kH; ++i)
        screen.pages[1][static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 16);
    screen.visualPage = 1;
    const int pitch = kW + 3;  // rows of the texture may be longer than the screen
    // The filler's top byte is 0x12 while composed pixels have 0xFF there, so an untouched pixel
    // cannot pass for a drawn one.
    std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch * kH), 0x12345678);
    ComposeFrame(screen, PointerState{}, out.data(), pitch);
    for (int y : {0, 173, kH - 1}) {
        for (int x : {0, 1, 15, kW - 1}) {
            // The same formula as the fill above, by screen width and not by pitch: x = 15 in row
            // 0 gives colour 15, stored at y * pitch + x.
            const int colour = (y * kW + x) % 16;
            EXPECT_EQ(out[static_cast<std::size_t>(y * pitch + x)],
                      0xFF000000u | gfx::kPalette[colour]);
        }
        EXPECT_EQ(out[static_cast<std::size_t>(y * pitch + kW)], 0x12345678u)
            << "padding untouched";
    }
}

TEST(Frame, ThePointerIsShownOnlyWhenVisibleOnTheVisualPage) {
    gfx::Screen screen;
    input::MouseDriver driver;
    driver.DeviceMove(100, 50);
    EXPECT_FALSE(PointerOf(driver, screen).shown) << "hidden after the reset";
    driver.Show();
    EXPECT_TRUE(PointerOf(driver, screen).shown);
    // The driver has a page of its own for the pointer; it must equal the screen's visual page,
    // which is still 0 here.
    driver.SetPage(1);
    EXPECT_FALSE(PointerOf(driver, screen).shown) << "on the other page";
    screen.visualPage = 1;
    const PointerState p = PointerOf(driver, screen);
    EXPECT_TRUE(p.shown);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);

    std::vector<std::uint32_t> out(static_cast<std::size_t>(kW * kH));
    ComposeFrame(screen, p, out.data(), kW);
    EXPECT_EQ(out[50 * kW + 100], 0xFF000000u) << "the hot spot is the arrow's black tip";
    EXPECT_EQ(out[(50 + 5) * kW + 102], 0xFFFFFFFFu) << "white inside the arrow";
    // The pixel just left of the hot spot keeps the page's colour, so the arrow reaches right and
    // down from its tip.
    EXPECT_EQ(out[50 * kW + 99], 0xFF000000u | gfx::kPalette[0]);
    EXPECT_TRUE(std::all_of(screen.pages[1].begin(), screen.pages[1].end(), [](std::uint8_t c) {
        return c == 0;
    })) << "the pointer never touches the page";
}

TEST(Frame, ThePointerIsClippedAtTheScreenEdges) {
    gfx::Screen screen;
    std::fill(screen.pages[0].begin(), screen.pages[0].end(), 9);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kW * kH));  // exactly the screen
    // With the hot spot on the last pixel only the tip fits; the rest of the arrow would fall past
    // the row or the end of the buffer and has to be dropped.
    ComposeFrame(screen, PointerState{true, kW - 1, kH - 1}, out.data(), kW);
    EXPECT_EQ(out.back(), 0xFF000000u);
    EXPECT_EQ(out[static_cast<std::size_t>((kH - 1) * kW + kW - 2)],
              0xFF000000u | gfx::kPalette[9]);
}

}  // namespace
}  // namespace backends
