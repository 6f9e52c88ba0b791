/*
 * Saves screen-sized pictures as PNG files, either the visible page as palette indices or a given
 * picture as RGB. Both ways end in one helper, which encodes the whole file in memory before it
 * writes anything, so a failed encoding does not touch the path.
 */
#include "session/draw/screenshot.h"

#include "kit/host.h"
#include "kit/xkit.h"
#include "session/draw/png.h"
#include "session/files/whole_file.h"

#include <functional>
#include <string>
#include <vector>

namespace session {

namespace {

// A picture of the screen's size into `path`, its rows given by `row`: true
// colour, or palette indices with the palette of the DAC.
bool save_png(const char *path, png_pixels pixels, const std::function<const unsigned char *(int)> &row)
{
    // Read from the DAC at the time of saving. The encoder uses it for indexed pictures only.
    std::uint32_t palette[256];
    for (int i = 0; i < 256; i++) {
        unsigned char rgb[3];
        kit::dac_to_rgb(i, rgb);
        palette[i] = std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
    }
    std::string bytes, why;
    png_picture p{XKIT_SCREEN_W, XKIT_SCREEN_H, pixels, palette, false, row};
    return png_bytes(p, bytes, why) && write_whole_file(path, bytes).ok;
}

}

bool save_visible_png(const char *path)
{
    std::vector<unsigned char> pixels(XKIT_SCREEN_W * XKIT_SCREEN_H);
    kit::read_visible_page(pixels.data());
    return save_png(path, png_pixels::indexed, [&](int y) { return pixels.data() + y * XKIT_SCREEN_W; });
}

bool save_picture_png(const char *path, const std::uint32_t *picture)
{
    // One buffer serves for every row, since the encoder asks for them one after another.
    std::vector<unsigned char> row(XKIT_SCREEN_W * 3);
    return save_png(path, png_pixels::rgb, [&](int y) {
        for (int x = 0; x < XKIT_SCREEN_W; x++) {
            std::uint32_t c = picture[y * XKIT_SCREEN_W + x];
            // The casts keep the low 8 bits, which drops the alpha byte.
            row[x * 3] = static_cast<unsigned char>(c >> 16);
            row[x * 3 + 1] = static_cast<unsigned char>(c >> 8);
            row[x * 3 + 2] = static_cast<unsigned char>(c);
        }
        return row.data();
    });
}

}
