#include "tools/mkdata/battles.h"
#include "tools/mkdata/painters.h"
#include "tools/mkdata/placements.h"

namespace mk {

namespace {

// A mountain road comes down from the heights in the north, bend under
// bend, to the valley in the south, where the army camps. The enemy is
// strung along the road in four bands, the nearest a few bends above the
// valley and the last at the top, so that they come down one after
// another, the last after two minutes and more. Gathered at the foot of
// the pass, below where the road leaves the rocks, the army meets each band
// as it comes out two abreast; in the camp, it meets each spread out. What
// is left of the enemy at nightfall holds the valley.
constexpr int LEGS = 9;                                    // the road's bends, top to bottom
constexpr int TOP = 5, STEP = 7;                           // the first leg's row, and from one to the next
constexpr int WEST = 8, EAST = 91;                         // where the legs turn
constexpr int FOOT_X = WEST, FOOT_Y = TOP + LEGS * STEP;   // where the road comes out

int leg_y(int k) { return TOP + k * STEP; }

// The road's points from the top of the pass down to the valley.
std::vector<Pt> pass_road()
{
    std::vector<Pt> pts;
    for (int k = 0; k < LEGS; k++) {
        bool east_first = k % 2 == 0;
        pts.push_back({east_first ? EAST : WEST, leg_y(k)});
        pts.push_back({east_first ? WEST : EAST, leg_y(k)});
    }
    pts.push_back({FOOT_X, FOOT_Y});
    return pts;
}

// The army's camp in the valley: four by each of its tents.
const Pt TENTS[] = {{42, 82}, {53, 80}, {44, 91}, {55, 90}};

std::vector<Unit> army()
{
    std::vector<Unit> u;
    for (const Pt &t : TENTS) {
        u.push_back({t.x - 2, t.y, P_SWORD});
        u.push_back({t.x + 2, t.y, P_SWORD});
        u.push_back({t.x - 1, t.y + 2, P_BOW});
        u.push_back({t.x + 1, t.y + 2, &t == &TENTS[1] || &t == &TENTS[3] ? P_STAFF : P_BOW});
    }
    return u;
}

// The enemy's four bands of each variant, along the road, the nearest
// first: on the legs `near` and below.
std::vector<Unit> host(int variant)
{
    const int legs[3][4] = {{7, 5, 2, 0}, {8, 6, 3, 0}, {7, 4, 1, 0}};
    std::vector<Unit> u;
    for (int b = 0; b < 4; b++) {
        int k = legs[variant][b];
        int x = k % 2 == 0 ? 82 : 14;
        band(u, x, leg_y(k), 6, 1, 1, b % 2 ? 7 : 6, 6, false);
    }
    return u;
}

std::vector<uint8_t> map()
{
    World w;
    grass(w, 4001);
    road(w, pass_road(), 24);
    road(w, {{FOOT_X, FOOT_Y}, {18, 78}, {40, 84}, {70, 88}, {99, 90}}, 12);
    // The heights: rock everywhere off the road above the valley, the
    // crags thinning to the valley's edge.
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int s = w.at(x, y);
            int edge = FOOT_Y + 2 + smooth(x, y, 10, 100, 4102) / 40;
            if (w.keep[s] || w.tile[s] == tile::ROAD || y > edge)
                continue;
            w.put(x, y, pick(3, x, y, 4103) == 0 ? obj::STONES : obj::BOULDER);
        }
    // The camp.
    for (const Pt &t : TENTS) {
        w.put(t.x, t.y, obj::TENT);
        w.protect(t.x, t.y + 1, 3);
    }
    woods(w, 4101, 190, 60);
    scatter(w, 4201, 60);
    for (int v = 1; v < 3; v++)
        clear_under(w, host(v));
    std::vector<Unit> u = army();
    for (const Unit &h : host(0))
        u.push_back(h);
    place(w, u);
    return finish(w, "heights");
}

toml::array variants() { return computer_variants({"Four bands", "The first close", "Strung out"}, host); }

toml::table levels()
{
    return toml::table{{"easy", toml::table{{"computer", -6}}}, {"hard", toml::table{{"computer", 6}}}};
}

}

battle_def heights()
{
    // Whatever is left of the enemy at nightfall holds the valley.
    toml::table night{{"kind", "within"}, {"seconds", 300}, {"name", "before nightfall"}};
    return {"heights", map,
            toml::table{{"name", "The pass"},
                        {"brief", "Your army camps in the valley under a mountain pass, by its tents, and the enemy "
                                  "comes down the road from the heights in four bands, one after another, the last "
                                  "after two minutes and more. Gather at the foot of the pass in the west, on the "
                                  "open ground just below where the road comes out of the rocks, and meet each band "
                                  "there as it comes out two abreast: not up in the last bend, and not in the camp, "
                                  "where each band comes at you spread out. Beat them all before nightfall, at five "
                                  "minutes."},
                        {"view_on_army", true},
                        {"variant", variants()},
                        {"level", levels()},
                        {"objective", toml::array{night}},
                        {"medals", medals(140, 7)}}};
}

}
