/*
 * Draws a battle's ground, objects and units into the per-square arrays of one shared World, each
 * pass building on what earlier ones left. `grass` writes every tile, so it has to come before
 * `road`. `road` marks its squares in `keep`, and `woods` and `scatter` pass over those. Lists
 * built by `rank` and `band` go onto the map through `place`, and `finish` turns the World into
 * bytes.
 */
#include "tools/mkdata/painters.h"

#include "session/base/say.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace mk {

void grass(World &w, uint32_t seed)
{
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int lush = smooth(x, y, 10, 100, seed + 1);
            int flowers = smooth(x, y, 5, 100, seed + 2);
            // Lush ground wins over flowers where both run high; plain grass is one of four
            // consecutive codes from GRASS1.
            int t = lush > 170 ? tile::LUSH : flowers > 205 ? tile::MEADOW : tile::GRASS1 + pick(4, x, y, seed + 3);
            if (pick(120, x, y, seed + 4) == 0)
                t = tile::EARTH;
            w.tile[w.at(x, y)] = static_cast<uint8_t>(t);
        }
}

// Distances are compared squared, so no root is needed: a `half16` of 24 reaches one and a half
// squares and is tested as 576.
void road(World &w, const std::vector<Pt> &pts, int half16)
{
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++)
            if (path_dist2(x, y, pts) <= static_cast<long>(half16) * half16) {
                int s = w.at(x, y);
                // Water and fords keep their own tile, yet are still marked `keep`, so `woods` and
                // `scatter` plant nothing on a crossing.
                if (!w.water(x, y) && w.tile[s] != tile::FORD)
                    w.tile[s] = tile::ROAD;
                w.keep[s] = 1;
            }
}

void woods(World &w, uint32_t seed, int threshold, int density)
{
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int s = w.at(x, y);
            if (w.keep[s] || w.object[s] || w.tile[s] == tile::ROAD || w.tile[s] == tile::FORD)
                continue;
            int wood = smooth(x, y, 10, 100, seed) + smooth(x, y, 5, 100, seed + 1) / 3;
            int r = pick(100, x, y, seed + 2);
            // With a `density` of 10 or more, a square inside the wood that misses this test also
            // fails the next one and stays bare, so bushes grow only on the fringe, up to 20 below
            // the threshold.
            if (wood > threshold && r < density) {
                int kind = smooth(x, y, 20, 100, seed + 3);
                int t = kind > 130 ? obj::PINE : obj::OAK;
                if (pick(6, x, y, seed + 4) == 0)
                    t = obj::BIRCH;
                w.put(x, y, t);
            } else if (wood > threshold - 20 && r < 10) {
                w.put(x, y, pick(3, x, y, seed + 5) ? obj::BUSH : obj::BERRYBUSH);
            }
        }
}

void scatter(World &w, uint32_t seed, int one_in)
{
    const int lone[6] = {obj::OAK, obj::BIRCH, obj::STUMP, obj::BUSH, obj::STONES, obj::DEADTREE};
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int s = w.at(x, y);
            if (w.keep[s] || w.object[s] || w.tile[s] == tile::ROAD || w.tile[s] == tile::FORD)
                continue;
            if (pick(one_in, x, y, seed) == 0)
                w.put(x, y, lone[pick(6, x, y, seed + 1)]);
        }
}

void water_at(World &w, int x, int y, uint32_t seed) { w.put(x, y, obj::WATER1 + pick(3, x, y, seed)); }

void place(World &w, const std::vector<Unit> &units)
{
    // When two units share a square, the later one in the list replaces the earlier.
    for (const Unit &u : units) {
        w.clear(u.x, u.y);
        w.unit[w.at(u.x, u.y)] = u.code;
    }
}

void rank(std::vector<Unit> &out, int x, int y, int dx, int dy, int count, uint8_t code)
{
    for (int i = 0; i < count; i++)
        out.push_back({x + i * dx, y + i * dy, code});
}

void band(std::vector<Unit> &out, int x, int y, int cols, int step, int dy, int swords, int bows, bool player)
{
    for (int k = 0; k < swords + bows; k++) {
        uint8_t code = k < swords ? (player ? P_SWORD : C_SWORD) : (player ? P_BOW : C_BOW);
        // With `cols` 4, `step` 2 and `dy` -1, k = 5 lands at (x + 2, y - 2). Archers carry on the
        // same count, so they fill up a row the swordsmen left short. `cols` must not be 0.
        out.push_back({x + k % cols * step, y + dy * (k / cols) * step, code});
    }
}

void clear_under(World &w, const std::vector<Unit> &units)
{
    for (const Unit &u : units)
        w.clear(u.x, u.y);
}

toml::array side_list(const std::vector<Unit> &units)
{
    toml::array out;
    for (const Unit &u : units) {
        // Relies on the unit codes running in pairs by kind: 1 and 2, 3 and 4, then the casters.
        const char *kind = u.code <= C_SWORD ? "swordsman" : u.code <= C_BOW ? "archer" : "caster";
        out.push_back(toml::array{u.x, u.y, kind});
    }
    return out;
}

std::vector<uint8_t> finish(World &w, const char *name)
{
    shores(w);
    std::string problem;
    if (!all_reachable(w, problem)) {
        session::say("vorn-mkdata: battle %s: %s\n", name, problem.c_str());
        std::exit(1);
    }
    return map_bytes(w);
}

}
