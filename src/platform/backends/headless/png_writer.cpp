/*
 * Turns one-byte colour numbers into a 4-bit palette PNG. The pixels are checked and packed in
 * memory before the file is opened, so an empty image fails without creating or truncating
 * anything. WriteRows then drives libpng and frees its structures on success and failure alike,
 * while the FILE stays with WritePalettePng, which flushes and closes it.
 */
#include "platform/backends/headless/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace backends {

namespace {

// libpng reports errors by longjmp; nothing with a destructor may live between the setjmp
// and the calls below, so the writer is plain C in shape.
bool WriteRows(std::FILE* out, png_bytepp rows, int width, int height, const png_color* colours,
               std::string* error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        if (error) *error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 the first time; a libpng error in a later call comes back here with a
    // non-zero value, so this one branch cleans up for all of them. It also serves a failed info
    // struct, since destroying with a null info is allowed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (error) *error = "the PNG could not be written";
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePalettePng(const std::filesystem::path& file, const std::uint8_t* pixels, int width,
                     int height, const std::array<std::uint32_t, 16>& palette, std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error) *error = "empty image";
        return false;
    }
    png_color colours[16];
    for (int i = 0; i < 16; ++i) {
        colours[i].red = static_cast<png_byte>(palette[i] >> 16);
        colours[i].green = static_cast<png_byte>(palette[i] >> 8);
        colours[i].blue = static_cast<png_byte>(palette[i]);
    }
    // Two pixels share a byte and an odd width rounds up: width 5 takes 3 bytes, and the low half
    // of the last one stays 0.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 1) / 2;
    std::vector<png_byte> packed(rowBytes * static_cast<std::size_t>(height), 0);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        png_bytep row = packed.data() + rowBytes * static_cast<std::size_t>(y);
        rows[static_cast<std::size_t>(y)] = row;
        const std::uint8_t* src =
            pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const auto nibble = static_cast<png_byte>(src[x] & 0x0F);
            // PNG puts the left pixel of a pair in the high half, so colours 3 and 10 become 0x3A.
            // The OR relies on the buffer starting at zero.
            row[x / 2] |= (x % 2 == 0) ? static_cast<png_byte>(nibble << 4) : nibble;
        }
    }

    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    bool ok = WriteRows(out, rows.data(), width, height, colours, error);
    // Buffered bytes reach the disk only here, so a full disk may first show now. An error text
    // already set by WriteRows is kept.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        if (ok && error) *error = std::strerror(errno);
        ok = false;
    }
    // fclose stands first in the condition so that the file is closed even when ok is already
    // false.
    if (std::fclose(out) != 0 && ok) {
        if (error) *error = std::strerror(errno);
        ok = false;
    }
    return ok;
}

}  // namespace backends
