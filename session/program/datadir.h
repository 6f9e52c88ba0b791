// Where the data files are when no folder is named: the working directory
// when it holds them, else the places an installed game keeps them.
#pragma once

#include <string>
#include <vector>

namespace session {

// The folders looked in, in order, after the working directory:
// $XDG_DATA_HOME/vorn (~/.local/share/vorn when unset), each of
// $XDG_DATA_DIRS/vorn (/usr/local/share:/usr/share when unset), then the
// installation's own share/vorn beside the program's bin folder. Relative
// paths in the variables are ignored, as the desktop's rules ask.
std::vector<std::string> data_dir_candidates();

// The first folder that holds "glorm.pal": "." for the working directory,
// or the first candidate that does; "" when none does (the game then stops
// with its own message about the palette).
std::string find_data_dir();

// The folder a run reads its data from, as --version tells it: the one
// named with --data, else the one found; "" when there is none.
std::string data_dir_in_use(const std::string &named);

}
