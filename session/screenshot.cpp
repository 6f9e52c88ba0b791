#include "screenshot.h"
#include "host.h"
#include "xkit.h"

#include <png.h>

#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace session {

namespace {

bool write_png(std::FILE *file, const std::vector<unsigned char> &pixels)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, XKIT_SCREEN_W, XKIT_SCREEN_H, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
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
    return std::fflush(file) == 0 && !std::ferror(file);
}

}

bool save_visible_png(const char *path)
{
    std::vector<unsigned char> pixels(XKIT_SCREEN_W * XKIT_SCREEN_H);
    kit::read_visible_page(pixels.data());
    std::FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;
    bool ok = write_png(file, pixels);
    ok = std::fclose(file) == 0 && ok;
    // A picture cut short is not left behind (a device in its place is
    // left alone).
    struct stat st;
    if (!ok && ::lstat(path, &st) == 0 && S_ISREG(st.st_mode))
        std::remove(path);
    return ok;
}

}
