#include "tools/mkdata/battles.h"
#include "tools/mkdata/painters.h"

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

}

battle_def field()
{
    return {"field", map,
            toml::table{{"name", "The open field"},
                        {"brief", "Fourteen against fourteen on open ground, each army the other's mirror: close up, "
                                  "and let them come to you."},
                        {"medals", medals(20, 6)}}};
}

}
