// The game in a window. Without arguments it reads its data files from the
// working directory, seeds itself from the clock and plays one battle,
// which it records into the player's replay folder; with --menu it opens
// the front end; see --help.
#include "game/vorn.h"
#include "hosts/window/play_host.h"
#include "hosts/window/sdl_host.h"
#include "hosts/window/sound_out.h"
#include "hosts/window/stats_view.h"
#include "hosts/window/window_front.h"
#include "kit/errors.h"
#include "session/base/lines.h"
#include "session/base/say.h"
#include "session/base/version.h"
#include "session/campaign/ladder.h"
#include "session/campaign/random_battle.h"
#include "session/campaign/staged.h"
#include "session/front/battle_front.h"
#include "session/program/datadir.h"
#include "session/program/options.h"
#include "session/program/start.h"
#include "session/replay/recording.h"
#include "session/replay/replay.h"
#include "session/replay/replay_map.h"
#include "session/replay/replay_view.h"
#include "session/run/driver.h"
#include "session/run/pass_clock.h"
#include "session/run/run_battle.h"
#include "session/store/settings.h"
#include "session/store/store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// The battle of --battle (or of the replay watched), made ready for its run.
session::StagedBattle staged;

const session::program_words &VORN = session::vorn_words();

// The count line has no line end of its own; on a terminal the prompt would
// stick to it.
void end_output()
{
    if (isatty(STDOUT_FILENO))
        session::end_count_line();
    else
        (void)std::fflush(stdout);   // as end_count_line: the count line stops nothing
}

int play(win::SdlHost &window, win::Sound &sound, const session::vorn_options &o, const session::settings &s,
         std::FILE *trace)
{
    session::Driver driver;
    win::PlayHost device(window, driver);
    session::Recording recording;
    session::BattleWatchers watchers(sound.bank, &sound.out, sound.music_bank, &sound.music);
    device.show_stats_from(&watchers.stats, &recording);
    driver.set_device(&device);
    driver.trace_to(trace);
    // The pause, the help and the assist come before the recorder, which
    // then records what the game reads. A battle named by --battle or
    // --random has the hand of the title screen's; the data folder's own
    // battle the game's.
    session::BattleFront front(window, s, {}, !o.battle.empty() || !o.random_code.empty());
    front.sound_with(&watchers.scape);
    front.alerts_from(&watchers.alerts);
    driver.watch(&front);
    driver.watch(&recording);
    if (staged.staged())
        driver.watch(&staged.judge);
    watchers.watch_with(driver);
    unsigned int seed = session::seed_or_clock(o.seed_given, o.seed);
    recording.record(win::recording_for(o, s), o.record_file, seed);
    if (staged.staged())
        recording.name_battle(staged.named(), staged.made(), &staged.judge);
    if (int vx, vy; staged.view_on_army(vx, vy))
        front.open_view_on(vx, vy);
    int status = session::run_battle(driver, seed);
    sound.close();
    window.close();
    end_output();
    if (driver.how_it_ended() != session::ending::none)
        session::say("%s\n", session::judged_summary(driver.outcome(), driver.how_it_ended(), staged.judge.result(),
                                                     staged.judge.battle())
                                 .c_str());
    if (!recording.replay_file().empty())
        session::say("vorn: replay saved in %s\n", recording.replay_file().c_str());
    return status;
}

int watch(win::SdlHost &window, win::Sound &sound, const session::vorn_options &o, const session::replay &r,
          std::FILE *trace)
{
    session::Driver driver;
    session::ReplayViewer viewer(window, driver, r, o.replay_file);
    session::BattleWatchers watchers(sound.bank, &sound.out, sound.music_bank, &sound.music);
    viewer.timedemo = o.timedemo;
    viewer.trace_to(trace);
    viewer.stats = &watchers.stats;
    viewer.report = win::reports_beside(o.replay_file);
    viewer.sound = &sound.out;
    viewer.music = &sound.music;
    watchers.watch_with(driver);
    if (staged.staged())
        driver.watch(&staged.judge);
    session::PassClock clock(vorn::route_wait_ns);
    if (o.timedemo)
        driver.watch(&clock);
    int status = viewer.watch();
    sound.close();
    window.close();
    end_output();
    if (o.timedemo)
        session::say("%s\n", clock.timedemo_line(driver.last_pass(), driver.seconds()).c_str());
    if (driver.out_of_step()) {
        session::say("vorn: the replay went out of step: its battle did not end after pass %ld\n", r.last_pass);
        return 3;
    }
    return status;
}

}

int main(int argc, char **argv)
{
    session::vorn_options o;
    std::string problem;
    if (!session::parse_vorn_options(argc, argv, o, problem))
        session::usage_error(VORN, problem);
    if (o.help)
        return session::write_out(VORN.name, session::help_text(VORN, session::words_of(session::vorn_table())));
    if (o.version) {
        std::string dir = session::data_dir_in_use(o.data_dir);
        return session::write_out(VORN.name, std::string(session::program_version()) + "\n" +
                                                 session::licence_notice() +
                                                 "data: " + (dir.empty() ? "no folder holds glorm.pal" : dir) + "\n");
    }

    // Files are named from where the game was started, before --data.
    session::run_folders folders;
    folders.data_dir = o.data_dir;
    folders.files = {&o.map_file, &o.record_file, &o.trace_file, &o.replay_file};
    folders.always_absolute = true;
    session::name_from_start(folders);
    std::FILE *trace = nullptr;
    if (!o.trace_file.empty()) {
        trace = o.trace_file == "-" ? stdout : std::fopen(o.trace_file.c_str(), "w");
        if (!trace)
            session::refuse(VORN, "cannot write trace " + o.trace_file + ": " + kit::error_text(errno));
    }
    session::replay r;
    if (!o.replay_file.empty() && !session::read_replay(o.replay_file, r, problem))
        session::refuse(VORN, problem);
    session::look_up_data_folder(folders);
    if (!o.map_file.empty() && !session::check_map_file(o.map_file, problem))
        session::usage_error(VORN, problem);
    session::place_log(folders);
    if (!session::enter_data_folder(folders, problem))
        session::refuse(VORN, problem);
    // A replay of another map finds it in the data folder, or plays the
    // one given.
    bool map_given = !o.map_file.empty();
    if (!o.replay_file.empty()) {
        std::string map;
        std::vector<std::string> warnings;
        if (!session::map_for_battle_replay(r.header, o.replay_file, o.map_file,
                                            r.header.battle.id.empty() ? std::vector<session::battle_entry>{}
                                                                       : session::battle_ladder(warnings),
                                            staged, map, problem))
            session::refuse(VORN, problem);
        o.map_file = map;
    }
    if (!o.map_file.empty())
        vorn::mapfilename = o.map_file.c_str();
    if (!o.replay_file.empty()) {
        std::string differ = session::differing_data_message(r.header, o.replay_file, map_given);
        if (!differ.empty())
            session::refuse(VORN, differ);
    }

    // The player's settings: the window, the pointer, the sound, the
    // assist, the replays.
    session::FolderStore settings_store(session::config_folder()), progress_store(session::state_folder());
    session::settings s = session::load_settings(settings_store);
    // The options given for this run stand in for their settings (--volume).
    const session::settings run = session::with_given(s, o.given);
    // A battle of the campaign: its map made for its level and variant.
    if (!o.battle.empty()) {
        o.seed = session::seed_or_clock(o.seed_given, o.seed);
        o.seed_given = true;
        std::vector<std::string> warnings;
        if (!session::stage_named(o.battle, run.level, o.variant - 1, o.seed, staged, problem, warnings)) {
            for (const std::string &w : session::summed_up(warnings))
                session::say("vorn: %s\n", w.c_str());
            session::refuse(VORN, problem);
        }
        session::say("vorn: %s, with seed %u\n", staged.said().c_str(), o.seed);
    }
    // A random battle, made from its code, is played as a battle of the
    // campaign.
    session::battle_entry random;
    if (!o.random_code.empty()) {
        o.seed = session::seed_or_clock(o.seed_given, o.seed);
        o.seed_given = true;
        if (!session::random_battle(o.random_code, ".", random, problem) ||
            !staged.stage(random, run.level, -1, o.seed, problem))
            session::refuse(VORN, problem);
        session::say("vorn: %s, with seed %u\n", staged.said().c_str(), o.seed);
    }

    win::SdlHost window;
    window.apply(run);
    std::string why;
    if (!window.open(why)) {
        session::say("vorn: no display to open a window on (%s)\n", why.c_str());
        return 1;
    }
    win::Sound sound(window, o, run.volume, run.music_volume);
    int status = o.menu                  ? win::play_menu(window, sound, o, s, settings_store, progress_store, trace)
                 : o.replay_file.empty() ? play(window, sound, o, run, trace)
                                         : watch(window, sound, o, r, trace);
    if (trace && !session::finish_output(trace, problem)) {
        session::say("vorn: cannot write trace %s: %s\n", o.trace_file.c_str(), problem.c_str());
        return 2;
    }
    return status;
}
