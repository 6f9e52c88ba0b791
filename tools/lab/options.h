// vorn-lab's options, as one table (session/base/option_table.h).
#pragma once

#include "session/lab/lab.h"

#include "session/base/option_table.h"

#include <string>
#include <vector>

namespace lab {

struct lab_options {
    bool help = false, every_script = false;
    std::string data_dir, out_dir, map_file;
    std::string battle;           // --battle NAME, instead of MAP
    std::vector<int> levels{1};   // --level: 0 easy .. 2 hard
    std::vector<int> variants;    // --variant: from 0; none: every one
    std::vector<unsigned int> seeds{1};
    std::vector<family> families{std::begin(FAMILIES), std::end(FAMILIES)};
    std::vector<square> held;
    long plans = 200, limit = 36000;
    long jobs = 0;            // 0: one for each processor it may run on
    long late = 0, off = 0;   // every input so many passes late; the squares so many off
    bool robust = false;      // the wins played again late and off
    long spread = 0;          // the first so many plans of each family played again over seeds 1-10
};

const session::program_words &lab_words();
const std::vector<session::option<lab_options>> &lab_table();

// Reads argv[1..] and the map's name (or the battle's); false, with what is
// wrong, for a usage error.
bool parse_lab_options(int argc, const char *const *argv, lab_options &o, std::string &problem);

}
