#include "session/program/options.h"

#include "session/base/numbers.h"
#include "session/campaign/ladder.h"

#include <cerrno>
#include <cstdlib>

namespace session {

const char *const VORN_USAGE =
    "usage: vorn [--data DIR] [--menu | --map FILE | --battle NAME] [--seed N] [--record FILE | --no-record] "
    "[--trace FILE] [--replay FILE [--timedemo]] [--volume N] [--mute] [--help] [--version]\n";

const char *const VORN_HELP =
    "Plays a battle in a window: you are blue and white, the computer crimson and black.\n"
    "\n"
    "  --data DIR      read the data files from DIR (default: the working folder when it holds\n"
    "                  them, else $XDG_DATA_HOME/vorn, $XDG_DATA_DIRS/vorn, the installation's)\n"
    "  --menu          open the title screen: the battles, the replays, the settings; after a\n"
    "                  battle its banner offers to play it again, the next one or the menu\n"
    "  --map FILE      play the map in FILE instead of the data folder's vornmap.map\n"
    "  --battle NAME   play battles/NAME.map of the data folder\n"
    "  --seed N        seed the game's random generator (default: the clock)\n"
    "  --record FILE   record the battle into FILE (default: a new file in\n"
    "                  $XDG_DATA_HOME/vorn/replays, of which the newest 100 are kept)\n"
    "  --no-record     record nothing\n"
    "  --trace FILE    write the state of the battle at every page flip, as vorn-sim does\n"
    "  --replay FILE   watch a recorded battle: Space pauses, + and - change the speed,\n"
    "                  . steps one pass while paused, Left and Right go 10 s back and forward,\n"
    "                  Home to the start, End to the end, a click on the time bar there, Esc\n"
    "                  leaves; a battle on another map finds it in the data folder by the name\n"
    "                  the replay gives, or plays the one --map names\n"
    "  --timedemo      with --replay: run the battle as fast as the machine can and say how fast\n"
    "  --volume N      the sounds' volume, 0..100 (default: the settings', 80)\n"
    "  --mute          start with the sound off; F8 switches it on and off\n"
    "  -h, --help      show this and exit\n"
    "  --version       show the program's version and licence and the data folder it uses, and exit\n"
    "\n"
    "During a battle P pauses, F1 shows the controls. The settings are kept in\n"
    "$XDG_CONFIG_HOME/vorn/settings.toml, the best results in $XDG_STATE_HOME/vorn/progress.\n"
    "Files are named from where vorn was started, also with --data.\n"
    "Exit status: 0; 1 without a display; 2 for a bad option or replay; 255 for a broken data file.\n";

bool parse_vorn_options(int argc, const char *const *argv, vorn_options &o, std::string &problem)
{
    o = vorn_options{};
    for (int i = 1; i < argc; i++) {
        std::string opt = argv[i];
        const char *value = nullptr;
        auto take = [&]() {
            if (i + 1 >= argc) {
                problem = "missing value for " + opt;
                return false;
            }
            value = argv[++i];
            if (!*value) {
                problem = "empty value for " + opt;
                return false;
            }
            return true;
        };
        if (opt == "--help" || opt == "-h") {
            o.help = true;
            return true;
        }
        if (opt == "--version") {
            o.version = true;
            return true;
        }
        if (opt == "--no-record") {
            o.no_record = true;
        } else if (opt == "--menu") {
            o.menu = true;
        } else if (opt == "--timedemo") {
            o.timedemo = true;
        } else if (opt == "--mute") {
            o.mute = true;
        } else if (opt == "--volume") {
            if (!take())
                return false;
            long long v = 0;
            if (!parse_number(value, 0, 100, v, sign::none)) {
                problem = std::string("bad --volume ") + value + " (want 0..100)";
                return false;
            }
            o.volume = static_cast<int>(v);
            o.volume_given = true;
        } else if (opt == "--data" || opt == "--map" || opt == "--record" || opt == "--trace" || opt == "--replay" ||
                   opt == "--battle") {
            if (!take())
                return false;
            (opt == "--data"     ? o.data_dir
             : opt == "--map"    ? o.map_file
             : opt == "--record" ? o.record_file
             : opt == "--trace"  ? o.trace_file
             : opt == "--battle" ? o.battle
                                 : o.replay_file) = value;
        } else if (opt == "--seed") {
            if (!take())
                return false;
            char *end = nullptr;
            errno = 0;
            unsigned long long v = std::strtoull(value, &end, 10);
            if (errno || *end || value[0] < '0' || value[0] > '9' || v > 4294967295ULL) {
                problem = std::string("bad --seed ") + value + " (want 0..4294967295)";
                return false;
            }
            o.seed = static_cast<unsigned int>(v);
            o.seed_given = true;
        } else {
            problem = "unknown argument " + opt;
            return false;
        }
    }
    if (!o.record_file.empty() && o.no_record) {
        problem = "--record and --no-record do not go together";
        return false;
    }
    if (!o.replay_file.empty() && !o.record_file.empty()) {
        problem = "a replay is watched, not recorded: --record does not go with --replay";
        return false;
    }
    if (!o.replay_file.empty() && o.seed_given) {
        problem = "a replay brings its own seed: --seed does not go with --replay";
        return false;
    }
    if (o.timedemo && o.replay_file.empty()) {
        problem = "--timedemo needs --replay FILE";
        return false;
    }
    if (!o.map_file.empty() && !o.battle.empty()) {
        problem = "--map and --battle both name the battle: give one";
        return false;
    }
    if (!o.battle.empty() && !battle_name_ok(o.battle)) {
        problem = "no battle named " + o.battle + " (a battle's name has letters, digits, - and _ alone)";
        return false;
    }
    if (o.menu && (!o.map_file.empty() || !o.battle.empty() || !o.replay_file.empty())) {
        problem = "--menu chooses the battle itself: it goes with neither --map, --battle nor --replay";
        return false;
    }
    if (o.menu && !o.record_file.empty()) {
        problem = "--record names the file of one battle: it does not go with --menu";
        return false;
    }
    if (!o.replay_file.empty() && !o.battle.empty()) {
        problem = "a replay brings its own battle: --battle does not go with --replay";
        return false;
    }
    return true;
}

}
