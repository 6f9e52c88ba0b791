// A battle's data as vorn-mod works on it: the palette, the graphic sets,
// the unit sprites and the map, read from a data folder.
#pragma once

#include "session/draw/world_picture.h"
#include "tools/datafiles/datafiles.h"
#include "tools/mod/pictures.h"

#include <string>
#include <vector>

namespace mod {

using datafiles::disk_bitmap;
using bitmaps = std::vector<disk_bitmap>;

// The names of the layers of a Tiled map, and of its tilesets.
constexpr const char *TERRAIN = "terrain";
constexpr const char *OBJECTS = "objects";
constexpr const char *UNITS = "units";

// The frame that shows a unit on the map's pictures: standing, facing the
// viewer.
constexpr int STANDING_FRAME = session::STANDING_FRAME;

struct sets {
    datafiles::palette dac{};
    bitmaps tiles, objects, misc;
    std::vector<bitmaps> guys;   // one block per unit type
    // The unit codes a map may hold: 1 to this (the game knows
    // format::UNIT_TYPES of them).
    int unit_codes() const
    {
        int n = static_cast<int>(guys.size());
        return n < vorn::format::UNIT_TYPES ? n : vorn::format::UNIT_TYPES;
    }
};

// Reads the palette and the four set files of a data folder.
bool read_sets(const std::string &dir, sets &out, std::string &problem);
// Reads a map file and checks its codes against the sets, as the game does
// when it opens the battle.
bool read_map(const std::string &path, const sets &s, datafiles::map_layers &map, std::string &problem);
// The same for a map file's bytes read from `path`.
bool check_map(const std::string &path, const datafiles::bytes &file, const sets &s, datafiles::map_layers &map,
               std::string &problem);
// The side a map unit code fights for: "player" or "computer".
const char *side_of(int code);

// The whole world as the game draws it, 2000 x 2000 pixels: tiles, objects
// and the units standing.
picture world_picture(const sets &s, const datafiles::map_layers &map);

std::string join(const std::string &dir, const std::string &name);

}
