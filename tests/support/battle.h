// A battle in memory for the unit tests: world storage, the six unit types,
// an empty map; no files, no display.
#pragma once

#include "game/vorn.h"

#include <vector>

namespace fixture {

// Frees whatever the previous battle left and starts an empty one: open
// ground, no units, no projectiles, nothing selected, no order waiting.
void fresh_battle();
// A unit of type `type` (0..5) on (x, y), as the map loader would make it.
vorn::guy_type *place(int x, int y, int type);
// An object on (x, y); the world's regions are marked again, as loading a
// map would. Code 0 takes the object away.
void put_object(int x, int y, unsigned char code = 1);
// The drawing of one pass of the real-time loop, in its order, then the
// flip: what the screen shows afterwards is the page at VisiblePageOffs.
void draw_pass(int mapx, int mapy);
// The nodes of a path as (x, y) pairs, node 0 first.
std::vector<vorn::coords> nodes(const vorn::path_type *path);

}
