// A random battle's map where the game can open it by name: in a folder of
// this process's own, made afresh in the temporary folder for its owner
// alone, and taken away when the program ends (after a fatal exit too).
#pragma once

#include "session/skirmish/skirmish.h"

#include <string>

namespace session {

struct random_map {
    skirmish_battle battle;
    std::string path;   // the map file
};

// The battle `code` names, made for the sets of the data folder `data_dir`
// and written as a map file; false, with the reason, for a code that is
// none or a map that cannot be written.
bool write_random_map(const std::string &code, const std::string &data_dir, random_map &out, std::string &why);

}
