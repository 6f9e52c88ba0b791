// The options of the game in its window. None is needed: without them the
// game reads its data from the working folder, seeds itself from the clock
// and records the battle into the user's replay folder.
#pragma once

#include <string>

namespace session {

struct vorn_options {
    bool help = false, version = false;
    std::string data_dir;   // --data: the folder to change into
    std::string map_file;   // --map: instead of "vornmap.map"
    bool seed_given = false;
    unsigned int seed = 0;     // --seed
    std::string record_file;   // --record
    bool no_record = false;    // --no-record
    std::string trace_file;    // --trace
    std::string replay_file;   // --replay
    bool timedemo = false;     // --timedemo (with --replay)
    int volume = 100;          // --volume: the sounds' volume, 0..100
    bool volume_given = false;
    bool mute = false;    // --mute: start with the sound off
    bool menu = false;    // --menu: the front end
    std::string battle;   // --battle NAME: battles/NAME.map of the data folder
};

extern const char *const VORN_USAGE;   // one line, with its line end
extern const char *const VORN_HELP;    // what follows it for --help

// Reads argv[1..]; false, with what is wrong, for a usage error.
bool parse_vorn_options(int argc, const char *const *argv, vorn_options &o, std::string &problem);

}
