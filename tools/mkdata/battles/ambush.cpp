#include "tools/mkdata/battles.h"
#include "tools/mkdata/painters.h"

namespace mk {

namespace {

// A road through a thick forest from the north-west corner to the open
// ground in the south-east. The army halts on it in the corner; two bands
// lie in clearings of the forest to either side, close by, and fall on it
// from both sides at once: there is time to close up, and none to go
// anywhere.
std::vector<uint8_t> map()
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

}

battle_def ambush()
{
    return {"ambush", map,
            toml::table{{"name", "The ambush"},
                        {"brief", "Your column halts on a forest road, and two bands of nine lie in the woods close by "
                                  "on either side: there is time to close up, and none to go anywhere."},
                        {"medals", medals(14, 6)}}};
}

}
