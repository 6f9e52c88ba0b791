// Drawing on a 320 x 240 picture of the host's (0xAARRGGBB): boxes, dimmed
// parts, text in the host's font, and the game's 20 x 20 bitmaps in its
// palette. Everything is clipped to the picture.
#pragma once

#include "session/draw/artwork.h"

#include <cstdint>
#include <string>

namespace session {

class canvas {
public:
    explicit canvas(std::uint32_t *pixels) : px(pixels) {}

    void fill(int x, int y, int w, int h, std::uint32_t colour);
    // Keeps `keep` eighths of the brightness.
    void dim(int x, int y, int w, int h, int keep);
    // A one-pixel frame.
    void frame(int x, int y, int w, int h, std::uint32_t colour);
    // Text with its top-left at (x, y); with a shadow one pixel down and
    // right.
    void text(int x, int y, const std::string &s, std::uint32_t colour, int scale = 1, bool shadow = true);
    // The same, centred on x.
    void text_centred(int x, int y, const std::string &s, std::uint32_t colour, int scale = 1, bool shadow = true);
    // A bitmap in the palette; with `masked`, colour 0 is not drawn.
    void bitmap(int x, int y, const bitmap20 &b, const palette &p, bool masked, int w = 20, int h = 20);
    // w x h pixels of a picture of that size.
    void pixels(int x, int y, const std::uint32_t *from, int w, int h);
    void pixel(int x, int y, std::uint32_t colour);

    std::uint32_t *data() const { return px; }

private:
    std::uint32_t *px;
};

// The text cut at `most` characters, the last three of them dots when it is
// cut.
std::string cut_text(const std::string &s, size_t most);
// The text in lines of at most `width` characters, broken at spaces.
std::vector<std::string> wrap_text(const std::string &s, size_t width);

}
