#include "tools/mkdata/battles.h"
#include "tools/mkdata/painters.h"

namespace mk {

namespace {

// Thirteen posted round the walls of a small fort in the north-west, with
// one gate in its east wall near the south-east tower, against forty
// camped to the south-east. The enemy comes in by the gate, and its
// archers shoot over the walls: the garrison holds best gathered in the
// north-west corner of the yard, where no archer outside is within
// bowshot, or just inside the gate; left at its posts, or along the west
// wall, it falls.
std::vector<uint8_t> map()
{
    World w;
    grass(w, 2001);
    const int side = 11;   // the walls on 0 and 11: the yard fills the view
    const int l = 0, t = 0, r = side, b = side;
    walls(w, l, t, r, b, {{r, r - 4}});
    w.protect(side / 2, side / 2, side / 2 + 3);
    road(w, {{r, r - 4}, {24, 14}, {40, 30}, {62, 60}}, 14);
    road(w, {{24, 14}, {50, 10}, {80, 8}, {99, 6}}, 12);
    w.put(3, 3, obj::HUT);
    w.put(7, 3, obj::HUT);
    w.put(3, 7, obj::HUT);
    w.put(7, 6, obj::WELL);
    w.protect(63, 63, 14);
    woods(w, 2101, 200, 70);
    scatter(w, 2201, 70);
    const Pt tents[] = {{52, 52}, {68, 53}, {50, 69}, {70, 72}, {60, 74}, {72, 62}};
    for (const Pt &p : tents)
        w.put(p.x, p.y, obj::TENT);

    std::vector<Unit> u;
    // The garrison at its posts, a square inside the walls, and two casters
    // in the yard.
    const int q = side - 1;   // the last square inside
    const int post[][3] = {{2, 1, P_BOW},   {5, 1, P_SWORD}, {8, 1, P_BOW},  {q, 2, P_SWORD}, {q, 5, P_BOW},
                           {q, 8, P_SWORD}, {8, q, P_SWORD}, {6, q, P_BOW},  {3, q, P_SWORD}, {1, 9, P_BOW},
                           {1, 7, P_STAFF}, {1, 4, P_SWORD}, {5, 5, P_STAFF}};
    for (const auto &k : post)
        u.push_back({k[0], k[1], static_cast<uint8_t>(k[2])});
    // The besiegers round their camp: twenty swordsmen, then twenty
    // archers.
    for (int k = 0; k < 40; k++)
        u.push_back({55 + k % 6 * 3, 57 + k / 6 * 3, k < 20 ? C_SWORD : C_BOW});
    place(w, u);
    return finish(w, "siege");
}

}

battle_def siege()
{
    return {"siege", map,
            toml::table{{"name", "The siege"},
                        {"brief", "Thirteen hold a small fort with one gate against forty, whose archers shoot over "
                                  "the walls. Gather in the corner farthest from the gate, or just inside it."},
                        {"medals", medals(27, 6)}}};
}

}
