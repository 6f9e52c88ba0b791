// The battle map, 100 x 100 squares: the player's company in the top-left
// corner, a river from a lake in the north-east to the south-west with three
// fords, a road from the company across the main ford to the enemy's walled
// fort in the south-east, forests, rocks and meadows in between.
#include "tools/mkdata/terrain.h"

#include "session/base/say.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace mk {

namespace {

const std::vector<Pt> RIVER = {{86, 14}, {74, 22}, {62, 30}, {50, 40}, {40, 50},
                               {31, 59}, {21, 70}, {12, 80}, {5, 91},  {0, 98}};
const Pt LAKE = {86, 11};
const Pt FORDS[3] = {{40, 50}, {65, 28}, {21, 70}};
const std::vector<Pt> MAIN_ROAD = {{0, 4}, {6, 8}, {14, 16}, {27, 35}, {40, 50}, {50, 61}, {58, 70}, {70, 70}};
const std::vector<Pt> NORTH_ROAD = {{70, 70}, {70, 50}, {67, 38}, {65, 28}, {62, 14}, {58, 0}};
const std::vector<Pt> WEST_ROAD = {{21, 70}, {30, 66}, {40, 50}};

// The fort: walls on these lines, gates in the middle of the north and
// west walls.
constexpr int FL = 60, FR = 80, FT = 60, FB = 80;

void ground(World &w)
{
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int lush = smooth(x, y, 10, 100, 1001);
            int bare = smooth(x, y, 10, 100, 1002);
            int flowers = smooth(x, y, 5, 100, 1003);
            int t;
            if (bare > 205)
                t = bare > 222 ? tile::EARTH : tile::GRAVEL;
            else if (lush > 165)
                t = tile::LUSH;
            else if (flowers > 200)
                t = tile::MEADOW;
            else
                t = tile::GRASS1 + pick(4, x, y, 1004);
            // A little earth scattered through the grass.
            if (t != tile::EARTH && pick(90, x, y, 1005) == 0)
                t = tile::EARTH;
            w.tile[w.at(x, y)] = static_cast<uint8_t>(t);
        }
}

void water(World &w)
{
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            long d2 = path_dist2(x, y, RIVER);
            int half = 22 + smooth(x, y, 5, 100, 1101) / 16;   // 1.4 to 2.9 squares, in 1/16
            int lx = (x - LAKE.x) * 16, ly = (y - LAKE.y) * 24;
            int lake = lx * lx + ly * ly;
            int lr = 10 * 16 + smooth(x, y, 5, 100, 1102) / 6;
            if (d2 <= static_cast<long>(half) * half || lake <= lr * lr)
                w.put(x, y, obj::WATER1 + pick(3, x, y, 1103));
        }
    // The fords: shallow crossings, drawn as ground.
    for (const Pt &f : FORDS)
        for (int y = f.y - 3; y <= f.y + 3; y++)
            for (int x = f.x - 3; x <= f.x + 3; x++)
                if (w.water(x, y) && (x - f.x) * (x - f.x) + (y - f.y) * (y - f.y) <= 5) {
                    w.object[w.at(x, y)] = 0;
                    w.tile[w.at(x, y)] = tile::FORD;
                }
}

void road(World &w, const std::vector<Pt> &pts)
{
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++)
            if (path_dist2(x, y, pts) <= 12 * 12) {
                int s = w.at(x, y);
                if (w.tile[s] != tile::FORD && !w.water(x, y))
                    w.tile[s] = tile::ROAD;
                w.keep[s] = 1;
            }
}

void fort(World &w)
{
    // Gates, two squares wide, in the middle of the north and west walls.
    walls(w, FL, FT, FR, FB, {{(FL + FR) / 2, FT}, {FL, (FT + FB) / 2}});
    // Inside: huts along the east and south walls, a well, stores.
    const int huts[][2] = {{77, 63}, {77, 66}, {77, 74}, {77, 77}, {63, 77}, {66, 77}, {73, 77}};
    for (const auto &h : huts)
        w.put(h[0], h[1], obj::HUT);
    w.put(70, 74, obj::WELL);
    w.put(63, 63, obj::CRATES);
    w.put(64, 63, obj::CRATES);
    w.put(74, 63, obj::CRATES);
    // The ground round the fort stays clear.
    for (int y = FT - 3; y <= FB + 3; y++)
        for (int x = FL - 3; x <= FR + 3; x++)
            if (w.in(x, y))
                w.keep[w.at(x, y)] = 1;
}

// Forests where one noise is high, thickest in their middles; pines in the
// north-east, birches here and there, bushes on the edges.
void forests(World &w)
{
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int s = w.at(x, y);
            if (w.keep[s] || w.object[s] || w.tile[s] == tile::FORD || w.tile[s] == tile::ROAD)
                continue;
            int wood = smooth(x, y, 10, 100, 1201) + smooth(x, y, 5, 100, 1202) / 3;   // 0..340
            int kind = smooth(x, y, 20, 100, 1203);
            int r = pick(100, x, y, 1204);
            if (wood > 215 && r < (wood - 215) * 2 + 30) {
                int t = kind > 140 ? obj::PINE : obj::OAK;
                if (pick(7, x, y, 1205) == 0)
                    t = obj::BIRCH;
                w.put(x, y, t);
            } else if (wood > 195 && r < 12) {
                w.put(x, y, pick(3, x, y, 1206) ? obj::BUSH : obj::BERRYBUSH);
            } else if (r == 0) {
                // A lone tree or stump in the open.
                const int lone[4] = {obj::OAK, obj::BIRCH, obj::STUMP, obj::BUSH};
                w.put(x, y, lone[pick(4, x, y, 1207)]);
            }
        }
}

void rocks(World &w)
{
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int s = w.at(x, y);
            if (w.keep[s] || w.object[s] || w.tile[s] == tile::FORD || w.tile[s] == tile::ROAD)
                continue;
            int stony = smooth(x, y, 10, 100, 1301);
            int r = pick(100, x, y, 1302);
            if (stony > 200 && r < 16) {
                w.put(x, y, r < 6 ? obj::BOULDER : obj::STONES);
                w.tile[s] = tile::GRAVEL;
            } else if (stony > 200 && r < 40) {
                w.tile[s] = tile::GRAVEL;
            } else if (r == 99 && pick(3, x, y, 1303) == 0) {
                w.put(x, y, obj::DEADTREE);
            }
        }
}

// The player's company: swordsmen in front towards the south-east, archers
// behind them, casters at the back; a camp at the corner.
void player(World &w)
{
    for (int y = 0; y <= 12; y++)
        for (int x = 0; x <= 12; x++)
            w.object[w.at(x, y)] = 0;
    const int sword[][2] = {{10, 3}, {10, 4}, {9, 5}, {8, 6}, {7, 7}, {6, 8}, {5, 9}, {4, 10}};
    const int bow[][2] = {{9, 2}, {8, 3}, {7, 4}, {6, 5}, {5, 6}, {4, 7}, {3, 8}};
    const int staff[][2] = {{6, 2}, {5, 3}, {4, 4}, {3, 5}, {2, 6}};
    for (const auto &p : sword)
        w.unit[w.at(p[0], p[1])] = 1;
    for (const auto &p : bow)
        w.unit[w.at(p[0], p[1])] = 3;
    for (const auto &p : staff)
        w.unit[w.at(p[0], p[1])] = 5;
    w.put(0, 0, obj::PINE);
    w.put(1, 0, obj::OAK);
    w.put(0, 1, obj::OAK);
    w.put(3, 0, obj::TENT);
    w.put(0, 9, obj::TENT);
    w.put(2, 2, obj::CRATES);
    w.put(12, 0, obj::BIRCH);
    w.put(0, 12, obj::BUSH);
}

// The computer's army: a garrison in the fort's yard and a camp before its
// west gate.
void computer(World &w)
{
    const int yard[][3] = {
        {68, 62, 2}, {71, 62, 2}, {66, 64, 2}, {73, 64, 2}, {62, 68, 2}, {62, 73, 2}, {69, 66, 4},
        {72, 66, 4}, {66, 70, 4}, {74, 70, 4}, {69, 70, 6}, {71, 72, 6}, {67, 73, 6},
    };
    const int camp[][3] = {
        {55, 67, 2}, {55, 70, 2}, {55, 73, 2}, {56, 65, 2}, {56, 75, 2}, {53, 68, 4},
        {53, 72, 4}, {52, 66, 4}, {52, 74, 4}, {50, 69, 6}, {50, 71, 6}, {49, 73, 6},
    };
    for (const auto &u : yard)
        w.unit[w.at(u[0], u[1])] = static_cast<uint8_t>(u[2]);
    for (const auto &u : camp) {
        w.unit[w.at(u[0], u[1])] = static_cast<uint8_t>(u[2]);
        w.object[w.at(u[0], u[1])] = 0;
    }
    const int tents[][2] = {{51, 63}, {48, 66}, {47, 72}, {51, 77}};
    for (const auto &t : tents)
        w.put(t[0], t[1], obj::TENT);
}

}

std::vector<uint8_t> make_map()
{
    World w;
    ground(w);
    water(w);
    road(w, MAIN_ROAD);
    road(w, NORTH_ROAD);
    road(w, WEST_ROAD);
    fort(w);
    w.protect(8, 8, 7);
    forests(w);
    rocks(w);
    player(w);
    computer(w);
    shores(w);
    std::string problem;
    if (!all_reachable(w, problem)) {
        session::say("vorn-mkdata: the default battle: %s\n", problem.c_str());
        std::exit(1);
    }
    return map_bytes(w);
}

}
