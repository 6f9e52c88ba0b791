/*
 * Turns vorn-sim's command line into a sim_options. sim_table ties each option to the field it
 * fills, or to one of the take_ functions where the value needs its own check, and
 * parse_sim_options has session::read_options go through the arguments with that table. A take_
 * function returns false for a bad value and leaves in needs the form that was expected. The usage
 * line in sim_words is written by hand, so a new option needs a row in the table and its words
 * there.
 */
#include "hosts/headless/sim_options.h"

#include "session/figures/report.h"
#include "session/store/settings.h"

namespace sim {

const session::program_words &sim_words()
{
    // Built at the first call and kept for the rest of the run, so callers may hold on to the
    // reference.
    static const session::program_words words = {
        "vorn-sim",
        "usage: vorn-sim [--data DIR] [--map FILE | --battle NAME [--level LEVEL] [--variant K] | --random CODE "
        "[--level LEVEL] | "
        "--menu] [--seed N | --replay FILE] [--timedemo] "
        "[--passes N] [--input FILE] [--trace FILE] [--shot PASS:FILE.png]... "
        "[--report FILE.html | --report FILE.json]...\n",
        "Runs the game headless with scripted input and writes what happened.\n",
        "Files are named from where vorn-sim was started, also with --data. On stderr it says how\n"
        "the battle went: who won, the units left on each side and the pass it ended at.\n"
        "Exit status: the game's (0, or 255 after a fatal error), 2 for a bad argument, script or\n"
        "replay, 3 when a replay's battle did not end where it was recorded to, 4 when a report\n"
        "could not be written.\n",
    };
    return words;
}

namespace {

bool take_shot(sim_options &o, const std::string &v, std::string &needs)
{
    // The first colon splits the value, so a file name may hold more of them: "120:a:b.png" gives
    // pass 120 and file "a:b.png".
    size_t colon = v.find(':');
    long long pass = 0;
    std::string unused;
    // The missing colon has to be tested first: npos + 1 wraps round to 0 and would slip through
    // the length test. "120:" fails that test, with colon + 1 and the size both 4. The number's
    // own message goes to unused, because needs already shows the whole form.
    if (colon == std::string::npos || colon + 1 >= v.size() ||
        !session::take_number(v.substr(0, colon), 0, 2147483647LL, pass, unused)) {
        needs = "PASS:FILE.png";
        return false;
    }
    // The upper limit on the pass is the largest 32-bit signed number, so the cast fits wherever
    // long has at least 32 bits.
    o.shots.push_back({static_cast<long>(pass), v.substr(colon + 1), false});
    return true;
}

bool take_level(sim_options &o, const std::string &v, std::string &needs)
{
    // An unknown word gives a negative level, which is refused here. That keeps it apart from the
    // -1 a run without --level starts with, which is no error. needs is filled in either way and
    // matters only on false.
    o.level = session::level_of(v);
    needs = "easy, normal or hard";
    return o.level >= 0;
}

bool take_report(sim_options &o, const std::string &v, std::string &needs)
{
    // The kind is only checked here, so that a wrong ending is refused while the arguments are
    // read and not after a battle has been played. The name is stored whole, and reports keep the
    // order they were given in.
    if (session::report_kind_of(v) == session::report_kind::none) {
        needs = "FILE.html or FILE.json";
        return false;
    }
    o.reports.push_back(v);
    return true;
}

}

const std::vector<session::option<sim_options>> &sim_table()
{
    using O = sim_options;
    using namespace session;
    // The limits in a row guard the field behind it. --variant starts at 1 because 0 in the field
    // means that the seed picks, and --seed ends at 4294967295, the largest 32-bit unsigned value.
    // Negative seeds and passes are out of range, which leaves -1 free to mean that none was
    // given.
    static const std::vector<option<O>> table = {
        word<O>("--data", "DIR", &O::data_dir,
                "read the data files from DIR (default: the working folder when it\n"
                "holds them, else the folders an installed game keeps them in)"),
        word<O>("--map", "FILE", &O::map_file, "play the map in FILE instead of the data folder's vornmap.map"),
        word<O>("--random", "CODE", &O::random_code,
                "play the random battle of the code (as vorn-mod generate prints it),\n"
                "made for the data folder's sets, its objective judged"),
        word<O>("--battle", "NAME", &O::battle,
                "play the battle NAME as the title screen begins it: battles/NAME.toml\n"
                "(or battles/NAME.map) of the data folder or of $XDG_DATA_HOME/vorn"),
        custom<O>("--level", "LEVEL", "with --battle or --random: easy, normal (the default) or hard", take_level),
        number<O>("--variant", "K", &O::variant, 1, 99,
                  "with --battle: its variant K instead of the one the seed picks"),
        flag<O>("--menu", &O::menu,
                "run the front end (the title screen, the battles, the banner): every\n"
                "frame counts for the script, --passes and --shot, the front end's, the\n"
                "battles' and a pause's; --seed seeds the first battle"),
        number<O>("--seed", "N", &O::seed, 0, 4294967295LL, "seed the game's random generator (default: the clock)"),
        word<O>("--replay", "FILE", &O::replay_file,
                "play a recorded battle: its seed and input, checked against the data;\n"
                "a battle on another map finds it in the data folder by the name the\n"
                "replay gives, or plays the one --map names"),
        flag<O>("--timedemo", &O::timedemo,
                "say how fast the battle ran: passes a second, and the mean and the\n"
                "slowest pass by the game's own time"),
        number<O>("--passes", "N", &O::passes, 0, 2147483647LL,
                  "end the battle after pass N as if Esc had been typed (0: the first\n"
                  "frame alone)"),
        word<O>("--input", "FILE", &O::input_file, "the input script: one event a line, PASS EVENT ARGS"),
        word<O>("--trace", "FILE", &O::trace_file, "write the state at every page flip (- for standard output)"),
        custom<O>("--shot", "PASS:FILE.png", "save the screen after that pass as a PNG picture (may be given again)",
                  take_shot),
        custom<O>("--report", "FILE",
                  "with --replay or --seed: write the battle's report when it is over,\n"
                  "a page (FILE.html) or its figures (FILE.json); may be given again",
                  take_report),
        flag<O>("--version", &O::version, "show the version, the licence and the data folder in use, and exit"),
        help_option<O>(&O::help),
    };
    return table;
}

bool parse_sim_options(int argc, const char *const *argv, sim_options &o, std::string &problem)
{
    // Starts from the defaults, so that a struct used before brings no old values along; shots and
    // reports would otherwise grow with each call.
    o = sim_options{};
    std::vector<std::string> operands;
    return session::read_options(sim_table(), argc, argv, o, operands, problem, 0);
}

}
