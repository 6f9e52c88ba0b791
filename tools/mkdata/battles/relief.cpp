#include "tools/mkdata/battles.h"
#include "tools/mkdata/painters.h"

namespace mk {

namespace {

// A walled farmstead in the south-west, its one gate in the east wall,
// held by seven; a host of seventeen camped on the fields to its east goes
// for them at once (the garrison stands in the lowest rows of the player's
// units). The relief, a column of nine, comes down the road from the
// north-east. Inside the walls the garrison meets the host at the gate a
// few at a time and the host, busy at it, takes the column's blows in the
// back without turning; a garrison that walks out to meet the column is
// caught in the open.
std::vector<uint8_t> map()
{
    World w;
    grass(w, 7001);
    const int l = 20, t = 62, r = 30, b = 72;
    walls(w, l, t, r, b, {{r, t + 4}});
    w.put(l + 3, t + 7, obj::HUT);
    w.put(l + 2, t + 2, obj::CRATES);
    w.put(l + 7, t + 8, obj::WELL);
    // The road from the north-east to the gate, and the lane to the fields.
    road(w, {{84, 0}, {76, 10}, {62, 26}, {48, 44}, {38, 58}, {r + 1, t + 5}}, 14);
    road(w, {{r + 1, t + 5}, {44, 70}, {56, 76}, {70, 80}}, 10);
    w.protect(76, 10, 7);
    w.protect(42, 68, 14);
    // Meadows in strips about the farmstead.
    for (int y = 52; y < 92; y++)
        for (int x = 8; x < 72; x++)
            if (!w.keep[w.at(x, y)] && w.tile[w.at(x, y)] != tile::ROAD && (x / 6 + y / 5) % 3 == 0)
                w.tile[w.at(x, y)] = tile::MEADOW;
    // The host's camps: on the fields (the map's own) and to the south.
    w.protect(58, 78, 10);
    w.protect(32, 88, 8);
    woods(w, 7101, 200, 65);
    scatter(w, 7201, 60);
    std::vector<Unit> u;
    // The relief, in column on the road.
    const int column[][3] = {{70, 17, P_SWORD}, {71, 16, P_SWORD}, {72, 15, P_BOW},
                             {73, 14, P_SWORD}, {74, 13, P_BOW},   {75, 12, P_SWORD},
                             {76, 11, P_STAFF}, {77, 10, P_SWORD}, {78, 9, P_BOW}};
    for (const auto &k : column)
        u.push_back({k[0], k[1], static_cast<uint8_t>(k[2])});
    // The garrison: swordsmen at the gate, archers behind them, and the
    // farmer's caster by the hut.
    u.push_back({r - 1, t + 4, P_SWORD});
    u.push_back({r - 1, t + 5, P_SWORD});
    u.push_back({r - 2, t + 3, P_SWORD});
    u.push_back({r - 2, t + 6, P_SWORD});
    u.push_back({r - 4, t + 4, P_BOW});
    u.push_back({r - 4, t + 6, P_BOW});
    u.push_back({l + 4, t + 8, P_STAFF});
    // The host on the fields: eleven swordsmen, then six archers.
    band(u, 50, 72, 5, 3, 1, 11, 6, false);
    place(w, u);
    return finish(w, "relief");
}

// The relief's further placements of the host (the map's own is on the
// fields east of the farmstead; one comes from the south, one in two
// bands) and its levels: on the easy level the host camps farther off, so
// that the column comes in time. The view opens on the column.
toml::table relief_more()
{
    std::vector<Unit> south, two;
    band(south, 26, 84, 5, 3, 1, 11, 6, false);
    band(two, 52, 74, 5, 3, 1, 6, 3, false);
    band(two, 28, 86, 4, 3, 1, 5, 3, false);
    return toml::table{
        {"view_on_army", true},
        {"variant", toml::array{toml::table{{"name", "The host on the fields"}},
                                toml::table{{"name", "The host from the south"}, {"computer", side_list(south)}},
                                toml::table{{"name", "The host in two bands"}, {"computer", side_list(two)}}}},
        {"level", toml::table{{"easy", toml::table{{"computer", -1}, {"advance", -14}}},
                              {"hard", toml::table{{"computer", 3}}}}},
    };
}

}

battle_def relief()
{
    toml::table file = relief_more();
    file.insert("name", "The relief");
    file.insert(
        "brief",
        "Seven hold a walled farmstead in the south-west against seventeen, and the host goes for them at once. Bring "
        "your column of nine down the road from the north-east into the farmstead, by its gate in the east wall, and "
        "hold it together: the host can come at you through the gate only a few at a time, and while it is busy there "
        "it takes your blows in the back. Gathered anywhere else, the garrison is caught in the open.");
    file.insert("medals", medals(22, 6));
    return {"relief", map, file};
}

}
