// The replays of the player's replay folder as the front end lists them:
// the newest first, each with its date, its battle and how it ended. A
// replay's battle is the one of the list whose map it was recorded on (the
// map's SHA-256 in its header).
#pragma once

#include "session/campaign/ladder.h"

#include <string>
#include <vector>

namespace session {

// A replay as the front end lists it.
struct replay_item {
    std::string file;
    std::string when;      // "2026-12-18 20:15"
    std::string battle;    // the battle's name; "" when it is none of the list
    std::string outcome;   // "won", "lost", "left", "cut off", "broken"
    std::string length;    // "0:24"
};

// The newest `most` replays of the folder; replays that cannot be read are
// listed with outcome "broken".
std::vector<replay_item> newest_replays(const std::string &folder, int most, const std::vector<battle_entry> &battles);

// The battle of the list that a replay was recorded on: its map file, or ""
// when it is none of them.
std::string replay_battle(const std::string &replay_file, const std::vector<battle_entry> &battles);

}
