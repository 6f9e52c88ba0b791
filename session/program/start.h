// How the programs start, the same for vorn and vorn-sim: their usage
// errors and refusals, the files named from the folder they were started
// in, and the data folder, looked up when none is named and then entered.
#pragma once

#include "session/base/option_table.h"

#include <cstdio>
#include <string>
#include <vector>

namespace session {

// Their usage errors are option_table.h's usage_error.
// "NAME: why" on stderr, and status 2: a file or a replay that cannot be used.
[[noreturn]] void refuse(const program_words &p, const std::string &why);

// Where a run reads its data and which files it names.
struct run_folders {
    std::string data_dir;               // --data; "" until looked up
    bool looked_up = false;             // found by the look-up, not named
    std::vector<std::string *> files;   // named from where the program started
    // Whether those names are made absolute whatever happens, or only when
    // the program changes into another folder.
    bool always_absolute = false;
};

// Looks up the data folder when none is named: the working folder when it
// holds the data (the name stays ""), else where an installed game keeps it.
void look_up_data_folder(run_folders &f);
// Names the files from where the program started ("" and "-" stay as they
// are), before it changes folder.
void name_from_start(run_folders &f);
// The end of an output file a program wrote (a trace, standard output
// too): everything flushed and the file closed (standard output is left
// open). False, with the system's reason, when any write, the flush or the
// close failed.
bool finish_output(std::FILE *file, std::string &why);

// A map named on the command line must be a readable regular file: false,
// with "cannot read map FILE: why", when it is not.
bool check_map_file(const std::string &map, std::string &why);

// Where the game's log goes: its data folder's "debug.log" when that is the
// working folder or one named with --data, and the player's state folder
// ($XDG_STATE_HOME/vorn) when the data folder was looked up, since an
// installed game's data folder is not the player's to write in.
void place_log(const run_folders &f);

// Changes into the data folder, if one is named. False, with "cannot change
// into DIR: why", when it cannot be entered.
bool enter_data_folder(const run_folders &f, std::string &why);

}
