// The route search as it was first written, kept beside the game's own as
// the measure of what a route must be: every candidate a full copy of its
// route in the list-sorted queue, the squares tested one by one. Slow, and
// meant to be: the tests ask both searches the same questions and expect
// the same answers, and the benchmarks show what the game's search saves.
#pragma once

#include "game/vorn.h"

namespace fixture {

// The same contract as vorn::bfsearch: a new path string for the caller to
// free with vorn::freepath, or null.
vorn::path_type *written_bfsearch(int startx, int starty, int endx, int endy, vorn::guy_type *guyptr);

}
