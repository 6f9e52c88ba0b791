// The screen's pictures as PNG files: the visible page in the game's
// palette, and a host's own picture (the front end's) as an RGB one. Each
// is written whole or not at all.
#pragma once

#include <cstdint>

namespace session {
// Writes the page on screen as a 320 x 240 paletted PNG; false on failure.
bool save_visible_png(const char *path);
// Writes a 320 x 240 picture of 0xAARRGGBB as an RGB PNG; false on failure.
bool save_picture_png(const char *path, const std::uint32_t *picture);
}
