#include "tools/mkdata/battles.h"
#include "tools/mkdata/painters.h"
#include "tools/mkdata/placements.h"

namespace mk {

namespace {

// Two hosts, one in the north-east and one in the south-west, fall on the
// army's camp in the north-west from both sides at once. Close by lies an
// islet in a pool, reached by one ford from the camp's side: held there,
// the army meets them from one side only.
std::vector<uint8_t> map()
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
    woods(w, 4101, 225, 60);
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

void placements(toml::table &file)
{
    // The hosts in two rows, swordsmen ahead, where the trees leave room.
    const std::vector<Unit> east_south = {{87, 23, C_SWORD}, {89, 21, C_SWORD}, {92, 21, C_SWORD}, {93, 21, C_SWORD},
                                          {88, 24, C_BOW},   {90, 24, C_BOW},   {91, 25, C_BOW},   {94, 24, C_BOW},
                                          {22, 88, C_SWORD}, {22, 90, C_SWORD}, {21, 93, C_SWORD}, {22, 94, C_SWORD},
                                          {23, 88, C_BOW},   {24, 90, C_BOW},   {23, 91, C_BOW},   {23, 95, C_BOW}};
    const std::vector<Unit> far = {{90, 45, C_SWORD}, {92, 45, C_SWORD}, {94, 45, C_SWORD}, {96, 45, C_SWORD},
                                   {90, 47, C_BOW},   {92, 47, C_BOW},   {94, 47, C_BOW},   {96, 47, C_BOW},
                                   {45, 90, C_SWORD}, {45, 92, C_SWORD}, {45, 94, C_SWORD}, {44, 95, C_SWORD},
                                   {47, 90, C_BOW},   {47, 92, C_BOW},   {47, 94, C_BOW},   {46, 95, C_BOW}};
    // The camp as the map has it, and a rearguard by its south-east corner.
    std::vector<Unit> camp = players_units(map());
    for (const Unit &u : std::vector<Unit>{{8, 8, P_SWORD}, {9, 8, P_SWORD}, {8, 9, P_BOW}})
        camp.push_back(u);
    add_placements(file,
                   {variant("From the north-east and the south-west", camp, {}),
                    variant("From the east and the south", camp, east_south),
                    variant("From the far east and the far south", camp, far)},
                   toml::table{{"easy", level({{"computer", -1}})},
                               {"normal", level({{"computer", 1}, {"archers", 1}})},
                               {"hard", level({{"computer", 4}, {"archers", 2}})}});
}

}

battle_def islet()
{
    toml::table file{{"name", "The islet"},
                     {"brief", "Two hosts fall on your camp from two sides at once. Take the islet in the pool to the "
                               "south-east of the camp, over its ford, and they can come at you from one side only."},
                     {"medals", medals(20, 6)}};
    placements(file);
    return {"islet", map, file};
}

}
