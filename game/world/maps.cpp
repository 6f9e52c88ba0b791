// The world's three layers and the map file that fills them.
#include "game/world/world.h"

#include "game/core/core.h"
#include "game/path/path.h"
#include "game/units/units.h"
#include "game/world/formats.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace vorn {

int width, height, memsize;
unsigned char *tilemap;
unsigned char *objmap;
guy_type **guymap;
unsigned short *regionmap;

void init_maps()
{
    width = WORLD_SIZE;
    height = WORLD_SIZE;
    memsize = WORLD_SQUARES;
    tilemap = static_cast<unsigned char *>(mymalloc(memsize));
    if (!tilemap)
        error("Error allocating map memory.\n");
    objmap = static_cast<unsigned char *>(mymalloc(memsize));
    if (!objmap)
        error("Error allocating object memory.\n");
    // A table of pointers, one a square.
    // NOLINTNEXTLINE(bugprone-sizeof-expression)
    guymap = static_cast<guy_type **>(mymalloc(static_cast<long>(memsize * sizeof(guy_type *))));
    if (!guymap)
        error("Error allocating guymap memory.");
}

void load_maps(const char *filename)
{
    open_file file(filename);
    std::FILE *fp = file.fp;
    if (!fp) {
        debug("Filename = [%s]", filename);
        load_problem(filename, "cannot open it: %s", file.failure().c_str());
        error("Error opening map file.");
    }
    // The layers follow each other in the file: tiles, objects, units.
    static_assert(format::MAP_LAYER_BYTES == WORLD_SQUARES, "a map layer holds the world");
    auto ends = [&](size_t before, size_t got, const char *layer) {
        load_problem_reading(filename, fp, "the map ends after %zu of %d bytes, in the %s layer", before + got,
                             format::MAP_FILE_BYTES, layer);
    };
    size_t got = std::fread(tilemap, 1, memsize, fp);
    if (got != static_cast<size_t>(memsize)) {
        ends(0, got, "tile");
        error("Error reading tile map file.");
    }
    got = std::fread(objmap, 1, memsize, fp);
    if (got != static_cast<size_t>(memsize)) {
        ends(memsize, got, "object");
        error("Error reading object map file.");
    }
    // The unit layer's buffer goes back also when the map is refused.
    std::unique_ptr<unsigned char, void (*)(void *)> held(static_cast<unsigned char *>(mymalloc(memsize)), myfree);
    unsigned char *units = held.get();
    if (!units) {
        load_problem(filename, "no memory for the unit layer");
        error("Error allocating array memory.");
    }
    got = std::fread(units, 1, memsize, fp);
    if (got != static_cast<size_t>(memsize)) {
        ends(2 * static_cast<size_t>(memsize), got, "unit");
        error("Error reading guy map file.");
    }
    file.close();

    // The drawing and the units index the sets and the type table with these
    // codes unchecked, so a map that names what the sets cannot serve stops
    // here: a tile beyond the tile set, an object beyond the object set, a
    // unit of a type without a sprite block or without attributes.
    const int unit_kinds = guytypes < format::UNIT_TYPES ? guytypes : format::UNIT_TYPES;
    for (int i = 0; i < memsize; i++) {
        if (tilemap[i] >= totaltiles) {
            load_problem(filename, "tile code %d on square (%d, %d); the tile set holds 0 to %d", tilemap[i], i % width,
                         i / width, totaltiles - 1);
            error("Error tile code beyond the tile set in map file.");
        }
        if (objmap[i] > totalobjects) {
            load_problem(filename, "object code %d on square (%d, %d); the object set holds 1 to %d", objmap[i],
                         i % width, i / width, totalobjects);
            error("Error object code beyond the object set in map file.");
        }
        if (units[i] != 0 && units[i] > unit_kinds) {
            load_problem(filename, "unit byte %d on square (%d, %d); the unit types are 1 to %d", units[i], i % width,
                         i / width, unit_kinds);
            error("Error unknown guy type in map file.");
        }
    }

    guys = nullptr;
    for (int i = 0; i < memsize; i++) {
        if (units[i] != 0)
            add_guy(static_cast<unsigned char>(units[i] - 1), i % width, i / width);
        else
            guymap[i] = nullptr;
    }
    held.reset();
    mark_regions();
}

void mark_regions()
{
    if (!regionmap) {
        regionmap = static_cast<unsigned short *>(mymalloc(static_cast<long>(memsize * sizeof(unsigned short))));
        if (!regionmap)
            error("Error allocating region memory.");
    }
    forget_layout();
    for (int i = 0; i < memsize; i++)
        regionmap[i] = 0;
    // Each square without an object and without a region yet starts a new
    // one, which spreads to every such square that it touches.
    static int pending[WORLD_SQUARES];
    unsigned short regions = 0;
    for (int first = 0; first < memsize; first++) {
        if (objmap[first] || regionmap[first])
            continue;
        regionmap[first] = ++regions;
        int waiting = 0;
        pending[waiting++] = first;
        while (waiting) {
            int s = pending[--waiting];
            int x = s % WORLD_SIZE, y = s / WORLD_SIZE;
            for (int ny = y - 1; ny <= y + 1; ny++) {
                for (int nx = x - 1; nx <= x + 1; nx++) {
                    if (nx < 0 || nx >= WORLD_SIZE || ny < 0 || ny >= WORLD_SIZE)
                        continue;
                    int n = ny * WORLD_SIZE + nx;
                    if (objmap[n] || regionmap[n])
                        continue;
                    regionmap[n] = regions;
                    pending[waiting++] = n;
                }
            }
        }
    }
}

void free_maps()
{
    stop_route_workers();
    myfree(guymap);
    myfree(tilemap);
    myfree(objmap);
    myfree(regionmap);
    regionmap = nullptr;
    forget_layout();
}

}
