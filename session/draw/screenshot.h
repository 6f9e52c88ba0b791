// PNG pictures: the encoder, the visible page in the game's palette, and a
// host's own picture (the front end's) as an RGB one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace session {
// A picture of width x height as the bytes of a PNG file, appended to
// `out`: `row(y)` gives each row, as RGB when `palette` is null, else as
// indices into `palette` (256 colours of 0xRRGGBB). False when it fails.
bool png_bytes(int width, int height, const std::uint32_t *palette,
               const std::function<const unsigned char *(int)> &row, std::string &out);
// Writes the page on screen as a 320 x 240 paletted PNG; false on failure.
bool save_visible_png(const char *path);
// Writes a 320 x 240 picture of 0xAARRGGBB as an RGB PNG; false on failure.
bool save_picture_png(const char *path, const std::uint32_t *picture);
}
