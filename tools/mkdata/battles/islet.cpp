#include "tools/mkdata/battles.h"
#include "tools/mkdata/painters.h"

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

}

battle_def islet()
{
    return {"islet", map,
            toml::table{
                {"name", "The islet"},
                {"brief",
                 "Two hosts fall on your camp from the north-east and the south-west at once. Take the islet in the "
                 "pool to the south-east of the camp, over its ford, and they can come at you from one side only."},
                {"medals", medals(20, 6)}}};
}

}
