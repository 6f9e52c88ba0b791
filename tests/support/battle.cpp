/*
 * Brings the game's global state to an empty battle and lets a test fill it square by square. Call
 * fresh_battle first: it sets up the maps that put_object writes into.
 */
#include "tests/support/battle.h"

#include <cstring>
#include <vector>

namespace fixture {

namespace {
bool world_ready = false;
}

void fresh_battle()
{
    using namespace vorn;
    if (!world_ready) {
        init_maps();
        world_ready = true;
    } else {
        // From the second call on, the old units, shots and attributes are freed before new ones
        // are set up; the maps are kept and only cleared.
        free_guys(guys);
        free_shot(projectile);
        myfree(guy_attributes);
    }
    reset_battle();
    std::memset(tilemap, 0, memsize);
    std::memset(objmap, 0, memsize);
    mark_regions();
    for (int i = 0; i < memsize; i++)
        guymap[i] = nullptr;
    guytypes = 6;
    totaltiles = 2;
    totalobjects = 2;
    init_guyattr();
    for (char &k : keys)
        k = 0;
}

vorn::guy_type *place(int x, int y, int type)
{
    vorn::add_guy(static_cast<unsigned char>(type), x, y);
    // Relies on add_guy putting the new unit at the head of the list.
    return vorn::guys;
}

void put_object(int x, int y, unsigned char code)
{
    vorn::objmap[y * 100 + x] = code;
    vorn::mark_regions();
}

void draw_pass(int mapx, int mapy) { vorn::runpass(mapx, mapy, false); }

std::vector<vorn::coords> nodes(const vorn::path_type *path)
{
    std::vector<vorn::coords> out;
    if (!path)
        return out;
    for (unsigned k = 0; k < vorn::pathnodes(path); k++)
        out.push_back(vorn::pathnode(path, k));
    return out;
}

}
