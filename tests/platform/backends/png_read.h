/*
 * Loads an image into memory as one byte per pixel, together with its palette and the format found
 * in the file. ReadPalettePng fills a DecodedPng step by step and sets ok last, so a caller must
 * check ok before trusting the other fields.
 */
#pragma once
// Decodes a palette PNG with libpng, for checking what the writer produced.

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace backends::testing {

struct DecodedPng {
    bool ok = false;
    int width = 0;
    int height = 0;
    int bitDepth = 0;  // as stored in the file
    int colourType = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB
    std::vector<std::uint8_t> indices;   // one byte per pixel
};

inline DecodedPng ReadPalettePng(const std::string& path) {
    DecodedPng out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so it has to come before the first
    // reading call.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        out.ok = false;
        return out;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    out.bitDepth = png_get_bit_depth(png, info);
    out.colourType = png_get_color_type(png, info);
    // Spreads packed pixels to a byte each: a 4-bit row of 7 pixels grows from 4 bytes to 7. The
    // update call must follow, since png_get_rowbytes below has to give the enlarged size.
    if (out.bitDepth < 8) png_set_packing(png);
    png_read_update_info(png, info);
    std::vector<std::vector<png_byte>> rowData(static_cast<std::size_t>(out.height),
                                               std::vector<png_byte>(png_get_rowbytes(png, info)));
    // png_read_image wants one pointer per row. They point into rowData, which must not change
    // size from here on.
    std::vector<png_bytep> rows;
    for (auto& r : rowData)
        rows.push_back(r.data());
    png_read_image(png, rows.data());
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count)) {
        for (int i = 0; i < count; ++i) {
            // Red 0xAA, green 0x55 and blue 0 become 0xAA5500.
            out.palette.push_back((std::uint32_t{colours[i].red} << 16) |
                                  (std::uint32_t{colours[i].green} << 8) | colours[i].blue);
        }
    }
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x)
            out.indices.push_back(rows[y][x]);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    out.ok = true;
    return out;
}

}  // namespace backends::testing
