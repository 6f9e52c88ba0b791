// Enlarged pictures of the sets and the background, for looking at the art.
#include "tools/mkdata/art.h"

#include "session/draw/png.h"
#include "session/files/whole_file.h"

#include <functional>

namespace mk {

namespace {

// Writes a PNG of w x h pixels whose rows `row` hands out one by one;
// `palette` for an indexed picture, null for red, green, blue and alpha.
bool write_png(const std::string &path, int w, int h, const std::array<uint8_t, 768> *palette,
               const std::function<const unsigned char *(int)> &row)
{
    std::array<std::uint32_t, 256> colours{};
    if (palette)
        colours = session::png_palette(palette->data());
    session::png_picture p{
        w, h, palette ? session::png_pixels::indexed : session::png_pixels::rgba, colours.data(), false, row};
    std::string bytes, why;
    return session::png_bytes(p, bytes, why) && session::write_whole_file(path, bytes).ok;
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
