// The banner that tells how a battle ended, over its last picture: after a
// battle played in the window, and at the end of a replay in the viewer.
#pragma once

#include "session/draw/banner.h"
#include "session/run/outcome.h"

#include <string>

namespace session {

// "Victory" or "Defeat" when a side was wiped out, else "Battle ended";
// the units left on each side and how long the battle lasted; the hint
// last.
banner result_banner(const battle_outcome &o, const std::string &hint);

}
