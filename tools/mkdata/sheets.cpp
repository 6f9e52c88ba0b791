// Enlarged pictures of the sets and the background, for looking at the art.
#include "tools/mkdata/art.h"

#include <png.h>

#include <cstdio>

namespace mk {

namespace {

// Writes a PNG of w x h pixels whose rows `row` hands out one by one;
// `palette` for an indexed picture, null for red, green, blue and alpha.
template <typename Row>
bool write_png(const std::string &path, int w, int h, const std::array<uint8_t, 768> *palette, Row row)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) {
        png_color colours[256];
        for (int i = 0; i < 256; i++)
            colours[i] = png_color{(*palette)[i * 3], (*palette)[i * 3 + 1], (*palette)[i * 3 + 2]};
        png_set_PLTE(png, info, colours, 256);
    }
    png_write_info(png, info);
    for (int y = 0; y < h; y++)
        png_write_row(png, row(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

}

bool write_picture(const std::string &path, const std::vector<uint8_t> &pixels, int w, int h, int scale)
{
    std::array<uint8_t, 768> rgb = palette_rgb8();
    std::vector<uint8_t> line(static_cast<size_t>(w * scale));
    return write_png(path, w * scale, h * scale, &rgb, [&](int y) {
        for (int x = 0; x < w * scale; x++)
            line[x] = pixels[static_cast<size_t>(y / scale) * w + x / scale];
        return line.data();
    });
}

bool write_rgba(const std::string &path, const std::vector<uint8_t> &pixels, int w, int h)
{
    return write_png(path, w, h, nullptr, [&](int y) { return &pixels[static_cast<size_t>(y) * w * 4]; });
}

bool write_sheet(const std::string &path, const Set &set, int columns, int scale)
{
    // Bitmaps on a mid-grey ground with a 2-pixel gap, so that colour 0
    // (transparent in the game) shows as the gap colour's darker twin.
    const int cell = SIDE + 2;
    int rows = (static_cast<int>(set.size()) + columns - 1) / columns;
    int w = columns * cell + 2, h = rows * cell + 2;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h, static_cast<uint8_t>(GREY[5]));
    for (size_t i = 0; i < set.size(); i++) {
        int ox = 2 + static_cast<int>(i % columns) * cell, oy = 2 + static_cast<int>(i / columns) * cell;
        for (int y = 0; y < SIDE; y++)
            for (int x = 0; x < SIDE; x++) {
                int c = set[i].get(x, y);
                pixels[static_cast<size_t>(oy + y) * w + ox + x] = static_cast<uint8_t>(c ? c : GREY[9]);
            }
    }
    return write_picture(path, pixels, w, h, scale);
}

}
