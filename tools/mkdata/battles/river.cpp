/*
 * Defines the river battle, whose ground is a named map and not a painted one: the table gives
 * vornmap.map and the map function is null. The table is built first with its name, map, brief and
 * medals, and placements() then adds the starting places and the easy level to it. In the ladder,
 * make_battles() passes over a null map function, while battle_files() still writes the table out
 * as text.
 */
#include "tools/mkdata/battles.h"
#include "tools/mkdata/placements.h"

namespace mk {

namespace {

// The fort's army stands as placed; yours starts at one of three places
// along the north edge, each a march from a ford.
void placements(toml::table &file)
{
    const std::vector<Unit> north_road = {{46, 2, P_STAFF}, {49, 2, P_BOW},   {45, 3, P_STAFF}, {48, 3, P_BOW},
                                          {50, 3, P_SWORD}, {44, 4, P_STAFF}, {47, 4, P_BOW},   {50, 4, P_SWORD},
                                          {43, 5, P_STAFF}, {46, 5, P_BOW},   {49, 5, P_SWORD}, {42, 6, P_STAFF},
                                          {45, 6, P_BOW},   {48, 6, P_SWORD}, {44, 7, P_BOW},   {47, 7, P_SWORD},
                                          {43, 8, P_BOW},   {46, 8, P_SWORD}, {45, 9, P_SWORD}, {44, 10, P_SWORD}};
    // The same mix as on the north road: five P_STAFF, seven P_BOW and eight P_SWORD. Both lists
    // must keep to twenty, the number the brief gives.
    const std::vector<Unit> hill_road = {{21, 2, P_STAFF}, {24, 2, P_BOW},   {20, 3, P_STAFF}, {23, 3, P_BOW},
                                         {24, 3, P_SWORD}, {19, 4, P_STAFF}, {22, 4, P_BOW},   {25, 4, P_SWORD},
                                         {18, 5, P_STAFF}, {21, 5, P_BOW},   {24, 5, P_SWORD}, {17, 6, P_STAFF},
                                         {20, 6, P_BOW},   {23, 6, P_SWORD}, {19, 7, P_BOW},   {21, 6, P_SWORD},
                                         {17, 7, P_BOW},   {20, 7, P_SWORD}, {19, 8, P_SWORD}, {19, 10, P_SWORD}};
    // Five fewer on the easy level makes the fort's twenty-five into twenty, even with the
    // player's army.
    add_placements(file,
                   {variant("By the north road", north_road, {}), variant("On the hill road", hill_road, {}),
                    variant("From the north-west", {}, {})},
                   toml::table{{"easy", level({{"computer", -5}})}});
}

}

battle_def river()
{
    toml::table file{{"name", "The river fort"},
                     {"map", "vornmap.map"},
                     {"brief", "Twenty against twenty-five from the walled fort beyond the river. More than one "
                               "selection holds: gather the army in two where it stands, before the enemy is over the "
                               "river, and let it come to you."},
                     {"medals", medals(26, 10)}};
    placements(file);
    return {"river", nullptr, file};
}

}
