// The world's three layers and the map file that fills them.
#include "world/world.h"

#include "core/core.h"
#include "path/path.h"
#include "units/units.h"
#include "world/formats.h"

#include <cstdio>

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
    guymap = static_cast<guy_type **>(mymalloc(static_cast<long>(memsize) * sizeof(guy_type *)));
    if (!guymap)
        error("Error allocating guymap memory.");
}

void load_maps(const char *filename)
{
    std::FILE *fp = std::fopen(filename, "rb");
    if (!fp) {
        debug("Filename = [%s]", filename);
        error("Error opening map file.");
    }
    // The layers follow each other in the file: tiles, objects, units.
    static_assert(format::MAP_LAYER_BYTES == WORLD_SQUARES, "a map layer holds the world");
    if (std::fread(tilemap, 1, memsize, fp) != static_cast<size_t>(memsize))
        error("Error reading tile map file.");
    if (std::fread(objmap, 1, memsize, fp) != static_cast<size_t>(memsize))
        error("Error reading object map file.");
    unsigned char *units = static_cast<unsigned char *>(mymalloc(memsize));
    if (!units)
        error("Error allocating array memory.");
    if (std::fread(units, 1, memsize, fp) != static_cast<size_t>(memsize))
        error("Error reading guy map file.");
    std::fclose(fp);

    // The drawing and the units index the sets and the type table with these
    // codes unchecked, so a map that names what the sets cannot serve stops
    // here: a tile beyond the tile set, an object beyond the object set, a
    // unit of a type without a sprite block or without attributes.
    for (int i = 0; i < memsize; i++) {
        if (tilemap[i] >= totaltiles)
            error("Error tile code beyond the tile set in map file.");
        if (objmap[i] > totalobjects)
            error("Error object code beyond the object set in map file.");
        if (units[i] != 0 && (units[i] > guytypes || units[i] > DEFINED_GUY_TYPES))
            error("Error unknown guy type in map file.");
    }

    guys = nullptr;
    for (int i = 0; i < memsize; i++) {
        if (units[i] != 0)
            add_guy(static_cast<unsigned char>(units[i] - 1), i % width, i / width);
        else
            guymap[i] = nullptr;
    }
    myfree(units);
    mark_regions();
}

void mark_regions()
{
    if (!regionmap) {
        regionmap = static_cast<unsigned short *>(mymalloc(static_cast<long>(memsize) * sizeof(unsigned short)));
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
    myfree(guymap);
    myfree(tilemap);
    myfree(objmap);
    myfree(regionmap);
    regionmap = nullptr;
    forget_layout();
}

}
