// The game's own pictures as the front end draws with them, read from the
// data folder (the working folder) without opening a battle: the palette,
// the tiles, objects and pieces of the graphic sets, the units' sprites and
// the background picture; and what the front end draws of a battle's map:
// its armies and a small picture of it, as the mini-map draws the world.
//
// The front end's pictures are 320 x 240 pixels of 0xAARRGGBB, drawn in the
// palette's colours. Nothing here stops the program: a file that cannot be
// read leaves its pictures out, and the battle that needs it then stops as
// the game does for any broken data file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace session {

constexpr int PICTURE_W = 320, PICTURE_H = 240, PICTURE_PIXELS = PICTURE_W * PICTURE_H;
using picture = std::vector<std::uint32_t>;   // PICTURE_PIXELS, row by row
inline picture blank_picture() { return picture(PICTURE_PIXELS, 0xFF000000u); }

// One 20 x 20 bitmap of a set: palette indices row by row.
using bitmap20 = std::array<unsigned char, 400>;

struct palette {
    std::array<std::uint32_t, 256> argb{};
    // Reads glorm.pal; false when it cannot.
    bool read(const std::string &file);
    std::uint32_t operator[](int i) const { return argb[static_cast<unsigned>(i) & 255]; }
    // The palette's colour nearest to 0xRRGGBB.
    std::uint32_t nearest(std::uint32_t rgb) const;
};

struct artwork {
    palette colours;
    bool have_palette = false;
    std::vector<bitmap20> tiles, objects, misc;
    std::vector<std::vector<bitmap20>> units;   // by unit type, the sprite frames
    std::vector<unsigned char> background;      // 320 x 240 palette indices; empty when unreadable

    // Reads every file that can be read.
    void load();
    // A sprite frame of a unit type, or null.
    const bitmap20 *unit_frame(int type, int frame) const;
};

// The most frequent colour of a bitmap, counting from colour `lowest` on;
// the lowest wins a tie (the mini-map's rule).
int dominant_colour(const bitmap20 &b, int lowest);

// A battle's map as the front end shows it.
struct map_summary {
    bool readable = false;
    int player = 0, computer = 0;             // the armies' sizes
    std::vector<int> player_types;            // the player's units' types, in map order
    int common_tile = 0, common_object = 0;   // the most frequent (0: no object)
    // The world in 70 x 70 pixels as the mini-map samples it: the object's
    // colour where there is one, else the tile's; the units as dots.
    std::vector<std::uint32_t> thumbnail;
};
constexpr int THUMBNAIL_SIDE = 70;
map_summary summarise_map(const std::string &file, const artwork &art);

}
