#include "tools/mkdata/battles.h"
#include "tools/mkdata/painters.h"
#include "tools/mkdata/placements.h"

namespace mk {

namespace {

// Two equal armies on open ground, each the other's mirror image across
// the diagonal from the north-east to the south-west.
std::vector<uint8_t> map()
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

// Fourteen a side in a crescent facing the enemy, `gap` squares apart:
// swordsmen in front, archers behind them, casters at the back.
std::vector<Unit> crescent(int x, int y, int fx, int fy, bool north_south, int gap, bool player)
{
    std::vector<Unit> out;
    auto put = [&](int ahead, int side, uint8_t code) {
        int a = ahead * gap, s = side * gap;
        out.push_back(north_south ? Unit{x + s * fx, y + a * fy, code} : Unit{x + a * fx, y + s * fy, code});
    };
    for (int side = -5; side <= 5; side += 2)
        put(3, side, player ? P_SWORD : C_SWORD);
    for (int side = -4; side <= 4; side += 2)
        put(1, side, player ? P_BOW : C_BOW);
    for (int side = -2; side <= 2; side += 2)
        put(-1, side, player ? P_STAFF : C_STAFF);
    return out;
}

void placements(toml::table &file)
{
    // West against east both armies are camped loose, twice as far apart.
    add_placements(
        file,
        {variant("West against east", crescent(8, 50, 1, 1, false, 2, true), crescent(75, 50, -1, 1, false, 2, false)),
         variant("North against south", crescent(50, 6, 1, 1, true, 1, true), crescent(50, 80, 1, -1, true, 1, false)),
         variant("From the north-west", {}, {})},
        toml::table{{"easy", level({{"archers", -2}})}, {"hard", level({{"computer", 2}, {"archers", 1}})}});
}

}

battle_def field()
{
    toml::table file{{"name", "The open field"},
                     {"brief", "Fourteen against fourteen on open ground, each army the other's mirror: close up where "
                               "you stand, and let them come to you."},
                     {"medals", medals(20, 6)}};
    placements(file);
    return {"field", map, file};
}

}
