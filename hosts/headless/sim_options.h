// vorn-sim's options, as one table (session/base/option_table.h).
#pragma once

#include "session/base/option_table.h"

#include <string>
#include <vector>

namespace sim {

struct shot_request {
    long pass;
    std::string file;
    bool written;
};

struct sim_options {
    bool help = false, version = false, menu = false, timedemo = false;
    std::string data_dir, map_file, random_code, input_file, trace_file, replay_file;
    std::string battle;                 // --battle NAME
    int level = -1, variant = 0;        // --level (-1: none given), --variant K (from 1; 0: the seed's)
    long long seed = -1, passes = -1;   // -1: none given
    std::vector<shot_request> shots;
    std::vector<std::string> reports;
};

const session::program_words &sim_words();
const std::vector<session::option<sim_options>> &sim_table();

// Reads argv[1..]; false, with what is wrong, for a usage error.
bool parse_sim_options(int argc, const char *const *argv, sim_options &o, std::string &problem);

}
