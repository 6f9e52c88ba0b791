/*
 * Turns the game's command line into a vorn_options and refuses options that contradict each
 * other. One table ties each option to the place its value is stored, and read_options fills the
 * struct from it. options_go_together then judges the filled struct as a whole, so a limit on one
 * value belongs in the table and a conflict between two options in the list of rules. Both stages
 * put their complaint into the same string. Parsing acts on nothing: it leaves the struct for the
 * caller to carry out.
 */
#include "session/program/options.h"

#include "session/campaign/ladder.h"
#include "session/skirmish/code.h"

#include <algorithm>

namespace session {

const program_words &vorn_words()
{
    // The strings fill program_words by position, so one that is added or moved here must follow
    // the order of the struct's members.
    static const program_words words = {
        "vorn",
        "usage: vorn [--data DIR] [--menu | --map FILE | --battle NAME [--level LEVEL] [--variant K] | --random CODE "
        "[--level LEVEL]] [--seed N] "
        "[--record FILE | --no-record] [--trace FILE] [--replay FILE [--timedemo]] [--volume N] [--music-volume N] "
        "[--mute] [--help] [--version]\n",
        "Plays a battle in a window: you are blue and white, the computer crimson and black.\n",
        "During a battle P pauses, F1 shows the controls. The settings are kept in\n"
        "$XDG_CONFIG_HOME/vorn/settings.toml, the best results in $XDG_STATE_HOME/vorn/progress.\n"
        "Files are named from where vorn was started, also with --data.\n"
        "Exit status: 0; 1 without a display; 2 for a bad option or replay; 255 for a broken data file.\n",
    };
    return words;
}

// A row holds a pointer to a member, so the table can be built before there is any vorn_options to
// fill. --level, --volume and --music-volume have no member of their own: each appends its setting
// to `given`. --variant starts at 1, which lets 0 mean "not given"; 0 is a proper seed, so --seed
// needs seed_given beside its value.
const std::vector<option<vorn_options>> &vorn_table()
{
    using O = vorn_options;
    // Built once, on the first call. setting_option uses the row of its key while the list is
    // being made, so that key must be one the settings know.
    static const std::vector<option<O>> table = {
        word<O>("--data", "DIR", &O::data_dir,
                "read the data files from DIR (default: the working folder when it holds\n"
                "them, else $XDG_DATA_HOME/vorn, $XDG_DATA_DIRS/vorn, the installation's)"),
        flag<O>("--menu", &O::menu,
                "open the title screen: the battles, the replays, the settings; after a\n"
                "battle its banner offers to play it again, the next one or the menu"),
        word<O>("--map", "FILE", &O::map_file, "play the map in FILE instead of the data folder's vornmap.map"),
        word<O>("--battle", "NAME", &O::battle,
                "play the battle NAME as the title screen begins it: battles/NAME.toml (or\n"
                "battles/NAME.map) of the data folder or of $XDG_DATA_HOME/vorn"),
        word<O>("--random", "CODE", &O::random_code,
                "play the random battle of the code (as vorn-mod generate prints it),\n"
                "made for the data folder's sets, as the title screen begins a battle"),
        number<O>("--variant", "K", &O::variant, 1, 99,
                  "with --battle: its variant K instead of the one the seed picks"),
        setting_option<O>("--level", "LEVEL", "level", "with --battle or --random: the level it is played at",
                          &O::given),
        number<O>("--seed", "N", &O::seed, 0, 4294967295LL, "seed the game's random generator (default: the clock)",
                  &O::seed_given),
        word<O>("--record", "FILE", &O::record_file,
                "record the battle into FILE (default: a new file in\n"
                "$XDG_DATA_HOME/vorn/replays, of which the newest 100 are kept)"),
        flag<O>("--no-record", &O::no_record, "record nothing"),
        word<O>("--trace", "FILE", &O::trace_file,
                "write the state of the battle at every page flip, as vorn-sim does"),
        word<O>("--replay", "FILE", &O::replay_file,
                "watch a recorded battle: Space pauses, + and - change the speed,\n"
                ". steps one pass while paused, Left and Right go 10 s back and forward,\n"
                "Home to the start, End to the end, a click on the time bar there, Esc\n"
                "leaves; a battle on another map finds it in the data folder by the name\n"
                "the replay gives, or plays the one --map names"),
        flag<O>("--timedemo", &O::timedemo,
                "with --replay: run the battle as fast as the machine can and say how fast"),
        setting_option<O>("--volume", "N", "volume", "the battle's sounds' volume", &O::given),
        setting_option<O>("--music-volume", "N", "music_volume", "the music's volume", &O::given),
        flag<O>("--mute", &O::mute, "start with the sounds and the music off; F8 switches them on and off"),
        help_option<O>(&O::help),
        [] {
            // flag returns a finished row, so the lambda takes it into a variable to set one more
            // field before it joins the list.
            option<O> v = flag<O>("--version", &O::version,
                                  "show the program's version and licence and the data folder it uses, and exit");
            v.last = true;
            return v;
        }(),
    };
    return table;
}

namespace {

// The level sits in `given` among the volumes and is told apart by its setting's key: with
// --volume alone the list has an entry, but the answer is still false.
bool level_given(const vorn_options &o)
{
    return std::any_of(o.given.begin(), o.given.end(),
                       [](const setting_given &g) { return std::string(g.row->key) == "level"; });
}

// The options that do not go together, the first clash of them in `problem`.
bool options_go_together(const vorn_options &o, std::string &problem)
{
    // The decoded choices are dropped at the end of this function; only whether the code can be
    // read, and why not, matters here.
    skirmish_choices choices;
    std::string not_a_code;
    // Without --random there is nothing to decode: the empty code counts as good, and its rule
    // below cannot fire.
    bool code_ok = o.random_code.empty() || read_skirmish_code(o.random_code, choices, not_a_code);
    // Every condition and every message is worked out before the loop looks at the first, so a
    // rule must not rely on an earlier one having passed.
    const struct {
        bool clash;
        std::string why;
    } rules[] = {
        {!o.record_file.empty() && o.no_record, "--record and --no-record do not go together"},
        {!o.replay_file.empty() && !o.record_file.empty(),
         "a replay is watched, not recorded: --record does not go with --replay"},
        {!o.replay_file.empty() && o.seed_given, "a replay brings its own seed: --seed does not go with --replay"},
        {o.timedemo && o.replay_file.empty(), "--timedemo needs --replay FILE"},
        {!o.map_file.empty() && !o.battle.empty(), "--map and --battle both name the battle: give one"},
        {!o.battle.empty() && !battle_name_ok(o.battle),
         "no battle named " + o.battle + " (a battle's name has letters, digits, - and _ alone)"},
        {o.menu && (!o.map_file.empty() || !o.battle.empty() || !o.replay_file.empty()),
         "--menu chooses the battle itself: it goes with neither --map, --battle nor --replay"},
        {o.menu && !o.record_file.empty(), "--record names the file of one battle: it does not go with --menu"},
        {!o.replay_file.empty() && !o.battle.empty(),
         "a replay brings its own battle: --battle does not go with --replay"},
        {!code_ok, not_a_code},
        {!o.random_code.empty() && (o.menu || !o.map_file.empty() || !o.battle.empty() || !o.replay_file.empty()),
         "--random makes the battle to play: it goes with none of --menu, --map, --battle and --replay"},
        {level_given(o) && o.battle.empty() && o.random_code.empty(),
         "--level goes with --battle NAME or --random CODE"},
        {o.variant && o.battle.empty(), "--variant goes with --battle NAME"},
    };
    // The order of the list decides which clash is told. With --menu, --battle a and --replay r,
    // the rule about --menu is reported and the later one about --battle with --replay is not
    // reached.
    for (const auto &r : rules)
        if (r.clash) {
            problem = r.why;
            return false;
        }
    return true;
}

}

bool parse_vorn_options(int argc, const char *const *argv, vorn_options &o, std::string &problem)
{
    // Starting from a fresh struct keeps values of an earlier call out, above all the entries of
    // `given`, which are only ever appended.
    o = vorn_options{};
    std::vector<std::string> operands;
    if (!read_options(vorn_table(), argc, argv, o, operands, problem, 0))
        return false;
    // Help and version win over any clash: --version with both --map and --battle succeeds. The
    // caller must therefore look at these two first, because the other options have not been
    // checked against each other then.
    return o.help || o.version || options_go_together(o, problem);
}

}
