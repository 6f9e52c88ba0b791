// A small bitmap font of the window host's own, for what the host writes
// over the game's picture (the banner at the end of a battle): printable
// ASCII in cells of 5 x 8 pixels (7 above the line, 1 below), drawn into a
// 32-bit picture.
#pragma once

#include <cstdint>
#include <string>

namespace session {

constexpr int GLYPH_W = 5, GLYPH_H = 8, GLYPH_ADVANCE = 6;

// Whether pixel (x, y) of character c's glyph is ink; characters outside
// printable ASCII are drawn as '?'.
bool glyph_ink(char c, int x, int y);

// The width of the text in pixels at `scale` (no gap after the last glyph).
int text_width(const std::string &text, int scale);

// Draws the text with its top-left at (x, y) into a picture of w x h pixels
// (row by row), clipped to it.
void draw_text(std::uint32_t *pixels, int w, int h, int x, int y, const std::string &text, std::uint32_t colour,
               int scale);

}
