// The unit type table: side, full health, reach and projectile of each type.
#include "game/world/world.h"

#include "game/core/core.h"
#include "game/units/units.h"

namespace vorn {

guy_attributes_type *guy_attributes;

const guy_attributes_type defined_types[format::UNIT_TYPES] = {
    {PLAYER, 50, 2, 0},      // the player's swordsmen
    {COMPUTER, 50, 2, 0},    // the computer's swordsmen
    {PLAYER, 50, 25, 1},     // the player's archers
    {COMPUTER, 50, 25, 2},   // the computer's archers
    {PLAYER, 50, 25, 3},     // the player's casters
    {COMPUTER, 50, 25, 4},   // the computer's casters
};

void init_guyattr()
{
    // The table always holds the six defined types, whatever the sprite file
    // declares; the sprite loader has already refused fewer than six.
    int entries = guytypes > format::UNIT_TYPES ? guytypes : format::UNIT_TYPES;
    guy_attributes =
        static_cast<guy_attributes_type *>(mymalloc(static_cast<long>(entries * sizeof(guy_attributes_type))));
    if (!guy_attributes)
        error("Memory error for guy attributes.");
    for (int k = 0; k < entries; k++)
        guy_attributes[k] = k < format::UNIT_TYPES ? defined_types[k] : guy_attributes_type{0, 0, 0, 0};
    // Types beyond the sixth have no attributes; the map loader refuses
    // any unit of theirs.
}

}
