// Shared pieces of the data generator: 20 x 20 pictures, the palette's
// colour ramps, a seeded integer noise and the drawing helpers that every
// set uses. Everything here is integer arithmetic, so the same bytes come
// out on every machine.
#pragma once

#include "game/world/formats.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mk {

constexpr int SIDE = vorn::format::BITMAP_SIDE;

// A 20 x 20 picture of palette indices, row by row; 0 is transparent where
// the game draws masked.
struct Bitmap {
    std::array<uint8_t, SIDE * SIDE> px{};
    uint8_t get(int x, int y) const { return (x < 0 || y < 0 || x >= SIDE || y >= SIDE) ? 0 : px[y * SIDE + x]; }
    void set(int x, int y, int c)
    {
        if (x >= 0 && y >= 0 && x < SIDE && y < SIDE)
            px[y * SIDE + x] = static_cast<uint8_t>(c);
    }
};

using Set = std::vector<Bitmap>;

// ---- Palette ------------------------------------------------------------

// A run of palette entries from dark to light.
struct Ramp {
    int start;
    int count;
    // Entry i of the ramp, held inside it.
    int operator[](int i) const { return start + (i < 0 ? 0 : i >= count ? count - 1 : i); }
    int darkest() const { return start; }
    int lightest() const { return start + count - 1; }
};

// The sixteen text colours come first; these are the ones the game itself
// names.
constexpr int C_BLACK = 0, C_RED = 4, C_LIGHTGREEN = 10, C_YELLOW = 14, C_WHITE = 15;

extern const Ramp GREY, GRASS, EARTH, SAND, ROCK, WATER, WOOD, LEAF, SKIN, STEEL, BLUE, CRIMSON, SOOT, LINEN, GOLD,
    LEATHER, FIRE, MAGIC, ROOF, BLOOD, SLATE, BARK, PINE;
constexpr int OUTLINE = 16;   // GREY's darkest: the line round every figure

std::vector<uint8_t> palette_file();   // 768 bytes of 6-bit values
// The palette as 8-bit red, green, blue (for the PCX and the sheets).
std::array<uint8_t, 768> palette_rgb8();

// ---- Noise --------------------------------------------------------------

uint32_t hash(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
// 0..n-1 from the hash of the arguments.
int pick(int n, uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
// Smooth value noise 0..255 over a lattice of `cell` pixels that repeats
// every `period` pixels (period a multiple of cell).
int smooth(int x, int y, int cell, int period, uint32_t seed);

// ---- Drawing ------------------------------------------------------------

Bitmap mirror(const Bitmap &b);
// Draws src over dst with 0 transparent, shifted by (dx, dy).
void overlay(Bitmap &dst, const Bitmap &src, int dx = 0, int dy = 0);
// Every transparent pixel touching a drawn one (sideways or up and down)
// gets `colour`.
void outline(Bitmap &b, int colour);
void line(Bitmap &b, int x0, int y0, int x1, int y1, int colour);

// A picture written as rows of characters; `legend` maps each character to
// a palette index (a character not listed is transparent).
struct Legend {
    std::string chars;
    std::vector<int> colours;
};
Bitmap from_text(const std::vector<std::string> &rows, const Legend &legend, int x0 = 0, int y0 = 0);

// ---- The sets -----------------------------------------------------------

Set make_tiles();
Set make_objects();
Set make_misc();
std::vector<Set> make_units();            // six blocks of 130 frames
std::vector<uint8_t> make_map();          // 30000 bytes
std::vector<uint8_t> make_background();   // 320 x 240 palette indices

// Tile codes and object codes the map uses (object code = bitmap + 1).
namespace tile {
enum : int {
    GRASS1,
    GRASS2,
    GRASS3,
    GRASS4,
    MEADOW,
    LUSH,
    EARTH,
    SAND,
    ROAD,
    GRAVEL,
    FLAGS,
    FORD,
    SHORE_N,
    SHORE_S,
    SHORE_W,
    SHORE_E,
    SHORE_NW,
    SHORE_NE,
    SHORE_SW,
    SHORE_SE,
    SHORE_INNER_NW,
    SHORE_INNER_NE,
    SHORE_INNER_SW,
    SHORE_INNER_SE,
    COUNT
};
}
namespace obj {
// Bitmap numbers in the object set; the map stores these plus one.
enum : int {
    WATER1,
    WATER2,
    WATER3,
    OAK,
    PINE,
    BIRCH,
    BUSH,
    BERRYBUSH,
    BOULDER,
    STONES,
    WALL_H,
    WALL_V,
    WALL_NW,
    WALL_NE,
    WALL_SW,
    WALL_SE,
    WALL_END_W,
    WALL_END_E,
    WALL_END_N,
    WALL_END_S,
    TOWER,
    HUT,
    TENT,
    WELL,
    STUMP,
    DEADTREE,
    CRATES,
    COUNT
};
}

// ---- Files --------------------------------------------------------------

std::vector<uint8_t> set_file(const Set &set);
std::vector<uint8_t> units_file(const std::vector<Set> &blocks);
std::vector<uint8_t> pcx_file(const std::vector<uint8_t> &pixels, const std::array<uint8_t, 768> &rgb);
bool write_bytes(const std::string &path, const std::vector<uint8_t> &bytes);
// An enlarged picture of a set, `columns` bitmaps a row, for looking at.
bool write_sheet(const std::string &path, const Set &set, int columns, int scale);
bool write_picture(const std::string &path, const std::vector<uint8_t> &pixels, int w, int h, int scale);

// ---- The icon -----------------------------------------------------------

// The desktop icon at size x size pixels: red, green, blue, alpha.
std::vector<uint8_t> make_icon(int size);
bool write_rgba(const std::string &path, const std::vector<uint8_t> &pixels, int w, int h);

}
