// The further battles, each a map of its own on the default sets: a fort
// held against a larger army, an ambush in a forest, islands joined by
// fords, and two equal armies on an open field. In every one the player's
// army starts in the top-left corner, where the view opens.
#include "battles.h"

#include "terrain.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace mk {

namespace {

// Map unit codes.
enum : uint8_t { P_SWORD = 1, C_SWORD = 2, P_BOW = 3, C_BOW = 4, P_STAFF = 5, C_STAFF = 6 };

struct Unit {
    int x, y;
    uint8_t code;
};

// Grass of four kinds with meadows and a little earth, from a seed.
void grass(World &w, uint32_t seed)
{
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int lush = smooth(x, y, 10, 100, seed + 1);
            int flowers = smooth(x, y, 5, 100, seed + 2);
            int t = lush > 170 ? tile::LUSH : flowers > 205 ? tile::MEADOW : tile::GRASS1 + pick(4, x, y, seed + 3);
            if (pick(120, x, y, seed + 4) == 0)
                t = tile::EARTH;
            w.tile[w.at(x, y)] = static_cast<uint8_t>(t);
        }
}

void road(World &w, const std::vector<Pt> &pts, int half16)
{
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++)
            if (path_dist2(x, y, pts) <= static_cast<long>(half16) * half16) {
                int s = w.at(x, y);
                if (!w.water(x, y) && w.tile[s] != tile::FORD)
                    w.tile[s] = tile::ROAD;
                w.keep[s] = 1;
            }
}

// Trees where the noise is high, as thick as `density` (0..100) in the
// middle of a wood; squares kept clear stay clear.
void woods(World &w, uint32_t seed, int threshold, int density)
{
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int s = w.at(x, y);
            if (w.keep[s] || w.object[s] || w.tile[s] == tile::ROAD || w.tile[s] == tile::FORD)
                continue;
            int wood = smooth(x, y, 10, 100, seed) + smooth(x, y, 5, 100, seed + 1) / 3;
            int r = pick(100, x, y, seed + 2);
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

// Now and then a lone tree, bush, stump or stone in the open.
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
    for (const Unit &u : units) {
        w.clear(u.x, u.y);
        w.unit[w.at(u.x, u.y)] = u.code;
    }
}

// Ranks of one kind: `count` units from (x, y), `step` apart along (dx, dy).
void rank(std::vector<Unit> &out, int x, int y, int dx, int dy, int count, uint8_t code)
{
    for (int i = 0; i < count; i++)
        out.push_back({x + i * dx, y + i * dy, code});
}

std::vector<uint8_t> finish(World &w, const char *name)
{
    shores(w);
    std::string problem;
    if (!all_reachable(w, problem)) {
        std::fprintf(stderr, "vorn-mkdata: battle %s: %s\n", name, problem.c_str());
        std::exit(1);
    }
    return map_bytes(w);
}

// A river along a line of points, `half16` sixteenths of a square to each
// side of it, a little ragged; fords, `ford` squares across, where it
// passes the given points.
void river(World &w, const std::vector<Pt> &line, int half16, const std::vector<Pt> &fords, int ford, uint32_t seed)
{
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int half = half16 + smooth(x, y, 5, 100, seed) / 24 - 5;
            if (path_dist2(x, y, line) <= static_cast<long>(half) * half)
                water_at(w, x, y, seed + 1);
        }
    for (const Pt &f : fords)
        for (int y = f.y - ford; y <= f.y + ford; y++)
            for (int x = f.x - ford; x <= f.x + ford; x++)
                if (w.water(x, y) && (x - f.x) * (x - f.x) + (y - f.y) * (y - f.y) <= ford * ford) {
                    w.clear(x, y);
                    w.tile[w.at(x, y)] = tile::FORD;
                    w.keep[w.at(x, y)] = 1;
                }
}

// ---- The first lesson ---------------------------------------------------------

// Thirteen scattered in pairs about their camp in the north-west; seven
// raiders in the far south-east, who come round a lake and through the
// copses: gathered, the army beats them; left where they stand, the pairs
// fall one after another.
std::vector<uint8_t> lesson()
{
    World w;
    grass(w, 6001);
    // The lake in the middle, its shore ragged.
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int dx = (x - 52) * 16, dy = (y - 52) * 16;
            int r = 22 * 16 + smooth(x, y, 10, 100, 6005) / 4 - 32;
            if (dx * dx + dy * dy <= r * r)
                water_at(w, x, y, 6006);
        }
    w.protect(6, 6, 8);
    // Lone trees and bushes all over: they break a column into files.
    scatter(w, 6201, 10);

    std::vector<Unit> u = {
        {0, 0, P_SWORD},  {0, 1, P_SWORD}, {5, 0, P_BOW},   {5, 1, P_SWORD},  {10, 0, P_SWORD},
        {10, 1, P_STAFF}, {0, 5, P_BOW},   {0, 6, P_SWORD}, {0, 10, P_SWORD}, {0, 9, P_SWORD},
        {5, 5, P_BOW},    {5, 6, P_STAFF},
        // The sentry by the camp's south-east corner, whom the raiders go
        // for first.
        {10, 10, P_SWORD},
    };
    rank(u, 80, 90, 2, 0, 4, C_SWORD);
    rank(u, 88, 90, 2, 0, 2, C_BOW);
    u.push_back({80, 92, C_BOW});
    place(w, u);
    return finish(w, "lesson");
}

// ---- The siege ---------------------------------------------------------------

// The player holds a small walled fort in the north-west with twelve
// against twenty-two: the walls keep the enemy to two gates, where the
// archers on the inside wait.
std::vector<uint8_t> siege()
{
    World w;
    grass(w, 2001);
    const int l = 1, t = 1, r = 15, b = 15;
    walls(w, l, t, r, b, {{r, 7}, {7, b}});
    w.protect(8, 8, 11);
    road(w, {{r, 8}, {30, 10}, {55, 12}, {80, 8}, {99, 6}}, 14);
    road(w, {{8, b}, {10, 30}, {12, 55}, {8, 80}, {6, 99}}, 14);
    road(w, {{30, 10}, {45, 45}, {55, 55}}, 12);
    road(w, {{10, 30}, {45, 45}}, 12);
    // Inside: huts along the north and west walls, stores, a well.
    for (const Pt &h : std::vector<Pt>{{3, 3}, {6, 3}, {3, 6}, {3, 11}})
        w.put(h.x, h.y, obj::HUT);
    w.put(12, 3, obj::CRATES);
    w.put(13, 3, obj::CRATES);
    w.put(3, 13, obj::CRATES);
    w.put(9, 5, obj::WELL);
    // The land around: woods to the north-east and south-west, the enemy's
    // camp on open ground to the south-east.
    w.protect(50, 50, 14);
    woods(w, 2101, 200, 70);
    scatter(w, 2201, 70);
    const Pt tents[] = {{42, 40}, {58, 41}, {40, 57}, {60, 60}, {50, 62}, {62, 50}};
    for (const Pt &p : tents)
        w.put(p.x, p.y, obj::TENT);

    std::vector<Unit> u;
    // The garrison: archers at both gates, swordsmen in the gates, casters
    // in the yard.
    rank(u, 12, 5, 0, 1, 3, P_BOW);
    rank(u, 5, 12, 1, 0, 3, P_BOW);
    u.push_back({13, 7, P_SWORD});
    u.push_back({13, 8, P_SWORD});
    u.push_back({7, 13, P_SWORD});
    u.push_back({8, 13, P_SWORD});
    rank(u, 9, 9, 1, 1, 2, P_STAFF);
    // The besiegers, round their camp.
    rank(u, 44, 44, 2, 0, 6, C_SWORD);
    rank(u, 44, 46, 2, 0, 6, C_SWORD);
    rank(u, 45, 50, 2, 0, 5, C_BOW);
    rank(u, 45, 54, 2, 0, 5, C_STAFF);
    place(w, u);
    return finish(w, "siege");
}

// ---- The ambush --------------------------------------------------------------

// A road through a thick forest. The player's archers and casters lie in
// clearings on both sides of it near the north-west; the enemy's column
// is on the road in the south-east and comes up it into them.
std::vector<uint8_t> ambush()
{
    World w;
    grass(w, 3001);
    const std::vector<Pt> track = {{2, 2}, {14, 12}, {28, 22}, {40, 36}, {52, 50}, {66, 62}, {80, 76}, {97, 97}};
    road(w, track, 22);
    // Clearings beside the road, each with a trail to it.
    const Pt clearings[] = {{20, 8}, {10, 20}, {34, 20}, {22, 32}};
    for (const Pt &c : clearings) {
        w.protect(c.x, c.y, 3);
        for (int y = c.y - 3; y <= c.y + 3; y++)
            for (int x = c.x - 3; x <= c.x + 3; x++)
                if (w.in(x, y) && pick(4, x, y, 3002) == 0)
                    w.tile[w.at(x, y)] = tile::MEADOW;
    }
    road(w, {{20, 8}, {14, 12}}, 12);
    road(w, {{10, 20}, {14, 12}}, 12);
    road(w, {{34, 20}, {32, 27}}, 12);
    road(w, {{22, 32}, {28, 22}}, 12);
    w.protect(5, 5, 5);
    w.protect(88, 88, 8);
    // The forest: thick but for the road, the clearings and a few glades.
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int s = w.at(x, y);
            if (w.keep[s] || w.tile[s] == tile::ROAD)
                continue;
            int r = pick(100, x, y, 3101);
            int kind = smooth(x, y, 20, 100, 3102);
            int thick = smooth(x, y, 10, 100, 3104) > 150 ? 80 : 35;
            if (r < thick)
                w.put(x, y, pick(7, x, y, 3103) == 0 ? obj::BIRCH : kind > 120 ? obj::PINE : obj::OAK);
            else if (r < thick + 6)
                w.put(x, y, obj::BUSH);
            else if (r < thick + 8)
                w.put(x, y, obj::DEADTREE);
        }
    std::vector<Unit> u;
    // The player: a few swordsmen astride the road, the shooters in the
    // clearings.
    u.push_back({6, 5, P_SWORD});
    u.push_back({7, 6, P_SWORD});
    u.push_back({5, 6, P_SWORD});
    u.push_back({6, 7, P_SWORD});
    rank(u, 19, 7, 1, 0, 3, P_BOW);
    rank(u, 9, 19, 1, 0, 3, P_BOW);
    rank(u, 33, 19, 1, 0, 2, P_STAFF);
    rank(u, 21, 31, 1, 0, 2, P_STAFF);
    // The enemy's column on the road, swordsmen first.
    rank(u, 66, 61, 1, 1, 5, C_SWORD);
    rank(u, 67, 61, 1, 1, 5, C_SWORD);
    rank(u, 72, 67, 1, 1, 4, C_BOW);
    rank(u, 73, 67, 1, 1, 4, C_BOW);
    rank(u, 77, 72, 1, 1, 3, C_STAFF);
    place(w, u);
    return finish(w, "ambush");
}

// ---- The fords -----------------------------------------------------------------

// A lake of islands: the player's in the north-west, the enemy's in the
// south-east, four more between, joined by shallow fords.
std::vector<uint8_t> fords()
{
    World w;
    grass(w, 4001);
    struct Island {
        Pt c;
        int r;
    };
    const Island isles[] = {
        {{11, 11}, 12}, {{48, 18}, 10}, {{20, 50}, 10}, {{52, 52}, 12}, {{85, 48}, 10}, {{50, 86}, 10}, {{86, 86}, 12},
    };
    // Water everywhere but on the islands, their shores ragged.
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            bool land = false;
            for (const Island &i : isles) {
                int dx = x - i.c.x, dy = y - i.c.y;
                int r = i.r * 16 + smooth(x, y, 5, 100, 4002) / 8 - 16;
                if (dx * dx * 256 + dy * dy * 256 <= r * r)
                    land = true;
            }
            if (!land)
                water_at(w, x, y, 4003);
        }
    // The fords between neighbouring islands, three squares wide.
    const int links[][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 6}, {5, 6}};
    for (const auto &k : links) {
        Pt a = isles[k[0]].c, b = isles[k[1]].c;
        for (int y = 0; y < W; y++)
            for (int x = 0; x < W; x++)
                if (seg_dist2(x, y, a, b) <= 20 * 20 && w.water(x, y)) {
                    w.clear(x, y);
                    w.tile[w.at(x, y)] = tile::FORD;
                }
    }
    for (const Island &i : isles)
        w.protect(i.c.x, i.c.y, 3);
    w.protect(6, 6, 5);
    w.protect(86, 86, 6);
    woods(w, 4101, 215, 60);
    scatter(w, 4201, 60);

    std::vector<Unit> u;
    rank(u, 9, 3, -1, 1, 6, P_SWORD);
    rank(u, 7, 3, -1, 1, 5, P_BOW);
    rank(u, 5, 3, -1, 1, 3, P_STAFF);
    rank(u, 90, 96, 1, -1, 6, C_SWORD);
    rank(u, 92, 96, 1, -1, 5, C_BOW);
    rank(u, 94, 96, 1, -1, 3, C_STAFF);
    w.put(1, 1, obj::TENT);
    w.put(97, 97, obj::TENT);
    place(w, u);
    return finish(w, "fords");
}

// ---- The field -----------------------------------------------------------------

// Two equal armies on open ground, each the other's mirror image across
// the diagonal from the north-east to the south-west.
std::vector<uint8_t> field()
{
    World w;
    grass(w, 5001);
    road(w, {{0, 20}, {40, 40}, {60, 60}, {99, 80}}, 12);
    w.protect(7, 7, 8);
    w.protect(92, 92, 8);
    scatter(w, 5101, 45);
    // The same objects on both halves, mirrored, so neither side has better
    // ground.
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++)
            if (x + y > W - 1) {
                int m = w.at(W - 1 - y, W - 1 - x);
                w.object[w.at(x, y)] = w.object[m];
            }
    std::vector<Unit> u;
    const int sword[][2] = {{10, 4}, {10, 6}, {9, 8}, {8, 9}, {6, 10}, {4, 10}};
    const int bow[][2] = {{8, 3}, {8, 5}, {7, 7}, {5, 8}, {3, 8}};
    const int staff[][2] = {{5, 3}, {4, 5}, {3, 4}};
    for (const auto &p : sword) {
        u.push_back({p[0], p[1], P_SWORD});
        u.push_back({W - 1 - p[1], W - 1 - p[0], C_SWORD});
    }
    for (const auto &p : bow) {
        u.push_back({p[0], p[1], P_BOW});
        u.push_back({W - 1 - p[1], W - 1 - p[0], C_BOW});
    }
    for (const auto &p : staff) {
        u.push_back({p[0], p[1], P_STAFF});
        u.push_back({W - 1 - p[1], W - 1 - p[0], C_STAFF});
    }
    place(w, u);
    return finish(w, "field");
}

}

std::vector<battle> make_battles()
{
    return {
        {"lesson", lesson()},
        {"siege", siege()},
        {"ambush", ambush()},
        {"fords", fords()},
        {"field", field()},
    };
}

}
