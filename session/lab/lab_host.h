// One plan played through the game in this process: the headless host
// shows each pass to the plan, whose hand's events go into the game as the
// runner's script would put them, and are kept as that script.
#pragma once

#include "session/lab/lab.h"

#include "session/campaign/staged.h"

#include <string>

namespace lab {

struct played {
    outcome result;
    std::string script;   // the runner's input script of the events
};

// Plays the battle of `map_path` (the data files in the working directory)
// with the plan; after pass `limit` the battle is given up as not over.
// With `battle`, its objectives are judged as the game judges them, and a
// plan wins when one that wins is met. The game is global state: a battle
// played after another in the same process follows it as the front end's
// battles do (the page's measuring); the lab's workers each play one.
played play_plan(const plan_drawn &drawn, const ground &g, const std::string &map_path, long limit,
                 const session::battle_def *battle = nullptr);

// Plays a plan again from its script, recorded as the game records a
// battle, into the replay `path`: a battle of the campaign is named in it
// as `staged` names it (null: a map alone, `map_path`). The game is global
// state: call this in a process of its own. False, with why, when the
// replay could not be written.
bool record_plan(const plan_drawn &drawn, const std::string &script, const std::string &map_path,
                 const session::StagedBattle *staged, long limit, const std::string &path, std::string &why);

}
