// Pictures in PNG files: the game's bitmaps laid out on grids of 20 x 20
// cells, written as 8-bit indexed PNG in the game palette, and read back
// from whatever a paint program saved (indexed, grey, RGB, with or without
// alpha), as long as every pixel is a colour of the palette.
#pragma once

#include "tools/datafiles/datafiles.h"

#include <string>
#include <vector>

namespace mod {

using datafiles::disk_bitmap;

// A picture of palette indices, row by row.
struct picture {
    int w = 0, h = 0;
    std::vector<unsigned char> pixels;
    picture() = default;
    picture(int width, int height, unsigned char fill = 0)
        : w(width), h(height), pixels(static_cast<size_t>(width) * height, fill)
    {
    }
    unsigned char &at(int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; }
    unsigned char at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
    // Copies a 20 x 20 bitmap with its top-left pixel at (x, y); with
    // `masked`, colour 0 leaves the picture as it was.
    void draw(const disk_bitmap &b, int x, int y, bool masked);
};

// The game palette in the 8 bits a colour that picture files use.
struct palette8 {
    unsigned char rgb[256][3];
};
palette8 eight_bit(const datafiles::palette &dac);

// Writes an indexed PNG with all 256 colours of the palette; with
// `see_through_zero`, colour 0 is transparent (objects, units, the misc set).
// The file is written whole or not at all, never through a link.
bool encode_png(const picture &pic, const palette8 &colours, bool see_through_zero, datafiles::bytes &out,
                std::string &problem);
bool write_png(const std::string &path, const picture &pic, const palette8 &colours, bool see_through_zero,
               std::string &problem);

// Reads a PNG into palette indices. An indexed pixel keeps its index when
// the file's colour there is the game's; any other pixel takes the first
// index of its colour (for a masked set the first but 0, which the game
// never shows). A fully transparent pixel is colour 0. A pixel partly
// transparent, or of a colour the palette does not have, is refused, with
// the first such pixel and its colour in `problem`.
bool read_png(const std::string &path, const palette8 &colours, bool masked, picture &pic, std::string &problem);

// ---- Grids of bitmaps -----------------------------------------------------

// Bitmaps side by side, row by row; the number of columns is the largest
// divisor of the count up to `most_columns`, so every cell holds a bitmap
// and the count is the number of cells.
int grid_columns(int count, int most_columns);
picture grid(const std::vector<disk_bitmap> &bitmaps, int columns);
// The cells of a picture as bitmaps, row by row; false (and the reason)
// when the picture is not a grid of 20 x 20 cells.
bool cells(const picture &pic, std::vector<disk_bitmap> &bitmaps, std::string &problem);

}
