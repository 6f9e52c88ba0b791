// The map the game is given for a battle's variant and level: its own map
// file's terrain and objects, with the armies as the variant places them
// and the level changes the computer's. The game sees only this map.
//
// A variant's lists take the place of the map's units of that side; a side
// it leaves out stands as the map has it. A level then changes the
// computer's army alone, in this order: it starts `advance` squares nearer
// the middle of the player's army (farther when negative), `archers` and
// `casters` of its swordsmen are turned (back when negative), it has
// `computer` units fewer or more, and the units of `add` besides. Units are
// picked evenly through the army in the map's order (row by row from the
// top, each row from the left); a unit moved or added goes to the nearest
// free square of open ground, looked for ring by ring. A level the file
// leaves out is made by default: the easy level a quarter fewer of the
// computer's units, the hard one a quarter more, the normal one as placed.
// All of it is whole numbers, the same on every machine.
#pragma once

#include "session/campaign/battle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace session {

constexpr size_t MAP_BYTES = 30000;

// Variant `variant` (from 0) of `b` at `level`, on the battle's map file's
// bytes: the 30000 bytes of the map for the game. False, with one line
// naming the battle's file (`label`), the variant, the key and what is
// wrong, when the armies cannot stand there.
bool compose_map(const battle_def &b, const std::string &label, const std::vector<uint8_t> &map, int variant, int level,
                 std::vector<uint8_t> &out, std::string &problem);

// Every variant of `b` at every level, composed: the first that cannot be,
// as compose_map says it.
bool check_battle(const battle_def &b, const std::string &label, const std::vector<uint8_t> &map, std::string &problem);

// The variant (from 0) that `seed` picks of `count`; the game's own random
// numbers are left alone.
int variant_for_seed(unsigned int seed, int count);

// The first MAP_BYTES of a map file; false, with why, when it is not a
// readable regular file of at least that many bytes.
bool read_map_file(const std::string &path, std::vector<uint8_t> &bytes, std::string &why);

// The units of a side in a map, in the map's order.
std::vector<placed_unit> map_units(const std::vector<uint8_t> &map, bool player);

}
