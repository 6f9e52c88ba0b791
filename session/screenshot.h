// Saving the visible page as a PNG picture in the game's palette, and a
// host's own picture (the front end's) as an RGB one.
#pragma once

#include <cstdint>

namespace session {
// Writes the page on screen as a 320 x 240 paletted PNG; false on failure.
bool save_visible_png(const char *path);
// Writes a 320 x 240 picture of 0xAARRGGBB as an RGB PNG; false on failure.
bool save_picture_png(const char *path, const std::uint32_t *picture);
}
