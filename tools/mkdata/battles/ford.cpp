#include "tools/mkdata/battles.h"
#include "tools/mkdata/painters.h"

#include <cstdlib>

namespace mk {

namespace {

// A river runs the length of the world from north to south, and the one
// ford over it lies half-way down. The army camps by the ford, a few on
// picket along the east bank; the enemy comes out of the western woods in
// three bands, the nearest first, all making for the crossing. Gathered at
// the ford's west end, the army takes the bands one at a time as they come
// to it; left where it stands or gathered in the camp, it seldom holds.
constexpr int RIVER = 44;            // the river's west bank at the ford
constexpr int WIDE = 6;              // its width
constexpr int FORD_Y = 48;           // the ford's north row; it is two rows wide
constexpr int EAST = RIVER + WIDE;   // the first dry square east of the ford

// The river's west bank on row y: it wanders a little, but not at the ford.
int bank(int y)
{
    int off = smooth(50, y, 10, 100, 3001) / 43 - 3;
    int calm = std::abs(y - FORD_Y) < 6 ? std::abs(y - FORD_Y) : 6;
    return RIVER + off * calm / 6;
}

// Ten in the camp by the ford, and four pairs on picket up and down the
// east bank.
std::vector<Unit> army(int variant)
{
    std::vector<Unit> u;
    const int posts[] = {10, 26, 72, 88};
    for (int k = 0; k < 4; k++) {
        int y = posts[(k + variant) % 4];
        int x = bank(y) + WIDE + 2 + k % 2;
        u.push_back({x, y, k % 2 ? P_BOW : P_SWORD});
        u.push_back({x + 1, y + 1, k % 2 ? P_SWORD : P_STAFF});
    }
    band(u, EAST + 4, FORD_Y - 3, 4, 2, 1, 5, 3, true);
    rank(u, EAST + 6, FORD_Y + 3, 2, 0, 2, P_STAFF);
    return u;
}

// The enemy's three bands of each variant, the nearest first: thirty-two
// in all, nineteen swordsmen and thirteen archers.
std::vector<Unit> host(int variant)
{
    std::vector<Unit> u;
    if (variant == 0) {   // the nearest in the woods before the ford, two more up and down the river
        band(u, 22, 44, 5, 2, 1, 7, 4, false);
        band(u, 8, 8, 5, 2, 1, 7, 4, false);
        band(u, 8, 86, 5, 2, 1, 5, 5, false);
    } else if (variant == 1) {   // all three out of the north-west
        band(u, 26, 30, 5, 2, 1, 7, 4, false);
        band(u, 10, 14, 5, 2, 1, 7, 4, false);
        band(u, 4, 60, 5, 2, 1, 5, 5, false);
    } else {   // all three out of the south-west
        band(u, 26, 60, 5, 2, -1, 7, 4, false);
        band(u, 10, 86, 5, 2, -1, 7, 4, false);
        band(u, 4, 36, 5, 2, -1, 5, 5, false);
    }
    return u;
}

std::vector<uint8_t> map()
{
    World w;
    grass(w, 3002);
    for (int y = 0; y < W; y++)
        for (int x = bank(y); x < bank(y) + WIDE; x++)
            if (y != FORD_Y && y != FORD_Y + 1)
                water_at(w, x, y, 3003);
            else
                w.tile[w.at(x, y)] = tile::FORD;
    road(w, {{0, 52}, {20, 50}, {RIVER - 2, FORD_Y}}, 12);
    road(w, {{EAST + 1, FORD_Y}, {62, 46}, {80, 50}, {99, 48}}, 12);
    road(w, {{62, 46}, {74, 28}, {80, 0}}, 10);
    road(w, {{62, 46}, {76, 72}, {84, 99}}, 10);
    w.protect(EAST + 4, FORD_Y, 4);
    // The western woods, thick, and copses over the eastern meadows.
    for (int y = 0; y < W; y++)
        for (int x = 0; x < RIVER - 3; x++) {
            int s = w.at(x, y);
            int edge = smooth(x, y, 10, 100, 3104);
            if (!w.keep[s] && !w.object[s] && edge > 110 && pick(100, x, y, 3105) < 45)
                w.put(x, y, pick(4, x, y, 3106) ? obj::PINE : obj::OAK);
        }
    woods(w, 3101, 225, 55);
    scatter(w, 3201, 70);
    const Pt tents[] = {{80, 42}, {84, 46}, {82, 54}, {86, 50}};
    for (const Pt &p : tents)
        w.put(p.x, p.y, obj::TENT);
    for (int v = 1; v < 3; v++) {
        clear_under(w, army(v));
        clear_under(w, host(v));
    }
    std::vector<Unit> u = army(0);
    for (const Unit &h : host(0))
        u.push_back(h);
    place(w, u);
    return finish(w, "ford");
}

toml::array variants()
{
    const char *names[] = {"Up and down the river", "From the north-west", "From the south-west"};
    toml::array out;
    for (int v = 0; v < 3; v++) {
        toml::table t{{"name", names[v]}};
        if (v) {
            t.insert("player", side_list(army(v)));
            t.insert("computer", side_list(host(v)));
        }
        out.push_back(t);
    }
    return out;
}

// The easy level's enemy three fewer and farther off, the hard level's
// five more, each with the win rates the lab looks for.
toml::table levels()
{
    auto level = [](int computer, int advance, int lo, int hi) {
        toml::table t{{"band", toml::array{lo, hi}}};
        if (computer)
            t.insert("computer", computer);
        if (advance)
            t.insert("advance", advance);
        return t;
    };
    return toml::table{
        {"easy", level(-3, -8, 50, 100)}, {"normal", level(0, 0, 35, 45)}, {"hard", level(5, 0, 10, 30)}};
}

}

battle_def ford()
{
    return {
        "ford", map,
        toml::table{{"name", "The ford"},
                    {"brief", "Ten of yours camp by the one ford of a river and four pairs stand on picket up and "
                              "down its east bank, and thirty-two come out of the western woods in three bands, the "
                              "nearest first. Left where they stand your men fall, and gathered in the camp they "
                              "seldom hold: cross over, gather at the ford's west end where the road comes out of "
                              "the water, and take each band as it makes for the crossing."},
                    {"view_on_army", true},
                    {"variant", variants()},
                    {"level", levels()},
                    {"medals", medals(25, 7)}}};
}

}
