/*
 * Writes screen-sized PNG files through libpng, from the visible page's palette indices or from
 * packed 32-bit colours. Both functions take the same way: open the file, create libpng's two
 * structures, set the error jump, write header, rows and end, destroy the structures, flush.
 * libpng reports an error by jumping back to the setjmp, so the steps after it share one failure
 * exit. A file that fails halfway is closed but stays on disk.
 */
#include "screenshot.h"
#include "host.h"
#include "xkit.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace session {

namespace {
struct file_closer {
    // unique_ptr calls this only for a pointer that is not null, so a failed fopen never reaches
    // fclose.
    void operator()(std::FILE *f) const { std::fclose(f); }
};
}

bool save_visible_png(const char *path)
{
    std::vector<unsigned char> pixels(XKIT_SCREEN_W * XKIT_SCREEN_H);
    kit::read_visible_page(pixels.data());

    std::unique_ptr<std::FILE, file_closer> file(std::fopen(path, "wb"));
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 at first and another value when a libpng call below jumps back here. A
    // missing info structure takes the same exit, with null in its place so that only png is
    // destroyed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, XKIT_SCREEN_W, XKIT_SCREEN_H, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    // All 256 entries are written in order, so the page's bytes serve as indices unchanged. The
    // palette must be set before png_write_info, which puts it ahead of the rows.
    for (int i = 0; i < 256; i++) {
        unsigned char rgb[3];
        kit::dac_to_rgb(i, rgb);
        palette[i] = png_color{rgb[0], rgb[1], rgb[2]};
    }
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    for (int y = 0; y < XKIT_SCREEN_H; y++)
        png_write_row(png, pixels.data() + y * XKIT_SCREEN_W);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // The closer drops fclose's result, so buffered bytes are pushed out here, where a full disk
    // can still turn into false.
    return std::fflush(file.get()) == 0;
}

bool save_picture_png(const char *path, const std::uint32_t *picture)
{
    std::unique_ptr<std::FILE, file_closer> file(std::fopen(path, "wb"));
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // Made before the setjmp, so that a jump back from the rows finds it alive and the return
    // frees it.
    std::vector<unsigned char> row(XKIT_SCREEN_W * 3);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, XKIT_SCREEN_W, XKIT_SCREEN_H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < XKIT_SCREEN_H; y++) {
        for (int x = 0; x < XKIT_SCREEN_W; x++) {
            // The casts keep the low 8 bits: 0xFF102030 gives 0x10, 0x20, 0x30, and the top byte
            // is dropped.
            std::uint32_t c = picture[y * XKIT_SCREEN_W + x];
            row[x * 3] = static_cast<unsigned char>(c >> 16);
            row[x * 3 + 1] = static_cast<unsigned char>(c >> 8);
            row[x * 3 + 2] = static_cast<unsigned char>(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file.get()) == 0;
}

}
