#include "tools/mkdata/battles.h"
#include "tools/mkdata/painters.h"

namespace mk {

namespace {

// A road through a thick forest from the fields in the east to those in
// the south-west, and the column strung out along it in the middle of the
// world. Two bands lie in clearings far off in the woods, and their trails
// meet the road by the column's head (or one comes up the road ahead): on
// the road the column is caught as it gathers. Behind it the road fords a
// stream two squares wide and bends south-west to a clearing; a column
// that reaches it in two bodies, the second walking round the first, stands
// there closed up, while one sent at once stands in file back to the ford.
constexpr int FX = 26, FY = 50;   // the ford
constexpr int CX = 12, CY = 64;   // the clearing beyond it

const std::vector<Pt> ROAD = {{0, 80}, {8, 72}, {13, 62}, {19, 53}, {24, 50}, {70, 50}, {84, 44}, {99, 42}};

// The column in file along the road, two squares apart, its head to the
// east: swordsmen in front and behind, the archers and casters between.
std::vector<Unit> column()
{
    const uint8_t file[] = {P_SWORD, P_SWORD, P_BOW, P_SWORD, P_STAFF, P_BOW, P_SWORD, P_BOW,
                            P_STAFF, P_SWORD, P_BOW, P_STAFF, P_SWORD, P_BOW, P_SWORD};
    std::vector<Unit> u;
    u.reserve(15);
    for (int k = 0; k < 15; k++)
        u.push_back({58 - 2 * k, FY, file[k]});
    return u;
}

// The two bands of each variant: four swordsmen and five archers, and six
// swordsmen and four archers.
std::vector<Unit> bands(int variant)
{
    std::vector<Unit> u;
    if (variant == 0) {   // from the north and the south
        band(u, 57, 5, 4, 1, 1, 5, 5, false);
        band(u, 71, 91, 4, 1, 1, 6, 4, false);
    } else if (variant == 1) {   // both from the south
        band(u, 43, 91, 4, 1, 1, 5, 5, false);
        band(u, 71, 91, 4, 1, 1, 6, 4, false);
    } else {   // ahead on the road, and from the north
        band(u, 94, 40, 3, 1, 1, 5, 5, false);
        band(u, 57, 5, 4, 1, 1, 6, 4, false);
    }
    return u;
}

std::vector<uint8_t> map()
{
    World w;
    grass(w, 3001);
    road(w, ROAD, 22);
    // The bands' clearings and their long trails to the road.
    const Pt clearings[] = {{58, 6}, {72, 92}, {44, 92}};
    for (const Pt &k : clearings)
        w.protect(k.x, k.y, 4);
    road(w, {{58, 6}, {52, 18}, {60, 30}, {56, 40}, {62, 50}}, 14);
    road(w, {{72, 92}, {78, 80}, {68, 68}, {72, 58}, {66, 50}}, 14);
    road(w, {{44, 92}, {40, 80}, {50, 68}, {46, 58}, {52, 50}}, 14);
    // Behind the column the road fords a stream that runs through the
    // forest from north to south; beyond the ford, a clearing.
    for (int y = 0; y < W; y++) {
        int mid = FX * 16 + smooth(0, y, 10, 100, 3104) / 4 - 32;
        for (int x = FX - 6; x <= FX + 6; x++) {
            int d = x * 16 + 8 - mid;
            if (d * d > 20 * 20)
                continue;
            if (y >= FY && y <= FY + 1) {
                w.tile[w.at(x, y)] = tile::FORD;
                w.keep[w.at(x, y)] = 1;
            } else {
                water_at(w, x, y, 3105);
            }
        }
    }
    w.protect(CX, CY, 4);
    // The forest: thick everywhere off the roads and the clearings between
    // the stream and the fields to the east; beyond the stream, open
    // fields with copses.
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int s = w.at(x, y);
            int east = 86 + smooth(x, y, 10, 100, 3106) / 32;
            if (w.keep[s] || w.tile[s] == tile::ROAD || w.object[s] || x < FX || x > east)
                continue;
            int kind = smooth(x, y, 20, 100, 3102);
            w.put(x, y, pick(7, x, y, 3103) == 0 ? obj::BIRCH : kind > 120 ? obj::PINE : obj::OAK);
        }
    woods(w, 3107, 200, 70);
    scatter(w, 3201, 50);
    for (int v = 1; v < 3; v++)
        clear_under(w, bands(v));
    std::vector<Unit> u = column();
    for (const Unit &b : bands(0))
        u.push_back(b);
    place(w, u);
    return finish(w, "ambush");
}

toml::array variants()
{
    const char *names[] = {"North and south", "Both from the south", "Ahead and from the north"};
    toml::array out;
    for (int v = 0; v < 3; v++) {
        toml::table t{{"name", names[v]}};
        if (v)
            t.insert("computer", side_list(bands(v)));
        out.push_back(t);
    }
    return out;
}

toml::table levels()
{
    return toml::table{{"easy", toml::table{{"computer", -1}, {"advance", -6}}},
                       {"hard", toml::table{{"computer", 4}}}};
}

}

battle_def ambush()
{
    return {"ambush", map,
            toml::table{{"name", "The ambush"},
                        {"brief", "Your column of fifteen is strung out in file along a forest road, and two "
                                  "bands of the enemy come at its head down long trails through the woods (or up "
                                  "the road ahead). Closed up on the road, you are caught as you gather: turn the "
                                  "column back down the road, over the ford of the stream behind you, to the "
                                  "clearing beyond it in the south-west, the swordsmen first and the archers and "
                                  "casters after them. Sent all at once, the column strings out again from the "
                                  "clearing back over the ford and is taken a man at a time."},
                        {"view_on_army", true},
                        {"variant", variants()},
                        {"level", levels()},
                        {"medals", medals(29, 7)}}};
}

}
