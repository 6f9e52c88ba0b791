// The further battles, each a map of its own on the default sets, and the
// ladder that puts them in order with the default battle: a first lesson,
// an islet to take, an open field, a farmstead to relieve, an ambush in a
// forest and a fort held against a larger army. In every one the player's
// army starts in the top-left corner, where the view opens (in the relief,
// all but the farmstead's garrison).
#include "tools/mkdata/battles.h"

#include "tools/mkdata/terrain.h"

#include "session/store/toml_text.h"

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

// ---- The first lesson ---------------------------------------------------------

// Thirteen scattered in pairs about their camp in the north-west; seven
// raiders in the far south-east, who come round a great lake and through
// the copses, some twenty seconds away: gathered, the army beats them; left
// where they stand, the pairs fall one after another.
std::vector<uint8_t> lesson()
{
    World w;
    grass(w, 6001);
    // The lake in the middle, its shore ragged.
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int dx = (x - 52) * 16, dy = (y - 52) * 16;
            int r = 38 * 16 + smooth(x, y, 10, 100, 6005) / 4 - 32;
            if (dx * dx + dy * dy <= r * r)
                water_at(w, x, y, 6006);
        }
    w.protect(6, 6, 8);
    // Lone trees and bushes all over: they break a column into files.
    scatter(w, 6201, 10);

    std::vector<Unit> u = {
        {0, 0, P_SWORD},
        {0, 1, P_SWORD},
        {5, 0, P_BOW},
        {5, 1, P_SWORD},
        {10, 0, P_SWORD},
        {10, 1, P_STAFF},
        {0, 5, P_BOW},
        {0, 6, P_SWORD},
        {0, 10, P_SWORD},
        {0, 9, P_SWORD},
        {5, 5, P_BOW},
        {5, 6, P_STAFF},
        // The sentry by the camp's south-east corner, whom the raiders go
        // for first.
        {10, 10, P_SWORD},
    };
    rank(u, 84, 94, 2, 0, 4, C_SWORD);
    rank(u, 92, 94, 2, 0, 2, C_BOW);
    u.push_back({84, 96, C_BOW});
    place(w, u);
    return finish(w, "lesson");
}

// ---- The siege ---------------------------------------------------------------

// Thirteen posted round the walls of a small fort in the north-west, with
// one gate in its east wall near the south-east tower, against forty
// camped to the south-east. The enemy comes in by the gate, and its
// archers shoot over the walls: the garrison holds best gathered in the
// north-west corner of the yard, where no archer outside is within
// bowshot, or just inside the gate; left at its posts, or along the west
// wall, it falls.
std::vector<uint8_t> siege()
{
    World w;
    grass(w, 2001);
    const int side = 11;   // the walls on 0 and 11: the yard fills the view
    const int l = 0, t = 0, r = side, b = side;
    walls(w, l, t, r, b, {{r, r - 4}});
    w.protect(side / 2, side / 2, side / 2 + 3);
    road(w, {{r, r - 4}, {24, 14}, {40, 30}, {62, 60}}, 14);
    road(w, {{24, 14}, {50, 10}, {80, 8}, {99, 6}}, 12);
    w.put(3, 3, obj::HUT);
    w.put(7, 3, obj::HUT);
    w.put(3, 7, obj::HUT);
    w.put(7, 6, obj::WELL);
    w.protect(63, 63, 14);
    woods(w, 2101, 200, 70);
    scatter(w, 2201, 70);
    const Pt tents[] = {{52, 52}, {68, 53}, {50, 69}, {70, 72}, {60, 74}, {72, 62}};
    for (const Pt &p : tents)
        w.put(p.x, p.y, obj::TENT);

    std::vector<Unit> u;
    // The garrison at its posts, a square inside the walls, and two casters
    // in the yard.
    const int q = side - 1;   // the last square inside
    const int post[][3] = {{2, 1, P_BOW},   {5, 1, P_SWORD}, {8, 1, P_BOW},  {q, 2, P_SWORD}, {q, 5, P_BOW},
                           {q, 8, P_SWORD}, {8, q, P_SWORD}, {6, q, P_BOW},  {3, q, P_SWORD}, {1, 9, P_BOW},
                           {1, 7, P_STAFF}, {1, 4, P_SWORD}, {5, 5, P_STAFF}};
    for (const auto &k : post)
        u.push_back({k[0], k[1], static_cast<uint8_t>(k[2])});
    // The besiegers round their camp: twenty swordsmen, then twenty
    // archers.
    for (int k = 0; k < 40; k++)
        u.push_back({55 + k % 6 * 3, 57 + k / 6 * 3, k < 20 ? C_SWORD : C_BOW});
    place(w, u);
    return finish(w, "siege");
}

// ---- The ambush --------------------------------------------------------------

// A road through a thick forest from the north-west corner to the open
// ground in the south-east. The army halts on it in the corner; two bands
// lie in clearings of the forest to either side, close by, and fall on it
// from both sides at once: there is time to close up, and none to go
// anywhere.
std::vector<uint8_t> ambush()
{
    World w;
    grass(w, 3001);
    const int reach = 40;   // the forest's extent, along the diagonal
    const std::vector<Pt> track = {{1, 1}, {10, 9}, {22, 20}, {32, 33}, {44, 46}, {60, 60}};
    road(w, track, 22);
    // The bands' clearings, and the trails from them to the road.
    const int c = 28;
    const Pt clearings[] = {{c, 4}, {4, c}};
    for (const Pt &k : clearings)
        w.protect(k.x, k.y, 3);
    road(w, {{c, 4}, {c - 6, 8}, {12, 11}}, 12);
    road(w, {{4, c}, {8, c - 6}, {11, 12}}, 12);
    w.protect(5, 5, 4);
    // The forest: thick everywhere off the road within its reach.
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int s = w.at(x, y);
            if (w.keep[s] || w.tile[s] == tile::ROAD || x + y > 2 * reach + smooth(x, y, 5, 100, 3105) / 16)
                continue;
            int kind = smooth(x, y, 20, 100, 3102);
            w.put(x, y, pick(7, x, y, 3103) == 0 ? obj::BIRCH : kind > 120 ? obj::PINE : obj::OAK);
        }
    scatter(w, 3201, 60);
    std::vector<Unit> u;
    // The column on the road.
    const int col[][3] = {{2, 2, P_SWORD}, {3, 3, P_SWORD}, {4, 4, P_SWORD}, {5, 5, P_SWORD}, {6, 6, P_SWORD},
                          {7, 7, P_SWORD}, {3, 2, P_BOW},   {4, 3, P_BOW},   {5, 4, P_BOW},   {6, 5, P_BOW},
                          {2, 3, P_STAFF}, {3, 4, P_STAFF}, {4, 5, P_STAFF}, {5, 6, P_BOW}};
    for (const auto &k : col)
        u.push_back({k[0], k[1], static_cast<uint8_t>(k[2])});
    // Each band: five swordsmen and four archers round its clearing.
    for (int k = 0; k < 9; k++) {
        uint8_t code = k < 5 ? C_SWORD : C_BOW;
        int dx = k % 3 - 1, dy = k / 3 - 1;
        u.push_back({c + dx, 4 + dy, code});
        u.push_back({4 + dy, c + dx, code});
    }
    place(w, u);
    return finish(w, "ambush");
}

// ---- The relief ----------------------------------------------------------------

// Seven hold a walled farmstead in the middle of the map against a host
// camped to its south-east, who go for them at once (the garrison stands
// in the lowest rows of the player's units); the column of nine in the
// north-west must get there before the farmstead falls, and fall on the
// host while it is busy at the gates.
std::vector<uint8_t> relief()
{
    World w;
    grass(w, 7001);
    const int l = 44, t = 44, r = 52, b = 52;
    walls(w, l, t, r, b, {{l, t + 3}, {l + 3, t}});
    w.put(l + 6, t + 6, obj::HUT);
    w.put(l + 2, t + 6, obj::CRATES);
    road(w, {{1, 0}, {11, 10}, {20, 16}, {l - 1, t + 4}}, 12);
    road(w, {{l + 4, t - 1}, {l + 4, t - 6}, {60, 20}, {90, 10}}, 12);
    w.protect(6, 6, 8);
    w.protect(75, 75, 8);
    woods(w, 7101, 210, 60);
    scatter(w, 7201, 50);
    std::vector<Unit> u;
    // The relief, in column on the road.
    const int column[][3] = {{10, 9, P_SWORD}, {9, 8, P_SWORD}, {8, 7, P_BOW},   {7, 6, P_SWORD}, {6, 5, P_BOW},
                             {5, 4, P_SWORD},  {4, 3, P_STAFF}, {3, 2, P_SWORD}, {2, 1, P_BOW}};
    for (const auto &k : column)
        u.push_back({k[0], k[1], static_cast<uint8_t>(k[2])});
    // The farmstead's garrison, its gates held.
    u.push_back({l + 1, t + 3, P_SWORD});
    u.push_back({l + 1, t + 4, P_SWORD});
    u.push_back({l + 3, t + 1, P_SWORD});
    u.push_back({l + 4, t + 1, P_SWORD});
    u.push_back({l + 4, t + 3, P_BOW});
    u.push_back({l + 3, t + 4, P_BOW});
    u.push_back({l + 5, t + 5, P_STAFF});
    // The host: ten swordsmen, then six archers.
    for (int k = 0; k < 16; k++)
        u.push_back({70 + k % 5 * 2, 72 + k / 5 * 2, k < 10 ? C_SWORD : C_BOW});
    place(w, u);
    return finish(w, "relief");
}

// ---- The islet -----------------------------------------------------------------

// Two hosts, one in the north-east and one in the south-west, fall on the
// army's camp in the north-west from both sides at once. Close by lies an
// islet in a pool, reached by one ford from the camp's side: held there,
// the army meets them from one side only.
std::vector<uint8_t> islet()
{
    World w;
    grass(w, 4001);
    // The islet from i0 to i1 each way, in a pool `ch` squares wide.
    const int i0 = 18, i1 = 25, ch = 2;
    for (int y = i0 - ch; y <= i1 + ch; y++)
        for (int x = i0 - ch; x <= i1 + ch; x++)
            if (x < i0 || x > i1 || y < i0 || y > i1)
                water_at(w, x, y, 4002);
    // The ford, at the islet's north-west corner.
    for (int k = 1; k <= ch; k++)
        for (int d = 0; d < 2; d++) {
            w.clear(i0 - k, i0 + d);
            w.tile[w.at(i0 - k, i0 + d)] = tile::FORD;
        }
    w.protect((i0 + i1) / 2, (i0 + i1) / 2, (i1 - i0) / 2 + ch + 2);
    w.protect(6, 6, 8);
    w.protect(74, 10, 7);
    w.protect(10, 74, 7);
    woods(w, 4101, 215, 60);
    scatter(w, 4201, 60);

    std::vector<Unit> u;
    rank(u, 9, 3, -1, 1, 6, P_SWORD);
    rank(u, 7, 3, -1, 1, 5, P_BOW);
    rank(u, 5, 3, -1, 1, 3, P_STAFF);
    // Each host: four swordsmen and four archers.
    for (int k = 0; k < 8; k++) {
        uint8_t code = k < 4 ? C_SWORD : C_BOW;
        u.push_back({88 + k % 4 * 2, 8 + k / 4 * 2, code});
        u.push_back({8 + k / 4 * 2, 88 + k % 4 * 2, code});
    }
    place(w, u);
    return finish(w, "islet");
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
        {"lesson", lesson()}, {"siege", siege()}, {"ambush", ambush()},
        {"relief", relief()}, {"islet", islet()}, {"field", field()},
    };
}

namespace {

struct rung {
    const char *id, *map, *name, *brief;
    int quick, left;   // the medals: won within so many seconds, with so many left
};

// Easiest first, as vorn-lab's figures put them (docs/battles.md has them);
// the medals ask a little more than the lab's average win.
const rung LADDER[] = {
    {"lesson", "battles/lesson.map", "First lesson",
     "Your thirteen are scattered in pairs about the camp, and the seven raiders need over twenty seconds to come "
     "round the great lake. Select your units (one, then more with Left Shift), gather them, and attack the raiders "
     "as they come. Left where they stand, the pairs fall one after another.",
     28, 9},
    {"river", "vornmap.map", "The river fort",
     "Twenty against twenty-five from the walled fort beyond the river. More than one selection holds: gather the "
     "army in two before the enemy is over the river.",
     26, 10},
    {"islet", "battles/islet.map", "The islet",
     "Two hosts fall on your camp from the north-east and the south-west at once. Take the islet in the pool to the "
     "south-east of the camp, over its ford, and they can come at you from one side only.",
     20, 6},
    {"field", "battles/field.map", "The open field",
     "Fourteen against fourteen on open ground, each army the other's mirror: close up, and let them come to you.", 20,
     6},
    {"relief", "battles/relief.map", "The relief",
     "Seven hold a walled farmstead in the middle of the map against sixteen, and the enemy goes for them at once. "
     "March your column of nine there before it falls, and take the enemy in the back while it is busy at the gates.",
     22, 6},
    {"ambush", "battles/ambush.map", "The ambush",
     "Your column halts on a forest road, and two bands of nine lie in the woods close by on either side: there is "
     "time to close up, and none to go anywhere.",
     14, 6},
    {"siege", "battles/siege.map", "The siege",
     "Thirteen hold a small fort with one gate against forty, whose archers shoot over the walls. Gather in the "
     "corner farthest from the gate, or just inside it.",
     27, 6},
};

}

std::vector<battle_file> battle_files()
{
    std::vector<battle_file> out;
    for (const rung &r : LADDER) {
        toml::table t{{"name", r.name}, {"brief", r.brief}};
        if (std::string(r.map) != "battles/" + std::string(r.id) + ".map")
            t.insert("map", r.map);
        t.insert("medals", toml::table{{"quick", r.quick}, {"left", r.left}});
        out.push_back({r.id, session::toml_text(t, std::string(WRITTEN_BY) +
                                                       "; the keys are told in docs/formats.md (A battle's file).")});
    }
    return out;
}

std::string ladder_toml()
{
    toml::array order;
    for (const rung &r : LADDER)
        order.push_back(r.id);
    return session::toml_text(toml::table{{"order", order}},
                              std::string(WRITTEN_BY) +
                                  "; the order of the battles of the campaign, the first to play first,\n"
                                  "each the NAME of battles/NAME.toml (or of a map battles/NAME.map alone).\n"
                                  "The data folder's battles that it leaves out are among \"Your battles\".");
}

}
