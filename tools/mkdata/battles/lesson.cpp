#include "tools/mkdata/battles.h"
#include "tools/mkdata/painters.h"
#include "tools/mkdata/placements.h"

namespace mk {

namespace {

// Thirteen scattered in pairs about their camp in the north-west; seven
// raiders in the far south-east, who come round a great lake and through
// the copses, some twenty seconds away: gathered, the army beats them; left
// where they stand, the pairs fall one after another.
std::vector<uint8_t> map()
{
    World w;
    grass(w, 6001);
    // The lake in the middle, its shore ragged.
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++) {
            int dx = (x - 52) * 16, dy = (y - 52) * 16;
            int r = 38 * 16 + smooth(x, y, 10, 100, 6005) / 4 - 32;
            if (dx * dx + dy * dy <= r * r)
                water_at(w, x, y, 6006);
        }
    w.protect(6, 6, 8);
    // Lone trees and bushes all over: they break a column into files.
    scatter(w, 6201, 10);

    std::vector<Unit> u = {
        {0, 0, P_SWORD},
        {0, 1, P_SWORD},
        {5, 0, P_BOW},
        {5, 1, P_SWORD},
        {10, 0, P_SWORD},
        {10, 1, P_STAFF},
        {0, 5, P_BOW},
        {0, 6, P_SWORD},
        {0, 10, P_SWORD},
        {0, 9, P_SWORD},
        {5, 5, P_BOW},
        {5, 6, P_STAFF},
        // The sentry by the camp's south-east corner, whom the raiders go
        // for first.
        {10, 10, P_SWORD},
    };
    rank(u, 84, 94, 2, 0, 4, C_SWORD);
    rank(u, 92, 94, 2, 0, 2, C_BOW);
    u.push_back({84, 96, C_BOW});
    place(w, u);
    return finish(w, "lesson");
}

// A level's changes and the win rates the lab looks for there: a lesson
// is won by nearly every plan that gathers.
toml::table lesson_level(std::initializer_list<change> changes, int low)
{
    toml::table t = level(changes);
    t.insert("band", toml::array{low, 100});
    return t;
}

void placements(toml::table &file)
{
    // The raiders camped farther west, nearer the south shore, in two
    // rows: swordsmen ahead, archers behind.
    const std::vector<Unit> west = {{78, 94, C_SWORD}, {80, 94, C_SWORD}, {81, 93, C_SWORD}, {83, 93, C_SWORD},
                                    {78, 96, C_BOW},   {80, 96, C_BOW},   {82, 96, C_BOW}};
    // And farther west still.
    const std::vector<Unit> shore = {{75, 94, C_SWORD}, {77, 94, C_SWORD}, {79, 94, C_SWORD}, {80, 93, C_SWORD},
                                     {75, 96, C_BOW},   {77, 96, C_BOW},   {79, 96, C_BOW}};
    // The easy level's raiders start a little farther off, the hard
    // level's are two more.
    add_placements(file,
                   {variant("The raiders in the far south-east", {}, {}), variant("The raiders farther west", {}, west),
                    variant("The raiders by the south shore", {}, shore)},
                   toml::table{{"easy", lesson_level({{"advance", -4}}, 95)},
                               {"normal", lesson_level({}, 90)},
                               {"hard", lesson_level({{"computer", 2}}, 80)}});
}

}

battle_def lesson()
{
    toml::table file{
        {"name", "First lesson"},
        {"brief", "Your thirteen are scattered in pairs about the camp, and the seven raiders need over twenty seconds "
                  "to come round the great lake. Select your units (one, then more with Left Shift), gather them, and "
                  "attack the raiders as they come. Left where they stand, the pairs fall one after another."},
        {"medals", medals(28, 9)}};
    placements(file);
    return {"lesson", map, file};
}

}
