// One plan played through the game in this process: the headless host
// shows each pass to the plan, whose hand's events go into the game as the
// runner's script would put them, and are kept as that script.
#pragma once

#include "tools/lab/lab.h"

#include <string>

namespace lab {

struct played {
    outcome result;
    std::string script;   // the runner's input script of the events
};

// Plays the battle of `map_path` (the data files in the working directory)
// with the plan; after pass `limit` the battle is given up as not over.
// The game is global state: call this once per process.
played play_plan(const plan_drawn &drawn, const ground &g, const std::string &map_path, long limit);

}
