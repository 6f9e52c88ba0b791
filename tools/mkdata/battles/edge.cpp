#include "tools/mkdata/battles.h"
#include "tools/mkdata/painters.h"
#include "tools/mkdata/placements.h"

namespace mk {

namespace {

// Two great armies on the open ground between a forest in the west and
// the woods of the hills in the east. Yours stands in seven blocks of
// fifteen along the forest's edge, from north to south; the enemy comes on
// out of the south-east in three hosts, all making for the southernmost of
// your blocks, and rolls the line up a block at a time. Brought down to the
// south end of the line, block by block, the army meets it together.
std::vector<Unit> army()
{
    std::vector<Unit> u;
    for (int b = 0; b < 7; b++)
        band(u, 16, 8 + b * 12, 5, 1, 1, 8, 7, true);
    return u;
}

// The enemy's three hosts of each variant, in the south-east.
std::vector<Unit> host(int variant)
{
    const int xs[3][3] = {{30, 50, 70}, {38, 58, 78}, {26, 44, 62}};
    std::vector<Unit> u;
    for (int l = 0; l < 3; l++)
        band(u, xs[variant][l], 79 + l % 2 * 3, 14, 1, 1, 70, 38, false);
    return u;
}

std::vector<uint8_t> map()
{
    World w;
    grass(w, 5001);
    road(w, {{0, 50}, {30, 48}, {60, 52}, {99, 50}}, 12);
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int s = w.at(x, y);
            int west = 11 + smooth(x, y, 10, 100, 5102) / 64;
            int east = 94 - smooth(x, y, 10, 100, 5103) / 64;
            if (!w.keep[s] && w.tile[s] != tile::ROAD && (x < west || x > east))
                w.put(x, y, pick(6, x, y, 5104) == 0 ? obj::BIRCH : obj::OAK);
        }
    for (const Unit &a : army())
        w.protect(a.x, a.y, 0);
    for (int v = 0; v < 3; v++)
        for (const Unit &h : host(v))
            w.protect(h.x, h.y, 0);
    woods(w, 5101, 215, 55);
    scatter(w, 5201, 70);
    std::vector<Unit> u = army();
    for (const Unit &h : host(0))
        u.push_back(h);
    place(w, u);
    return finish(w, "edge");
}

toml::array variants() { return computer_variants({"Three lines", "Far apart", "Close together"}, host); }

toml::table levels()
{
    return toml::table{{"easy", toml::table{{"archers", -40}}}, {"hard", toml::table{{"computer", 40}}}};
}

}

battle_def edge()
{
    // What is left of the enemy at nightfall holds the field.
    toml::table night{{"kind", "within"}, {"seconds", 300}, {"name", "before nightfall"}};
    return {"edge", map,
            toml::table{{"name", "The wood's edge"},
                        {"brief", "A hundred and five of yours stand in seven blocks of fifteen along the edge of "
                                  "the western forest, from north to south, and three hosts of over a hundred each "
                                  "come on out of the south-east, all making for your southernmost block. Left in "
                                  "its blocks, your army is beaten a block at a time: bring every block down to the "
                                  "south end of the line, fifteen at a time, and close up there as they come. Beat "
                                  "them before nightfall, at five minutes."},
                        {"view_on_army", true},
                        {"variant", variants()},
                        {"level", levels()},
                        {"objective", toml::array{night}},
                        {"medals", medals(90, 70)}}};
}

}
