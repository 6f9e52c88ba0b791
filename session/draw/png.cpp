/*
 * Encodes a picture as a PNG in memory through libpng, with 8 bits a channel or index. The
 * caller's row function supplies the pixels from the top down, and a callback appends libpng's
 * output to the caller's string. An error leaves through a long jump to the one setjmp, where the
 * structs are freed and the reason is handed back.
 */
#include "session/draw/png.h"

#include <png.h>

namespace session {

namespace {

void to_string(png_structp png, png_bytep data, png_size_t n)
{
    static_cast<std::string *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), n);
}

void no_flush(png_structp) {}

// libpng's errors end in a jump back into png_bytes; their message is kept.
void on_error(png_structp png, png_const_charp message)
{
    *static_cast<std::string *>(png_get_error_ptr(png)) = message;
    // libpng does not allow an error handler to return, so the jump has to be the last step.
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

int colour_type(png_pixels pixels)
{
    switch (pixels) {
    case png_pixels::rgba: return PNG_COLOR_TYPE_RGBA;
    case png_pixels::indexed: return PNG_COLOR_TYPE_PALETTE;
    case png_pixels::rgb: break;
    }
    return PNG_COLOR_TYPE_RGB;
}

}

std::array<std::uint32_t, 256> png_palette(const unsigned char *rgb)
{
    std::array<std::uint32_t, 256> colours{};
    // Bytes 255, 208, 64 become 0xFFD040; the top byte stays 0.
    for (size_t i = 0; i < colours.size(); i++)
        colours[i] = std::uint32_t(rgb[i * 3]) << 16 | std::uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    return colours;
}

bool png_bytes(const png_picture &p, std::string &out, std::string &why)
{
    why.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, on_error, on_warning);
    if (!png) {
        why = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    png_color colours[256];
    const png_byte clear[1] = {0};
    // libpng tells its errors by a long jump back to here, and only so.
    if (!info || setjmp(png_jmpbuf(png))) {   // NOLINT(cert-err52-cpp)
        // Both pointers were set before setjmp and not changed since, so their values still hold
        // after the jump.
        png_destroy_write_struct(&png, info ? &info : nullptr);
        // A failed png_create_info_struct leaves no message, so one is given here.
        if (why.empty())
            why = "out of memory";
        return false;
    }
    png_set_write_fn(png, &out, to_string, no_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), 8,
                 colour_type(p.pixels), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (p.pixels == png_pixels::indexed) {
        for (int i = 0; i < 256; i++)
            colours[i] =
                png_color{static_cast<png_byte>(p.palette[i] >> 16 & 0xFF),
                          static_cast<png_byte>(p.palette[i] >> 8 & 0xFF), static_cast<png_byte>(p.palette[i] & 0xFF)};
        // The palette has to be set before the transparency, and both before png_write_info writes
        // them out.
        png_set_PLTE(png, info, colours, 256);
        // One alpha byte covers index 0 alone; the indices after it stay opaque.
        if (p.see_through_zero)
            png_set_tRNS(png, info, clear, 1, nullptr);
    }
    png_write_info(png, info);
    // Each row is used up before the next is asked for, so the row function may reuse one buffer.
    for (int y = 0; y < p.height; y++)
        png_write_row(png, p.row(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}
