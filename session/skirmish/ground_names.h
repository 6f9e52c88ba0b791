// What each tile of the sets shows, in words: the default sets' tiles and
// objects in the order the data generator draws them, and the six map unit
// codes. The map editor's tilesets name every tile by them, and the random
// battles find their ground by them.
#pragma once

#include <string>

namespace session {

// The name of terrain tile t, object tile o (the object code o + 1) and
// unit tile n (the map code n + 1). A tile beyond the default sets is
// named by its number: "terrain tile 30".
std::string terrain_name(int t);
std::string object_name(int o);
std::string unit_name(int n);

// The code of the terrain tile or the object bitmap of that name, when the
// data folder's set, of `count` pictures, holds it; else -1.
int terrain_code(const char *name, int count);
int object_bitmap(const char *name, int count);

}
