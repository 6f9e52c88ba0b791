// The options of the game in its window, as one table (option_table.h).
// None is needed: without them the game reads its data from the working
// folder, seeds itself from the clock and records the battle into the
// user's replay folder.
#pragma once

#include "session/base/option_table.h"
#include "session/store/settings.h"

#include <string>
#include <vector>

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
    bool mute = false;         // --mute: start with the sounds and the music off
    bool menu = false;         // --menu: the front end
    std::string battle;        // --battle NAME: the battle NAME of the data folder's or the player's
    int variant = 0;           // --variant K: with --battle, instead of the seed's (from 1)
    std::string random_code;   // --random CODE: the random battle of the code
    // The settings given for this run (--volume, --music-volume, --level),
    // over the stored ones.
    std::vector<setting_given> given;
};

// The game's usage, help and options.
const program_words &vorn_words();
const std::vector<option<vorn_options>> &vorn_table();

// An option that stands in for a setting for one run: its value is read in
// the setting's range (a choice by its name), and its help tells the
// setting's default.
template <class O>
option<O> setting_option(const char *name, const char *value, const char *key, const char *words,
                         std::vector<setting_given> O::*given);

// Reads argv[1..]; false, with what is wrong, for a usage error.
bool parse_vorn_options(int argc, const char *const *argv, vorn_options &o, std::string &problem);

template <class O>
option<O> setting_option(const char *name, const char *value, const char *key, const char *words,
                         std::vector<setting_given> O::*given)
{
    const setting_row *row = setting_named(key);
    const bool choice = row->kind == setting_kind::choice;
    std::string help = std::string(words) + ", " + setting_range(*row) + " (default: the settings', " +
                       (choice ? std::string(row->name(row->fallback)) : std::to_string(row->fallback)) + ")";
    return custom<O>(name, value, help, [row, given, choice](O &o, const std::string &v, std::string &needs) {
        long long n = 0;
        if (choice) {
            for (n = row->lo; n <= row->hi && v != row->name(static_cast<int>(n)); n++) {
            }
            if (n > row->hi) {
                needs = setting_range(*row);
                return false;
            }
        } else if (!take_number(v, row->lo, row->hi, n, needs)) {
            return false;
        }
        (o.*given).push_back({row, static_cast<int>(n)});
        return true;
    });
}

}
