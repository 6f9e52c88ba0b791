// The map a replay was played on. A battle on the data folder's own
// vornmap.map needs nothing more than its data line; any other map is named
// in the header beside its SHA-256,
//
//   # map battles/siege.map <SHA-256>
//
// by its place in the data folder, or by the file's own name when it lay
// elsewhere. Watching, the name is looked up in the data folder and nowhere
// else (unless the player gives the map with --map), and the map found must
// be the one the battle was played on.
#pragma once

#include "session/replay/replay.h"

#include <string>

namespace session {

// Whether a replay may name `name`: a relative name of at most 255 bytes
// below the data folder: no leading '/', no empty, "." or ".." part, no
// control character, no space at either end.
bool plain_map_name(const std::string &name);

// The name of the map the game plays now (vorn::mapfilename) for the replay's
// header, seen from the working folder, which is the data folder: "" for the
// data folder's own vornmap.map, else its place in the data folder, or the
// file's own name when it lies outside.
std::string map_name_now();

// The map to play the replay `file` on: "" for the data folder's
// vornmap.map (a replay that names no map, with no --map), else the file to
// open, which is `given` (--map) or the name the replay gives, in the data
// folder (the working folder). False, with the refusal, when the map named
// is not there or is not the one the battle was played on; the refusal says
// how to give the map with --map, where the program has that option
// (`map_option`; the page has not: its data folder is its packed battles).
bool map_for_replay(const replay_header &h, const std::string &file, const std::string &given, std::string &map,
                    std::string &problem, bool map_option = true);

}
