// Maps and tilesets in the editor's files: TMX and TSX (XML) written for
// a battle, and maps read back as the editor saves them, in TMX or JSON.
#pragma once

#include "tools/datafiles/datafiles.h"

#include <cstddef>
#include <string>
#include <vector>

namespace mod {

// A tileset file of 20 x 20 tiles cut from one picture.
struct tileset_file {
    std::string name;    // "terrain", "objects" or "units"
    std::string image;   // the picture's file name, beside the tileset
    int count = 0, columns = 0;
    std::vector<std::string> names;   // each tile's type and "name" property
    std::vector<std::string> sides;   // a "side" property per tile, or none
};
datafiles::bytes tileset_xml(const tileset_file &t);

// The battle's map: the three layers in CSV, each with its own tileset.
// Tiles of the terrain layer are terrain tile t (code t), objects object
// tile o - 1 (code o), units unit tile n - 1 (code n).
struct map_tilesets {
    std::string terrain, objects, units;   // the tileset files, beside the map
    int terrain_count, objects_count, units_count;
};
datafiles::bytes map_xml(const datafiles::map_layers &map, const map_tilesets &t);

// What a map's codes may be: the set counts of the data folder it is made
// for, and where those came from (for the messages).
struct code_limits {
    int tiles = 0, objects = 0, unit_codes = 0;
    std::string tiles_file, objects_file;
};
// A map or tileset file larger than this is refused unread: a 100 x 100
// map is far smaller in every form the editor saves.
constexpr std::size_t MOST_TILED_FILE_BYTES = std::size_t(16) << 20;

// Reads a map as the editor saves it: TMX or JSON, layer data in CSV,
// base64, base64 with zlib or gzip (or XML tiles), tilesets embedded or in
// files of their own, any first gids. Refuses, with one line naming the
// layer and square, a map that is not 100 x 100 or is infinite, a missing
// layer, a tile of another tileset than its layer's, a code beyond the
// limits, a flipped or rotated tile, a unit on a square an object blocks,
// a number out of its range, groups nested too deep, a file too large.
bool read_map_file(const std::string &path, const code_limits &limits, datafiles::map_layers &map,
                   std::string &problem);

}
