// Whether a battle can be fought: every unit stands on an open square and
// can walk to an enemy, over the squares no object blocks, a step to any of
// the eight squares around.
#pragma once

#include <string>
#include <vector>

namespace session {

// The region each square lies in (the squares one can walk between), -1
// for a blocked one; `blocked` holds a byte a square, 0 for open.
std::vector<int> regions(const unsigned char *blocked);

// For a map file's bytes: false, naming the first unit that stands on a
// blocked square or cannot reach an enemy, or a side without units.
bool playable(const std::vector<unsigned char> &map, std::string &problem);

}
