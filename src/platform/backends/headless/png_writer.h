#pragma once
// PNG output of a page: a 16-colour palette image, 4 bits per pixel.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace backends {

// Writes `width` x `height` pixels (row-major colour numbers 0..15; higher values are taken
// modulo 16) with the palette (0xRRGGBB per colour number). False, with a reason in
// `error`, when the file cannot be written.
bool WritePalettePng(const std::filesystem::path& file, const std::uint8_t* pixels, int width,
                     int height, const std::array<std::uint32_t, 16>& palette, std::string* error);

}  // namespace backends
