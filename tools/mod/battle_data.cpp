/*
 * Loads the palette, the bitmap sets, the unit sprites and a map from a data folder, and draws the
 * world from them. The sets must be read first, since check_map measures the codes of a map
 * against their sizes, and world_picture then picks bitmaps by those codes. A reading that fails
 * stops at the first fault and returns false, with the path and the reason in the problem string.
 */
#include "tools/mod/battle_data.h"

#include "tools/datafiles/safe_files.h"

#include <cstdio>

namespace mod {

using namespace vorn::format;

std::string join(const std::string &dir, const std::string &name)
{
    // This test also makes sure that dir.back() below has a character to look at.
    if (dir.empty() || dir == ".")
        return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

namespace {

// A data file's first `most` bytes: the game reads no further.
bool read_one(const std::string &path, size_t most, datafiles::bytes &file, std::string &problem)
{
    // Tells whether the file ended within the limit; it is not looked at, as a longer file is
    // simply cut.
    bool whole;
    std::string why;
    if (datafiles::read_regular(path, most, file, whole, why))
        return true;
    problem = path + ": " + why;
    return false;
}

}

bool read_sets(const std::string &dir, sets &out, std::string &problem)
{
    struct set_file {
        const char *name;
        bitmaps *into;
        int least;
    };
    const set_file files[] = {
        {vorn::format::TILES_FILE, &out.tiles, 1},
        {vorn::format::OBJECTS_FILE, &out.objects, 1},
        {vorn::format::MISC_FILE, &out.misc, MISC_BITMAPS_NEEDED},
    };
    datafiles::bytes file;
    std::string why;
    std::string path = join(dir, vorn::format::PALETTE_FILE);
    if (!read_one(path, PALETTE_BYTES, file, problem))
        return false;
    // read_one puts the path in its own message, but the datafiles readers give only the reason,
    // so the path is added here.
    if (!datafiles::read_palette_file(file, out.dac, why)) {
        problem = path + ": " + why;
        return false;
    }
    for (const set_file &f : files) {
        path = join(dir, f.name);
        if (!read_one(path, static_cast<size_t>(set_file_bytes(MAX_SET_BITMAPS)), file, problem))
            return false;
        if (!datafiles::read_set_file(file, *f.into, why)) {
            problem = path + ": " + why;
            return false;
        }
        if (static_cast<int>(f.into->size()) < f.least) {
            problem = path + ": " + std::to_string(f.into->size()) + " bitmaps, fewer than the " +
                      std::to_string(f.least) + " the game draws";
            return false;
        }
    }
    // The unit file is read as it goes: a block may declare more bitmaps
    // than the 160 kept, and those are skipped unread.
    path = join(dir, vorn::format::GUYS_FILE);
    std::FILE *guys = datafiles::open_regular(path, why);
    // When the file did not open, read_guy_file is not called and why still holds the reason from
    // the opening. The file is closed before ok is tested, so that both ways out close it.
    bool ok = guys && datafiles::read_guy_file(guys, out.guys, why);
    if (guys)
        (void)std::fclose(guys);   // only read: closing it loses nothing
    if (!ok) {
        problem = path + ": " + why;
        return false;
    }
    return true;
}

bool read_map(const std::string &path, const sets &s, datafiles::map_layers &map, std::string &problem)
{
    datafiles::bytes file;
    return read_one(path, MAP_FILE_BYTES, file, problem) && check_map(path, file, s, map, problem);
}

bool check_map(const std::string &path, const datafiles::bytes &file, const sets &s, datafiles::map_layers &map,
               std::string &problem)
{
    if (!datafiles::read_map_file(file, map)) {
        problem = path + ": " + std::to_string(file.size()) + " bytes, shorter than a map's " +
                  std::to_string(MAP_FILE_BYTES);
        return false;
    }
    for (int i = 0; i < MAP_LAYER_BYTES; i++) {
        // Column, then row: i = MAP_SIDE + 2 is named 2,1.
        std::string square =
            path + ", square " + std::to_string(i % MAP_SIDE) + "," + std::to_string(i / MAP_SIDE) + ": ";
        // Tiles count from 0, so with 50 tiles code 49 is the last.
        if (map.tiles[i] >= s.tiles.size()) {
            problem = square + "tile " + std::to_string(map.tiles[i]) + " beyond the " +
                      std::to_string(s.tiles.size()) + " tiles of the set";
            return false;
        }
        // Here the count itself passes: with 50 objects, code 50 is taken and 51 refused. Code 0
        // passes too.
        if (map.objects[i] > s.objects.size()) {
            problem = square + "object " + std::to_string(map.objects[i]) + " beyond the " +
                      std::to_string(s.objects.size()) + " objects of the set";
            return false;
        }
        // Code 0 passes as well; code n stands for unit type n - 1.
        if (map.units[i] > s.unit_codes()) {
            problem = square + "unit " + std::to_string(map.units[i]) + ", not a unit type of a map (1 to " +
                      std::to_string(s.unit_codes()) + ")";
            return false;
        }
    }
    return true;
}

const char *side_of(int code)
{
    // The unit type table: type n - 1 of map code n; the even types are
    // the player's.
    return code % 2 ? "player" : "computer";
}

picture world_picture(const sets &s, const datafiles::map_layers &map)
{
    // One bitmap for each unit type, in the order of guys, so that a type's number is its index
    // here. Each block must reach as far as STANDING_FRAME, as the index is not checked.
    std::vector<session::square_bitmap> standing;
    for (const bitmaps &block : s.guys)
        standing.push_back(block[STANDING_FRAME]);
    picture pic;
    pic.w = pic.h = session::WORLD_PIXELS;
    // The layers go in as bare pointers without lengths, so the map should have been through
    // check_map with these same sets.
    pic.pixels =
        session::draw_world(s.tiles, s.objects, standing, {map.tiles.data(), map.objects.data(), map.units.data()});
    return pic;
}

}
