// A battle file's variants and levels built from lists of units: where
// each side stands in a variant, and how a level changes the computer's
// army.
#pragma once

#include "tools/mkdata/painters.h"

#include <toml++/toml.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace mk {

// The player's units of a map's bytes, row by row from the top.
std::vector<Unit> players_units(const std::vector<uint8_t> &map);

// A variant: its name, and the sides it places (an empty side stands as
// the map has it).
toml::table variant(const char *name, const std::vector<Unit> &player, const std::vector<Unit> &computer);

// Variants of the computer's army alone, one a name: the first stands as
// the map has it, the Nth where host(N) places it.
toml::array computer_variants(std::initializer_list<const char *> names, std::vector<Unit> (*host)(int));

// One key of a level: computer, archers, casters or advance, by so many.
struct change {
    const char *key;
    int by;
};

toml::table level(std::initializer_list<change> changes);

// The keys `variant` and `level` of a battle's file, and the view opened on
// the player's army, added to `file`.
void add_placements(toml::table &file, std::initializer_list<toml::table> variants, toml::table levels);

}
