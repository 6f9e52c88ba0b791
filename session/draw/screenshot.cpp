#include "kit/host.h"
#include "kit/xkit.h"
#include "session/draw/screenshot.h"

#include <png.h>

#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace session {

namespace {

void to_string(png_structp png, png_bytep data, png_size_t n)
{
    static_cast<std::string *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), n);
}

void no_flush(png_structp) {}

// A PNG of the screen's size written into `file`, its rows given by `row`
// (true colour, or palette indices with the palette of the DAC).
bool write_png(std::FILE *file, bool true_colour, const std::function<const unsigned char *(int)> &row)
{
    std::uint32_t palette[256];
    for (int i = 0; i < 256; i++) {
        unsigned char rgb[3];
        kit::dac_to_rgb(i, rgb);
        palette[i] = std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
    }
    std::string bytes;
    if (!png_bytes(XKIT_SCREEN_W, XKIT_SCREEN_H, true_colour ? nullptr : palette, row, bytes))
        return false;
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0 &&
           !std::ferror(file);
}

// Writes the file whole, or takes away what was cut short (a device in its
// place is left alone).
template <typename Write>
bool write_whole(const char *path, Write write)
{
    std::FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;
    bool ok = write(file);
    ok = std::fclose(file) == 0 && ok;
    struct stat st;
    if (!ok && ::lstat(path, &st) == 0 && S_ISREG(st.st_mode))
        std::remove(path);
    return ok;
}

}

bool png_bytes(int width, int height, const std::uint32_t *palette,
               const std::function<const unsigned char *(int)> &row, std::string &out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &out, to_string, no_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    if (palette) {
        for (int i = 0; i < 256; i++)
            colours[i] =
                png_color{static_cast<png_byte>(palette[i] >> 16 & 0xFF), static_cast<png_byte>(palette[i] >> 8 & 0xFF),
                          static_cast<png_byte>(palette[i] & 0xFF)};
        png_set_PLTE(png, info, colours, 256);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; y++)
        png_write_row(png, row(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool save_visible_png(const char *path)
{
    std::vector<unsigned char> pixels(XKIT_SCREEN_W * XKIT_SCREEN_H);
    kit::read_visible_page(pixels.data());
    return write_whole(path, [&](std::FILE *file) {
        return write_png(file, false, [&](int y) { return pixels.data() + y * XKIT_SCREEN_W; });
    });
}

bool save_picture_png(const char *path, const std::uint32_t *picture)
{
    std::vector<unsigned char> row(XKIT_SCREEN_W * 3);
    return write_whole(path, [&](std::FILE *file) {
        return write_png(file, true, [&](int y) {
            for (int x = 0; x < XKIT_SCREEN_W; x++) {
                std::uint32_t c = picture[y * XKIT_SCREEN_W + x];
                row[x * 3] = static_cast<unsigned char>(c >> 16);
                row[x * 3 + 1] = static_cast<unsigned char>(c >> 8);
                row[x * 3 + 2] = static_cast<unsigned char>(c);
            }
            return row.data();
        });
    });
}

}
