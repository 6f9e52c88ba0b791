// How the programs start, the same for vorn and vorn-sim: their usage
// errors and refusals, the files named from the folder they were started
// in, and the data folder, looked up when none is named and then entered.
#pragma once

#include <string>
#include <vector>

namespace session {

// A program's name and its usage line (with its line end), for its messages.
struct program_words {
    const char *name;
    const char *usage;
};

// "NAME: why" and the usage line on stderr, and status 2.
[[noreturn]] void usage_error(const program_words &p, const std::string &why);
// "NAME: why" on stderr, and status 2: a file or a replay that cannot be used.
[[noreturn]] void refuse(const program_words &p, const std::string &why);

// Where a run reads its data and which files it names.
struct run_folders {
    std::string data_dir;               // --data; "" until looked up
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
// Changes into the data folder, if one is named. False, with "cannot change
// into DIR: why", when it cannot be entered.
bool enter_data_folder(const run_folders &f, std::string &why);

}
