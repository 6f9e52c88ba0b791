// vorn-sim: runs the game headless, with scripted input, and writes what
// happened: a state trace at every page flip and pictures of chosen passes.
// Its options are the table of sim_options.cpp.
//
// The headless host is the pass driver with no device: flips show nothing
// and wait for nothing. With --menu, the front end runs on a device of its
// own (menu.h).
#include "hosts/headless/menu.h"
#include "hosts/headless/sim_options.h"
#include "session/base/lines.h"
#include "session/base/say.h"
#include "session/base/version.h"
#include "session/campaign/ladder.h"
#include "session/campaign/random_battle.h"
#include "session/campaign/staged.h"
#include "session/draw/screenshot.h"
#include "session/figures/events.h"
#include "session/figures/report.h"
#include "session/figures/stats.h"
#include "session/files/paths.h"
#include "session/front/open_view.h"
#include "session/program/datadir.h"
#include "session/program/start.h"
#include "session/replay/replay.h"
#include "session/replay/replay_map.h"
#include "session/replay/report_source.h"
#include "session/run/driver.h"
#include "session/run/outcome.h"
#include "session/run/pass_clock.h"
#include "session/run/run_battle.h"
#include "session/run/script.h"
#include "session/skirmish/map_file.h"

#include "game/vorn.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const session::program_words &SIM = sim::sim_words();

// Saves the screen after the passes asked for.
class Shots : public session::Watcher {
public:
    // Filled by main before the run; the written flags are read after it, to name the pictures
    // that were never made.
    std::vector<sim::shot_request> wanted;

    void after_flip(long pass, const std::string &) override
    {
        // The whole list is gone through, since several files may ask for the same pass. A picture
        // that cannot be written ends the program at once with status 2.
        for (auto &s : wanted) {
            if (s.pass != pass)
                continue;
            if (!session::save_visible_png(s.file.c_str())) {
                session::say("vorn-sim: cannot write %s\n", s.file.c_str());
                std::exit(2);
            }
            s.written = true;
        }
    }
};

// What the report says it is of: the replay played, or the battle seeded
// here, on the data files as they are now.
session::report_source what_was_played(const std::string &replay_file, const session::replay &rp, long long seed,
                                       const std::string &input, const std::string &map)
{
    // A replay is described by its own header, a seeded battle by a header made here. Seed 7 with
    // an input file in.txt reads "seed 7, input in.txt", and a map's name would stand between the
    // two.
    if (!replay_file.empty())
        return session::report_source_of(rp.header, "replay " + session::base_name(replay_file));
    std::string what = "seed " + std::to_string(seed);
    if (!map.empty())
        what += ", map " + session::base_name(map);
    if (!input.empty())
        what += ", input " + session::base_name(input);
    session::replay_header h = session::header_for(static_cast<unsigned int>(seed));
    h.program = session::program_version();
    return session::report_source_of(h, what);
}

}

int main(int argc, char **argv)
{
    session::Driver driver;
    sim::sim_options o;
    std::string problem;
    // The checks from here on have no else branch: the code after them counts on usage_error and
    // refuse not returning.
    if (!sim::parse_sim_options(argc, argv, o, problem))
        session::usage_error(SIM, problem);
    if (o.help)
        return session::write_out(SIM.name, session::help_text(SIM, session::words_of(sim::sim_table())));
    Shots shots;
    shots.wanted = o.shots;
    session::run_folders folders;
    folders.data_dir = o.data_dir;
    // These are references into the options, not copies. The steps below put the map that is
    // really played into map_file, and the report names it from there.
    std::string &input_file = o.input_file, &trace_file = o.trace_file, &replay_file = o.replay_file,
                &map_file = o.map_file;
    std::vector<std::string> &reports = o.reports;
    const bool timedemo = o.timedemo, version = o.version, menu = o.menu;
    // Signed and wider than the game's unsigned seed, so that a negative value can mean that none
    // was given.
    long long seed = o.seed;
    const long long passes = o.passes;

    // Answered before the options are checked against each other. A data folder that is not found
    // is part of the answer, not an error.
    if (version) {
        std::string dir = session::data_dir_in_use(folders.data_dir);
        return session::write_out(SIM.name, std::string("vorn-sim ") + VORN_VERSION + "\n" + session::licence_notice() +
                                                "data: " + (dir.empty() ? "no folder holds glorm.pal" : dir) + "\n");
    }
    // The combinations of options are judged before main reads a replay or opens the trace, so a
    // command refused for them leaves an existing trace file untouched.
    if (!replay_file.empty() && seed >= 0)
        session::usage_error(SIM, "a replay brings its own seed: --seed does not go with --replay");
    if (!replay_file.empty() && !input_file.empty())
        session::usage_error(SIM, "a replay brings its own input: --input does not go with --replay");
    // A report is of a battle that can be played again.
    if (!reports.empty() && replay_file.empty() && seed < 0)
        session::usage_error(SIM, "--report needs --replay FILE or --seed N");
    if (!o.random_code.empty() && (menu || !replay_file.empty() || !map_file.empty() || !reports.empty()))
        session::usage_error(SIM, "--random makes the battle to play: it goes with none of --map, --menu, --replay "
                                  "and --report");
    if (menu && (!replay_file.empty() || !map_file.empty()))
        session::usage_error(SIM, "--menu plays the data folder's battles: it goes with neither --map nor --replay");
    if (!o.battle.empty() && !session::battle_name_ok(o.battle))
        session::usage_error(SIM,
                             "no battle named " + o.battle + " (a battle's name has letters, digits, - and _ alone)");
    if (!o.battle.empty() && (menu || !map_file.empty() || !replay_file.empty() || !o.random_code.empty()))
        session::usage_error(SIM, "--battle names the battle: it goes with none of --map, --random, --menu and "
                                  "--replay");
    // A negative level means none was given, so 0 counts as a level asked for.
    if (o.battle.empty() && o.random_code.empty() && o.level >= 0)
        session::usage_error(SIM, "--level goes with --battle NAME or --random CODE");
    if (o.battle.empty() && o.variant)
        session::usage_error(SIM, "--variant goes with --battle NAME");
    if (menu && (timedemo || !reports.empty()))
        session::usage_error(SIM, "--menu plays many battles: it goes with neither --timedemo nor --report");
    // A negative number sets no limit. With --menu the limit goes to run_menu instead, which gets
    // it further down.
    if (passes >= 0 && !menu)
        driver.stop_after(static_cast<long>(passes));
    session::replay rp;
    if (!replay_file.empty()) {
        if (!session::read_replay(replay_file, rp, problem))
            session::refuse(SIM, problem);
        // From here on the seed is known as if it had been given. No --seed is lost, since the two
        // were refused together above.
        seed = rp.header.seed;
        driver.play(rp);
    }
    std::vector<session::event> menu_events;
    if (!input_file.empty()) {
        std::vector<session::event> events;
        if (!session::read_script(input_file, events, problem))
            session::usage_error(SIM, problem);
        // The menu's input is kept aside for run_menu; otherwise the driver plays it. The driver
        // never gets both a script and a replay, as that pair was refused above.
        if (menu)
            menu_events = std::move(events);
        else
            driver.play(std::move(events));
    }
    std::FILE *trace = nullptr;
    if (!trace_file.empty()) {
        // Opened before the data folder is entered, so a relative name counts from the folder the
        // program was started in; that is why the trace is not among the names gathered below. A
        // single dash sends it to standard output.
        trace = trace_file == "-" ? stdout : std::fopen(trace_file.c_str(), "w");
        if (!trace)
            session::usage_error(SIM, "cannot write trace " + trace_file);
        driver.trace_to(trace);
    }
    // The pictures and the map are named from where the runner was started.
    session::look_up_data_folder(folders);
    // Addresses are handed over so that the names can be changed in place. The lists of pictures
    // and reports must therefore not grow or be replaced while folders is in use.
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
    // Must outlive the run, since the driver is later given the address of its judge.
    session::StagedBattle staged;
    if (!replay_file.empty()) {
        std::string map;
        std::vector<std::string> warnings;
        // The list of battles is read only when the replay's header names one; any other replay
        // gets an empty list. The result goes into a string of its own, as map_file is itself one
        // of the inputs.
        if (!session::map_for_battle_replay(rp.header, replay_file, map_file,
                                            rp.header.battle.id.empty() ? std::vector<session::battle_entry>{}
                                                                        : session::battle_ladder(warnings),
                                            staged, map, problem))
            session::refuse(SIM, problem);
        map_file = map;
    }
    if (!o.battle.empty()) {
        // The seed is settled before staging, so that the staged battle, the line printed and the
        // run itself share one number. With no seed given, the first argument is false and the
        // cast value carries no meaning.
        seed = session::seed_or_clock(seed >= 0, static_cast<unsigned int>(seed));
        std::vector<std::string> warnings;
        // On the command line variants count from 1, with 0 for none; here they count from 0.
        // Variant 2 is passed as 1, and none as -1.
        if (!session::stage_named(o.battle, o.level >= 0 ? o.level : session::NORMAL_LEVEL, o.variant - 1,
                                  static_cast<unsigned int>(seed), staged, problem, warnings)) {
            // The warnings are told only when the staging fails, ahead of the reason for it.
            for (const std::string &w : session::summed_up(warnings))
                session::say("vorn-sim: %s\n", w.c_str());
            session::refuse(SIM, problem);
        }
        session::say("vorn-sim: %s, with seed %lld\n", staged.said().c_str(), seed);
        map_file = staged.map();
    }
    // A random battle is staged as a battle of the campaign, its objective
    // judged.
    session::battle_entry random;
    if (!o.random_code.empty()) {
        // The dot is the current folder, so this has to come after the data folder is entered.
        if (!session::random_battle(o.random_code, ".", random, problem))
            session::usage_error(SIM, problem);
        seed = session::seed_or_clock(seed >= 0, static_cast<unsigned int>(seed));
        // The variant is passed as -1, for none: --variant was refused above without --battle.
        if (!staged.stage(random, o.level >= 0 ? o.level : session::NORMAL_LEVEL, -1, static_cast<unsigned int>(seed),
                          problem))
            session::refuse(SIM, problem);
        session::say("vorn-sim: %s, with seed %lld\n", staged.said().c_str(), seed);
        map_file = staged.map();
    }
    // With no map named, the game's own setting stays. Otherwise the game keeps a pointer into
    // map_file, which must not change from here until the run is over.
    if (!map_file.empty())
        vorn::mapfilename = map_file.c_str();
    if (!replay_file.empty()) {
        std::string differ = session::differing_data_message(rp.header, replay_file, map_given);
        if (!differ.empty())
            session::refuse(SIM, differ);
    }

    // The menu's run ends inside this block, so the watchers, summary and reports below belong to
    // a single battle.
    if (menu) {
        // With --menu the number given for a picture is read as a frame, not a battle's pass. The
        // run marks this list, so the missing ones are looked up here and not in shots.
        std::vector<sim::menu_shot> frames;
        for (const auto &shot : shots.wanted)
            frames.push_back({shot.pass, shot.file, false});
        int status = sim::run_menu(driver, std::move(menu_events), static_cast<long>(passes), frames, seed);
        // A trace that could not be finished takes the place of the run's own status.
        if (trace && !session::finish_output(trace, problem)) {
            session::say("\nvorn-sim: cannot write trace %s: %s\n", trace_file.c_str(), problem.c_str());
            return 2;
        }
        for (const auto &shot : frames)
            if (!shot.written)
                session::say("\nvorn-sim: the run ended before frame %ld, %s not written\n", shot.frame,
                             shot.file.c_str());
        return status;
    }
    // The driver gets addresses of main's own variables, here and below, so each watcher must live
    // until run_battle has returned.
    driver.watch(&shots);
    // A battle of --battle opens its view as the title screen opens it.
    session::OpenView opening;
    // vx and vy have a value only when view_on_army says yes, and they are read only then. A
    // replay's view is left alone.
    if (int vx, vy; replay_file.empty() && staged.view_on_army(vx, vy)) {
        opening.on(vx, vy);
        driver.watch(&opening);
    }
    if (staged.staged())
        driver.watch(&staged.judge);
    session::PassClock clock(vorn::route_wait_ns);
    if (timedemo)
        driver.watch(&clock);
    // The figures, read after each flip, when a report is asked for.
    session::BattleEvents events;
    session::BattleStats stats(events);
    if (!reports.empty()) {
        // The statistics are built on the events, so the events are added first; keep this order.
        driver.watch(&events);
        driver.watch(&stats);
    }
    // Its status is what main returns, unless a trace (2), a report (4) or a replay out of step
    // (3) fails afterwards.
    int status = session::run_battle(driver, session::seed_or_clock(seed >= 0, static_cast<unsigned int>(seed)));
    if (trace && !session::finish_output(trace, problem)) {
        session::say("\nvorn-sim: cannot write trace %s: %s\n", trace_file.c_str(), problem.c_str());
        return 2;
    }
    // How it went; a run of the first frame alone ends there too, by the
    // Esc of a pass that is not its own.
    if (driver.last_pass() >= 0) {
        session::ending how = driver.how_it_ended();
        session::say("\n%s\n", session::judged_summary(driver.outcome(),
                                                       how == session::ending::none ? session::ending::esc : how,
                                                       staged.judge.result(), staged.judge.battle(), "vorn-sim", true)
                                   .c_str());
    }
    if (timedemo)
        session::say("\n%s\n", clock.timedemo_line(driver.last_pass(), driver.seconds()).c_str());
    if (!reports.empty() && driver.last_pass() >= 0) {
        // The seed is a real one here: --report was refused above without a replay or a seed.
        session::report_source source = what_was_played(replay_file, rp, seed, input_file, map_file);
        if (staged.staged())
            session::name_in_report(staged, source);
        for (const auto &report : reports) {
            // The first report that fails ends the program; those before it stay written, and
            // those after it are not tried.
            if (!session::write_report(report, stats.figures(), stats.world(), source, problem)) {
                session::say("\nvorn-sim: the report could not be written: %s\n", problem.c_str());
                return 4;
            }
        }
    }
    // Checked after the summary and the reports, so these are still made for a replay that went
    // out of step.
    if (driver.out_of_step()) {
        session::say("\nvorn-sim: the replay went out of step: its battle did not end after pass %ld\n", rp.last_pass);
        return 3;
    }
    // A picture of a pass the battle never reached is not made; say so.
    for (const auto &shot : shots.wanted)
        if (!shot.written)
            session::say("\nvorn-sim: the battle ended before pass %ld, %s not written\n", shot.pass,
                         shot.file.c_str());
    return status;
}
