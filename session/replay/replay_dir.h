// The player's replay folder: every battle played in the window is kept
// there, one file per battle named by its local start time, the newest 100.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

namespace session {

constexpr int REPLAYS_KEPT = 100;

// $XDG_DATA_HOME/vorn/replays, or ~/.local/share/vorn/replays where that is
// not set (or not an absolute path). False, with why, without a home.
bool replay_folder(std::string &folder, std::string &why);

// "2026-12-18_20-15-03.vreplay" for a battle that started at `start`.
std::string replay_name(std::time_t start);
// Whether `name` is shaped as the folder's replays are: the start time
// "YYYY-MM-DD_HH-MM-SS" first, ".vreplay" last.
bool replay_name_shape(const std::string &name);

// Makes the folder where it is missing (with the user's permissions only),
// opens a new replay in it for a battle that started at `start`, and keeps
// the newest REPLAYS_KEPT. Null, with why, when it cannot, or when the
// folder (or its "vorn" folder) is a link or someone else's.
std::FILE *new_replay(const std::string &folder, std::time_t start, std::string &path, std::string &why);

// Removes the oldest replays of the folder beyond `keep`, the oldest by when
// they were last written; only the game's own are looked at (regular files
// of the player's, named as new_replay names them), and `spare` (the replay
// just begun) is never removed.
void prune_replays(const std::string &folder, int keep, const std::string &spare = "");

}
