// The painters every battle's map is drawn with: grass, roads, woods, lone
// trees, water, and the armies set down on it, then the map finished.
#pragma once

#include "tools/mkdata/terrain.h"

#include <toml++/toml.h>

#include <cstdint>
#include <vector>

namespace mk {

// Map unit codes.
enum : uint8_t { P_SWORD = 1, C_SWORD = 2, P_BOW = 3, C_BOW = 4, P_STAFF = 5, C_STAFF = 6 };

struct Unit {
    int x, y;
    uint8_t code;
};

// Grass of four kinds with meadows and a little earth, from a seed.
void grass(World &w, uint32_t seed);

// A road along a line of points, `half16` sixteenths of a square either
// side of it; its squares are kept clear.
void road(World &w, const std::vector<Pt> &pts, int half16);

// Trees where the noise is high, as thick as `density` (0..100) in the
// middle of a wood; squares kept clear stay clear.
void woods(World &w, uint32_t seed, int threshold, int density);

// Now and then a lone tree, bush, stump or stone in the open, one square in
// `one_in`.
void scatter(World &w, uint32_t seed, int one_in);

void water_at(World &w, int x, int y, uint32_t seed);

// The units set down, each on a square cleared for it.
void place(World &w, const std::vector<Unit> &units);

// Ranks of one kind: `count` units from (x, y), a step of (dx, dy) apart.
void rank(std::vector<Unit> &out, int x, int y, int dx, int dy, int count, uint8_t code);

// A block of a band: `swords` swordsmen in the rows nearest (x, y), then
// `bows` archers behind them, `cols` to a row and `step` squares apart,
// the rows going the way of `dy` (1 down, -1 up). `player` picks the side.
void band(std::vector<Unit> &out, int x, int y, int cols, int step, int dy, int swords, int bows, bool player);

// The squares of `units` cleared of objects: a variant's army stands on
// open ground.
void clear_under(World &w, const std::vector<Unit> &units);

// A side of a battle's variant: [[x, y, "kind"], ...].
toml::array side_list(const std::vector<Unit> &units);

// Beaches along the water, and the map's bytes; the generator stops,
// naming the battle, when a unit cannot walk to every other.
std::vector<uint8_t> finish(World &w, const char *name);

}
