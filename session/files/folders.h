// The player's own folders: where the game keeps replays ($XDG_DATA_HOME),
// its log when it plays an installed game's data ($XDG_STATE_HOME), and
// settings ($XDG_CONFIG_HOME), each in a folder "vorn" of its own. A folder
// the game makes is the player's alone (mode 0700); one that is a link, or
// that belongs to someone else, is not used.
#pragma once

#include <string>

namespace session {

enum class user_place { data, state, config };

// The environment's variable `name`; "" when it is not set.
std::string environment(const char *name);

// $XDG_DATA_HOME/vorn, $XDG_STATE_HOME/vorn or $XDG_CONFIG_HOME/vorn, with
// ~/.local/share, ~/.local/state and ~/.config where a variable is not set
// (or not an absolute path). False, with why, without a home.
bool user_folder(user_place place, std::string &folder, std::string &why);

// Makes `folder` where it is missing, every missing folder of its path
// only for the player. The folders from `own_from` on (a part of `folder`'s
// path: the ones the game names itself; "" for none) must then be real
// folders, not links, and the player's own; where they let others in, they
// are made the player's alone. False, with why, when the folder cannot be
// used.
bool private_folder(const std::string &folder, const std::string &own_from, std::string &why);

}
