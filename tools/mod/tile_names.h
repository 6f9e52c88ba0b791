// What each tile of the exported tilesets shows, in words, so that the map
// editor tells a stone floor from a wall: the default sets' tiles and
// objects in the order the data generator draws them, and the six map
// unit codes.
#pragma once

#include <string>

namespace mod {

// The name of terrain tile t, object tile o (the object code o + 1) and
// unit tile n (the map code n + 1). A tile beyond the default sets is
// named by its number: "terrain tile 30".
std::string terrain_name(int t);
std::string object_name(int o);
std::string unit_name(int n);

}
