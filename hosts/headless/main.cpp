// vorn-sim: runs the game headless, with scripted input, and writes what
// happened: a state trace at every page flip and pictures of chosen passes.
//
//   vorn-sim [--data DIR] [--map FILE | --menu] [--seed N | --replay FILE] [--timedemo]
//            [--passes N] [--input FILE] [--trace FILE] [--shot PASS:FILE.png]...
//            [--report FILE.html | --report FILE.json]...
//
// The headless host is the pass driver with no device: flips show nothing
// and wait for nothing. With --menu, the front end runs on a device of its
// own (menu.h).
#include "hosts/headless/menu.h"
#include "session/base/numbers.h"
#include "session/base/version.h"
#include "session/draw/screenshot.h"
#include "session/files/paths.h"
#include "session/figures/events.h"
#include "session/figures/report.h"
#include "session/figures/stats.h"
#include "session/program/datadir.h"
#include "session/program/start.h"
#include "session/replay/replay.h"
#include "session/replay/replay_map.h"
#include "session/run/driver.h"
#include "session/run/outcome.h"
#include "session/run/run_battle.h"
#include "session/run/pass_clock.h"
#include "session/run/script.h"

#include "game/vorn.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char *USAGE =
    "usage: vorn-sim [--data DIR] [--map FILE | --menu] [--seed N | --replay FILE] [--timedemo] "
    "[--passes N] [--input FILE] [--trace FILE] [--shot PASS:FILE.png]... "
    "[--report FILE.html | --report FILE.json]...\n";

constexpr session::program_words SIM = {"vorn-sim", USAGE};

constexpr const char *HELP =
    "Runs the game headless with scripted input and writes what happened.\n"
    "\n"
    "  --data DIR          read the data files from DIR (default: the working folder when it\n"
    "                      holds them, else the folders an installed game keeps them in)\n"
    "  --map FILE          play the map in FILE instead of the data folder's vornmap.map\n"
    "  --menu              run the front end (the title screen, the battles, the banner): every\n"
    "                      frame counts for the script, --passes and --shot, the front end's, the\n"
    "                      battles' and a pause's; --seed seeds the first battle\n"
    "  --seed N            seed the game's random generator (default: the clock)\n"
    "  --replay FILE       play a recorded battle: its seed and input, checked against the data;\n"
    "                      a battle on another map finds it in the data folder by the name the\n"
    "                      replay gives, or plays the one --map names\n"
    "  --timedemo          say how fast the battle ran: passes a second, and the mean and the\n"
    "                      slowest pass by the game's own time\n"
    "  --passes N          end the battle after pass N as if Esc had been typed (0: the first\n"
    "                      frame alone)\n"
    "  --input FILE        the input script: one event a line, PASS EVENT ARGS\n"
    "  --trace FILE        write the state at every page flip (- for standard output)\n"
    "  --shot PASS:FILE    save the screen after that pass as a PNG picture\n"
    "  --report FILE       with --replay or --seed: write the battle's report when it is over,\n"
    "                      a page (FILE.html) or its figures (FILE.json)\n"
    "  --version           show the version, the licence and the data folder in use, and exit\n"
    "  -h, --help          show this and exit\n"
    "\n"
    "Files are named from where vorn-sim was started, also with --data. On stderr it says how\n"
    "the battle went: who won, the units left on each side and the pass it ended at.\n"
    "Exit status: the game's (0, or 255 after a fatal error), 2 for a bad argument, script or\n"
    "replay, 3 when a replay's battle did not end where it was recorded to, 4 when a report\n"
    "could not be written.\n";

struct shot_request {
    long pass;
    std::string file;
    bool written;
};

// Saves the screen after the passes asked for.
class Shots : public session::Watcher {
public:
    std::vector<shot_request> wanted;

    void after_flip(long pass, const std::string &) override
    {
        for (auto &s : wanted) {
            if (s.pass != pass)
                continue;
            if (!session::save_visible_png(s.file.c_str())) {
                std::fprintf(stderr, "vorn-sim: cannot write %s\n", s.file.c_str());
                std::exit(2);
            }
            s.written = true;
        }
    }
};

// What the report says it is of.
std::string what_was_played(const std::string &replay, long long seed, const std::string &input, const std::string &map)
{
    if (!replay.empty())
        return session::replay_source(replay).what;
    std::string what = "seed " + std::to_string(seed);
    if (!map.empty())
        what += ", map " + session::base_name(map);
    if (!input.empty())
        what += ", input " + session::base_name(input);
    return what;
}

long long number_or_usage(const std::string &opt, const char *v, long long lo)
{
    long long n;
    if (!session::parse_number(v, lo, opt == "--seed" ? 4294967295LL : 2147483647LL, n))
        session::usage_error(SIM, "bad " + opt + " " + v);
    return n;
}

}

int main(int argc, char **argv)
{
    session::Driver driver;
    Shots shots;
    session::run_folders folders;
    std::string input_file, trace_file, replay_file, map_file;
    std::vector<std::string> reports;
    bool timedemo = false, version = false, menu = false;
    long long seed = -1, passes = -1;
    for (int i = 1; i < argc; i++) {
        std::string opt = argv[i];
        auto value = [&]() -> const char * {
            if (i + 1 >= argc)
                session::usage_error(SIM, "missing value for " + opt);
            return argv[++i];
        };
        if (opt == "--help" || opt == "-h") {
            std::fputs(USAGE, stdout);
            std::fputs(HELP, stdout);
            return 0;
        } else if (opt == "--version") {
            version = true;
        } else if (opt == "--data") {
            folders.data_dir = value();
        } else if (opt == "--seed") {
            seed = number_or_usage(opt, value(), 0);
        } else if (opt == "--passes") {
            passes = number_or_usage(opt, value(), 0);
        } else if (opt == "--menu") {
            menu = true;
        } else if (opt == "--input") {
            input_file = value();
        } else if (opt == "--replay") {
            replay_file = value();
        } else if (opt == "--map") {
            map_file = value();
        } else if (opt == "--timedemo") {
            timedemo = true;
        } else if (opt == "--trace") {
            trace_file = value();
        } else if (opt == "--shot") {
            std::string v = value();
            size_t colon = v.find(':');
            long long n;
            if (colon == std::string::npos || colon + 1 >= v.size() ||
                !session::parse_number(v.substr(0, colon), 0, 2147483647LL, n))
                session::usage_error(SIM, "bad --shot " + v + " (want PASS:FILE.png)");
            shots.wanted.push_back({static_cast<long>(n), v.substr(colon + 1), false});
        } else if (opt == "--report") {
            std::string v = value();
            if (session::report_kind_of(v) == session::report_kind::none)
                session::usage_error(SIM, "bad --report " + v + " (want FILE.html or FILE.json)");
            reports.push_back(v);
        } else {
            session::usage_error(SIM, "unknown argument " + opt);
        }
    }

    if (version) {
        std::printf("vorn-sim %s\n", VORN_VERSION);
        std::fputs(session::licence_notice(), stdout);
        std::string dir = session::data_dir_in_use(folders.data_dir);
        std::printf("data: %s\n", dir.empty() ? "no folder holds glorm.pal" : dir.c_str());
        return 0;
    }
    if (!replay_file.empty() && seed >= 0)
        session::usage_error(SIM, "a replay brings its own seed: --seed does not go with --replay");
    if (!replay_file.empty() && !input_file.empty())
        session::usage_error(SIM, "a replay brings its own input: --input does not go with --replay");
    // A report is of a battle that can be played again.
    if (!reports.empty() && replay_file.empty() && seed < 0)
        session::usage_error(SIM, "--report needs --replay FILE or --seed N");
    if (menu && (!replay_file.empty() || !map_file.empty()))
        session::usage_error(SIM, "--menu plays the data folder's battles: it goes with neither --map nor --replay");
    if (menu && (timedemo || !reports.empty()))
        session::usage_error(SIM, "--menu plays many battles: it goes with neither --timedemo nor --report");
    if (passes >= 0 && !menu)
        driver.stop_after(static_cast<long>(passes));
    session::replay rp;
    std::string problem;
    if (!replay_file.empty()) {
        if (!session::read_replay(replay_file, rp, problem))
            session::refuse(SIM, problem);
        seed = rp.header.seed;
        driver.play(rp);
    }
    std::vector<session::event> menu_events;
    if (!input_file.empty()) {
        std::vector<session::event> events;
        if (!session::read_script(input_file, events, problem))
            session::usage_error(SIM, problem);
        if (menu)
            menu_events = std::move(events);
        else
            driver.play(std::move(events));
    }
    std::FILE *trace = nullptr;
    if (!trace_file.empty()) {
        trace = trace_file == "-" ? stdout : std::fopen(trace_file.c_str(), "w");
        if (!trace)
            session::usage_error(SIM, "cannot write trace " + trace_file);
        driver.trace_to(trace);
    }
    // The pictures and the map are named from where the runner was started.
    session::look_up_data_folder(folders);
    for (auto &shot : shots.wanted)
        folders.files.push_back(&shot.file);
    for (auto &report : reports)
        folders.files.push_back(&report);
    folders.files.push_back(&map_file);
    session::name_from_start(folders);
    if (!map_file.empty() && !session::check_map_file(map_file, problem))
        session::usage_error(SIM, problem);
    session::place_log(folders);
    if (!session::enter_data_folder(folders, problem))
        session::usage_error(SIM, problem);
    // Nothing is run for a replay of another map or of other data.
    bool map_given = !map_file.empty();
    if (!replay_file.empty()) {
        std::string map;
        if (!session::map_for_replay(rp.header, replay_file, map_file, map, problem))
            session::refuse(SIM, problem);
        map_file = map;
    }
    if (!map_file.empty())
        vorn::mapfilename = map_file.c_str();
    if (!replay_file.empty()) {
        std::string differ = session::differing_data_message(rp.header, replay_file, map_given);
        if (!differ.empty())
            session::refuse(SIM, differ);
    }

    if (menu) {
        std::vector<sim::menu_shot> frames;
        for (const auto &shot : shots.wanted)
            frames.push_back({shot.pass, shot.file, false});
        int status = sim::run_menu(driver, std::move(menu_events), static_cast<long>(passes), frames, seed);
        if (trace && !session::finish_output(trace, problem)) {
            std::fprintf(stderr, "\nvorn-sim: cannot write trace %s: %s\n", trace_file.c_str(), problem.c_str());
            return 2;
        }
        for (const auto &shot : frames)
            if (!shot.written)
                std::fprintf(stderr, "\nvorn-sim: the run ended before frame %ld, %s not written\n", shot.frame,
                             shot.file.c_str());
        return status;
    }
    driver.watch(&shots);
    session::PassClock clock(vorn::route_wait_ns);
    if (timedemo)
        driver.watch(&clock);
    // The figures, read after each flip, when a report is asked for.
    session::BattleEvents events;
    session::BattleStats stats(events);
    if (!reports.empty()) {
        driver.watch(&events);
        driver.watch(&stats);
    }
    int status = session::run_battle(driver, session::seed_or_clock(seed >= 0, static_cast<unsigned int>(seed)));
    if (trace && !session::finish_output(trace, problem)) {
        std::fprintf(stderr, "\nvorn-sim: cannot write trace %s: %s\n", trace_file.c_str(), problem.c_str());
        return 2;
    }
    // How it went; a run of the first frame alone ends there too, by the
    // Esc of a pass that is not its own.
    if (driver.last_pass() >= 0) {
        session::ending how = driver.how_it_ended();
        std::fprintf(stderr, "\n%s\n",
                     session::summary_line(driver.outcome(), how == session::ending::none ? session::ending::esc : how,
                                           "vorn-sim", true)
                         .c_str());
    }
    if (timedemo)
        std::fprintf(stderr, "\n%s\n", clock.timedemo_line(driver.last_pass(), driver.seconds()).c_str());
    if (!reports.empty() && driver.last_pass() >= 0) {
        session::report_source source{what_was_played(replay_file, seed, input_file, map_file)};
        for (const auto &report : reports) {
            if (!session::write_report(report, stats.figures(), stats.world(), source, problem)) {
                std::fprintf(stderr, "\nvorn-sim: the report could not be written: %s\n", problem.c_str());
                return 4;
            }
        }
    }
    if (driver.out_of_step()) {
        std::fprintf(stderr, "\nvorn-sim: the replay went out of step: its battle did not end after pass %ld\n",
                     rp.last_pass);
        return 3;
    }
    // A picture of a pass the battle never reached is not made; say so.
    for (const auto &shot : shots.wanted)
        if (!shot.written)
            std::fprintf(stderr, "\nvorn-sim: the battle ended before pass %ld, %s not written\n", shot.pass,
                         shot.file.c_str());
    return status;
}
