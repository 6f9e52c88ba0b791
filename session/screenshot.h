// Saving the visible page as a PNG picture in the game's palette.
#pragma once

namespace session {
// Writes the page on screen as a 320 x 240 paletted PNG; false on failure.
bool save_visible_png(const char *path);
}
