/*
 * Images go out through WritePalettePng and come back through testing::ReadPalettePng, and the
 * size, bit depth, palette and colour indices must match what was written. Files that are written
 * go to the temporary directory and are removed once read back. Failures are provoked with paths
 * that cannot take the data.
 */
#include "platform/backends/headless/png_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/graphics/colours.h"
#include "platform/graphics/screen.h"
#include "png_read.h"

namespace backends {
namespace {

// The process id keeps test processes running side by side off each other's files.
std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
}

TEST(PngWriter, WritesA16ColourPaletteImageThatDecodesToTheSamePixels) {
    // Odd width: the last byte of each row holds one pixel.
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{640, 350}, Size{7, 3}, Size{1, 1}}) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.w * size.h));
        // Adding i / 13 keeps the pattern from repeating every 16 pixels: pixel 13 gives (91 + 1)
        // % 16 = 12, not 11.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 13) % 16);
        const auto file = TempFile("png-writer.png");
        std::string error;
        ASSERT_TRUE(WritePalettePng(file, pixels.data(), size.w, size.h, gfx::kPalette, &error))
            << error;
        const auto png = testing::ReadPalettePng(file.string());
        // Removed before the checks, since a failed ASSERT leaves the test at once.
        std::filesystem::remove(file);
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.width, size.w);
        EXPECT_EQ(png.height, size.h);
        EXPECT_EQ(png.bitDepth, 4);
        EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
        EXPECT_EQ(png.palette,
                  std::vector<std::uint32_t>(gfx::kPalette.begin(), gfx::kPalette.end()));
        EXPECT_EQ(png.indices, pixels) << size.w << " x " << size.h;
    }
}

TEST(PngWriter, ColourNumbersAreTakenModulo16) {
    // 17 % 16 = 1 and 255 % 16 = 15; at four bits each, both share the byte 0x1F.
    const std::uint8_t pixels[2] = {17, 255};
    const auto file = TempFile("png-modulo.png");
    ASSERT_TRUE(WritePalettePng(file, pixels, 2, 1, gfx::kPalette, nullptr));
    const auto png = testing::ReadPalettePng(file.string());
    std::filesystem::remove(file);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.indices, (std::vector<std::uint8_t>{1, 15}));
}

TEST(PngWriter, ReportsAFileThatCannotBeWritten) {
    const std::uint8_t pixel = 0;
    std::string error;
    // A missing parent directory stops even root, unlike file permissions.
    EXPECT_FALSE(WritePalettePng("/nonexistent-dir/x.png", &pixel, 1, 1, gfx::kPalette, &error));
    EXPECT_FALSE(error.empty());
    // On Linux this device opens normally but fails every write with "no space left".
    if (std::filesystem::exists("/dev/full")) {
        std::vector<std::uint8_t> big(640 * 350, 3);
        EXPECT_FALSE(WritePalettePng("/dev/full", big.data(), 640, 350, gfx::kPalette, &error))
            << "a full disk must not pass for a written file";
    }
}

}  // namespace
}  // namespace backends
