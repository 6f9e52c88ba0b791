#include "tools/mkdata/battles.h"
#include "tools/mkdata/painters.h"
#include "tools/mkdata/placements.h"

namespace mk {

namespace {

// A small fort on the edge of the northern forest, its one gate in the
// south wall, and sixteen posted round its walls. The besiegers lie in
// three bands on the open ground to the south, one close before the gate
// and two farther off, and they come on one band after another. Their
// archers shoot over the walls, so a garrison strung along them falls a
// post at a time; gathered at the back of the yard, it meets each band
// as it squeezes through the gate two squares at a time.
constexpr int L = 44, T = 8, R = 55, B = 19;   // the walls
constexpr int GATE = 49;                       // the gate's west square, in the south wall

std::vector<Unit> garrison()
{
    std::vector<Unit> u;
    const int post[][3] = {{46, 9, P_BOW},  {49, 9, P_SWORD},  {52, 9, P_BOW},    {54, 10, P_SWORD},
                           {54, 13, P_BOW}, {54, 16, P_SWORD}, {52, 18, P_SWORD}, {46, 18, P_SWORD},
                           {45, 16, P_BOW}, {45, 13, P_STAFF}, {45, 10, P_SWORD}, {49, 13, P_STAFF},
                           {51, 17, P_BOW}, {48, 17, P_SWORD}, {50, 11, P_SWORD}, {53, 16, P_STAFF}};
    for (const auto &k : post)
        u.push_back({k[0], k[1], static_cast<uint8_t>(k[2])});
    return u;
}

// The besiegers of each variant: a band close by and two farther off,
// twelve swordsmen and eleven archers in all.
std::vector<Unit> host(int variant)
{
    std::vector<Unit> u;
    if (variant == 0) {   // before the gate, and up the roads from the south-west and the south-east
        band(u, 45, 66, 6, 2, 1, 4, 3, false);
        band(u, 2, 92, 6, 2, 1, 4, 4, false);
        band(u, 86, 92, 6, 2, 1, 4, 4, false);
    } else if (variant == 1) {   // from the west
        band(u, 4, 50, 4, 2, 1, 4, 4, false);
        band(u, 4, 80, 6, 2, 1, 4, 4, false);
        band(u, 36, 92, 6, 2, 1, 4, 3, false);
    } else {   // from the east
        band(u, 88, 50, 4, 2, 1, 4, 4, false);
        band(u, 86, 80, 6, 2, 1, 4, 4, false);
        band(u, 54, 92, 6, 2, 1, 4, 3, false);
    }
    return u;
}

std::vector<uint8_t> map()
{
    World w;
    grass(w, 2001);
    walls(w, L, T, R, B, {{GATE, B}});
    w.protect((L + R) / 2, B + 4, 4);
    road(w, {{GATE, B}, {GATE, 36}, {26, 58}, {16, 72}, {0, 90}}, 14);
    road(w, {{GATE, 36}, {72, 56}, {84, 74}, {99, 92}}, 14);
    road(w, {{GATE, 36}, {52, 70}, {54, 99}}, 12);
    w.put(47, 11, obj::HUT);
    w.put(52, 11, obj::HUT);
    w.put(47, 16, obj::CRATES);
    w.put(52, 15, obj::WELL);
    // The forest behind the fort, and copses over the open ground.
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int s = w.at(x, y);
            int edge = 6 + smooth(x, y, 8, 100, 2105) / 20;
            if (!w.keep[s] && y < edge && !(x >= L - 2 && x <= R + 2 && y >= T - 1))
                w.put(x, y, pick(5, x, y, 2106) == 0 ? obj::BIRCH : obj::PINE);
        }
    woods(w, 2101, 215, 60);
    scatter(w, 2201, 70);
    const Pt tents[] = {{42, 44}, {58, 44}, {10, 80}, {30, 76}, {70, 84}, {88, 80}};
    for (const Pt &p : tents)
        w.put(p.x, p.y, obj::TENT);
    for (int v = 1; v < 3; v++)
        clear_under(w, host(v));
    std::vector<Unit> u = garrison();
    for (const Unit &h : host(0))
        u.push_back(h);
    place(w, u);
    return finish(w, "siege");
}

toml::array variants() { return computer_variants({"Before the gate", "From the west", "From the east"}, host); }

// Five fewer on the easy level and five more on the hard one, each with
// the win rates the lab looks for.
toml::table levels()
{
    auto level = [](int computer, int lo, int hi) {
        toml::table t{{"band", toml::array{lo, hi}}};
        if (computer)
            t.insert("computer", computer);
        return t;
    };
    return toml::table{{"easy", level(-5, 60, 100)}, {"normal", level(0, 29, 39)}, {"hard", level(5, 5, 24)}};
}

}

battle_def siege()
{
    return {"siege", map,
            toml::table{{"name", "The siege"},
                        {"brief", "Sixteen hold a small fort on the edge of the northern forest, its one gate in the "
                                  "south wall, against three bands that come on one after another, and their archers "
                                  "shoot over the walls. Left at their posts your men fall one by one: gather at the "
                                  "back of the yard, under the north wall, and meet each band as it comes through the "
                                  "gate."},
                        {"view_on_army", true},
                        {"variant", variants()},
                        {"level", levels()},
                        {"medals", medals(20, 7)}}};
}

}
