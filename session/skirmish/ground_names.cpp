/*
 * Looks names up in fixed tables: a number gives its words, and for terrain and objects the words
 * give back their number. The position in a table is the code itself, so a line inserted or
 * dropped shifts the codes after it. A search is cut to the number of pictures the data has, while
 * a number past the table still gets a name made from the kind and the number.
 */
#include "session/skirmish/ground_names.h"

#include <cstring>

namespace session {

namespace {

// In the order of the generator's tile codes (tools/mkdata/art.h).
const char *const TERRAIN_NAMES[] = {
    "grass",
    "grass with tufts",
    "grass with many tufts",
    "grass with a few tufts",
    "meadow",
    "lush grass",
    "earth",
    "sand",
    "road",
    "gravel",
    "stone floor",
    "ford",
    "beach, water to the north",
    "beach, water to the south",
    "beach, water to the west",
    "beach, water to the east",
    "beach, water to the north and west",
    "beach, water to the north and east",
    "beach, water to the south and west",
    "beach, water to the south and east",
    "beach, water at the north-west corner",
    "beach, water at the north-east corner",
    "beach, water at the south-west corner",
    "beach, water at the south-east corner",
};

// In the order of the object set's bitmaps; every object blocks its square.
const char *const OBJECT_NAMES[] = {
    "water",
    "water (second kind)",
    "water (third kind)",
    "oak",
    "pine",
    "birch",
    "bush",
    "berry bush",
    "boulder",
    "stones",
    "wall, west to east",
    "wall, north to south",
    "wall, north-west corner",
    "wall, north-east corner",
    "wall, south-west corner",
    "wall, south-east corner",
    "wall, west end",
    "wall, east end",
    "wall, north end",
    "wall, south end",
    "tower",
    "hut",
    "tent",
    "well",
    "tree stump",
    "dead tree",
    "crates",
};

// Map code n + 1 is unit type n; the even types are the player's.
const char *const UNIT_NAMES[] = {
    "swordsman (yours)", "swordsman (enemy)", "archer (yours)", "archer (enemy)", "caster (yours)", "caster (enemy)",
};

template <std::size_t N>
std::string name_of(const char *const (&names)[N], int i, const char *kind)
{
    // N is taken from the array itself, so a longer table needs no change here. The unit table
    // ends at 5, so 6 comes out as "unit tile 6".
    if (i >= 0 && static_cast<std::size_t>(i) < N)
        return names[i];
    return std::string(kind) + " " + std::to_string(i);
}

template <std::size_t N>
int code_of(const char *const (&names)[N], const char *name, int count)
{
    // The search stops at the shorter of the table and the set: with a count of 3, "oak", entry 3,
    // gives -1 although its name is known. A count of 0 or less finds nothing.
    for (std::size_t i = 0; i < N && static_cast<int>(i) < count; i++)
        if (std::strcmp(names[i], name) == 0)
            return static_cast<int>(i);
    return -1;
}

}

std::string terrain_name(int t) { return name_of(TERRAIN_NAMES, t, "terrain tile"); }
std::string object_name(int o) { return name_of(OBJECT_NAMES, o, "object"); }
std::string unit_name(int n) { return name_of(UNIT_NAMES, n, "unit tile"); }

int terrain_code(const char *name, int count) { return code_of(TERRAIN_NAMES, name, count); }
int object_bitmap(const char *name, int count) { return code_of(OBJECT_NAMES, name, count); }

}
