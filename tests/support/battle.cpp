#include "battle.h"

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
        free_guys(guys);
        free_shot(projectile);
        myfree(guy_attributes);
    }
    guys = nullptr;
    projectile = nullptr;
    nguys = pguys = cguys = 0;
    std::memset(tilemap, 0, memsize);
    std::memset(objmap, 0, memsize);
    for (int i = 0; i < memsize; i++)
        guymap[i] = nullptr;
    guytypes = 6;
    totaltiles = 2;
    totalobjects = 2;
    init_guyattr();
    initselection();
    usercommand = 0;
    mousehit = 0;
    AITOG = 65535;
    for (char &k : keys)
        k = 0;
}

vorn::guy_type *place(int x, int y, int type)
{
    vorn::add_guy(static_cast<unsigned char>(type), x, y);
    return vorn::guys;
}

void put_object(int x, int y, unsigned char code)
{
    vorn::objmap[y * 100 + x] = code;
}

void draw_pass(int mapx, int mapy)
{
    vorn::erasemouse();
    vorn::drawstatpanel();
    vorn::drawdithmap();
    vorn::drawscreen(mapx, mapy, HiddenPageOffs);
    vorn::drawguys(mapx, mapy, HiddenPageOffs);
    vorn::drawprojectiles(mapx, mapy, HiddenPageOffs);
    vorn::drawmouse(mapx, mapy);
    x_page_flip(0, 0);
}

std::vector<vorn::coords> nodes(const vorn::path_type *path)
{
    std::vector<vorn::coords> out;
    if (!path)
        return out;
    unsigned length = vorn::pathlength(path);
    for (unsigned k = 0; k < length; k += 2)
        out.push_back({path[2 + k], path[3 + k]});
    return out;
}

}
