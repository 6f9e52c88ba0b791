// The whole world as the game draws it, one 20 x 20 bitmap a square: the
// square's tile, its object over it and, where a unit stands, the unit
// standing and facing the viewer; 2000 x 2000 palette indices. vorn-mod
// draws it for whoever makes battles, and a battle's report lays the places
// where units fell over it.
#pragma once

#include "game/world/formats.h"

#include <array>
#include <vector>

namespace session {

// A bitmap as the data files hold it: 20 x 20 palette indices, row by row.
using square_bitmap = std::array<unsigned char, vorn::format::DISK_BITMAP_BYTES>;

constexpr int WORLD_PIXELS = vorn::format::MAP_SIDE * vorn::format::BITMAP_SIDE;   // 2000
// The frame that shows a unit on a picture of the world: standing, facing
// the viewer.
constexpr int STANDING_FRAME = 4 * vorn::format::WALK_FRAMES + vorn::format::WALK_FRAMES - 1;   // 49

// The world's squares, 100 x 100 bytes each, square (x, y) at y * 100 + x:
// the tile codes, the object codes (0 none, o object o - 1) and the units
// (0 none, n a unit standing as standing[n - 1]).
struct world_layers {
    const unsigned char *tiles, *objects, *units;
};

// The picture, row by row; colour 0 of an object or a unit lets what is
// under it show. A code beyond its set draws nothing.
std::vector<unsigned char> draw_world(const std::vector<square_bitmap> &tiles,
                                      const std::vector<square_bitmap> &objects,
                                      const std::vector<square_bitmap> &standing, world_layers layers);

}
