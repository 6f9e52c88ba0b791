#include "tools/mkdata/battles.h"
#include "tools/mkdata/painters.h"

namespace mk {

namespace {

// Seven hold a walled farmstead in the middle of the map against a host
// camped to its south-east, who go for them at once (the garrison stands
// in the lowest rows of the player's units); the column of nine in the
// north-west must get there before the farmstead falls, and fall on the
// host while it is busy at the gates.
std::vector<uint8_t> map()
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

}

battle_def relief()
{
    return {"relief", map,
            toml::table{{"name", "The relief"},
                        {"brief", "Seven hold a walled farmstead in the middle of the map against sixteen, and the "
                                  "enemy goes for them at once. March your column of nine there before it falls, and "
                                  "take the enemy in the back while it is busy at the gates."},
                        {"medals", medals(22, 6)}}};
}

}
