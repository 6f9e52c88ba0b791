/*
 * Runs the windowed game from its menu: play_menu() builds the driver, the recorder, the watchers
 * for sound and statistics and the front end, joins them, and gives the menu control until it
 * ends. WindowFront does the work around a battle: it starts the recording before, tells the
 * result after, applies changed settings and plays back replays. A replay runs on a driver of its
 * own but shares the window, the sound and the watchers with the battles.
 */
#include "hosts/window/window_front.h"

#include "hosts/window/stats_view.h"
#include "session/base/say.h"
#include "session/figures/report.h"
#include "session/front/battle_front.h"
#include "session/front/replay_list.h"
#include "session/replay/replay.h"
#include "session/replay/replay_dir.h"
#include "session/replay/replay_map.h"
#include "session/replay/replay_view.h"
#include "session/run/run_battle.h"

#include "game/vorn.h"

namespace win {

namespace {
// The replays listed, the newest first.
constexpr int REPLAYS_LISTED = 40;
}

// The first match decides: no_record wins even when a record file is named too, and the player's
// setting counts only when neither option was given.
session::Recording::to recording_for(const session::vorn_options &o, const session::settings &s)
{
    if (o.no_record)
        return session::Recording::to::nothing;
    if (!o.record_file.empty())
        return session::Recording::to::file;
    return s.record_replays ? session::Recording::to::replay_folder : session::Recording::to::nothing;
}

void WindowFront::before_battle(const session::StagedBattle &b, unsigned int seed)
{
    recording.record(recording_for(options, chosen), options.record_file, seed);
    recording.name_battle(b.named(), b.made(), &b.judge);
}

void WindowFront::after_battle(const session::StagedBattle &b, const session::Driver &driver)
{
    if (driver.how_it_ended() != session::ending::none)
        session::say(
            "%s\n", session::judged_summary(driver.outcome(), driver.how_it_ended(), b.judge.result(), b.judge.battle())
                        .c_str());
    if (!recording.replay_file().empty())
        session::say("vorn: replay saved in %s\n", recording.replay_file().c_str());
}

void WindowFront::settings_changed(const session::settings &s)
{
    // Kept without the run's options, which are laid over a copy only; before_battle() reads this
    // one, and recording_for() weighs the options itself.
    chosen = s;
    // The options given for this run still stand in for their settings.
    const session::settings run = session::with_given(s, options.given);
    window.apply(run);
    sound.out.set_volume(run.volume);
    sound.music.set_volume(run.music_volume);
}

std::vector<session::replay_item> WindowFront::replays(const std::vector<session::battle_entry> &battles)
{
    std::string folder, why;
    // Without a folder the list is simply empty; the reason in `why` goes no further.
    if (!session::replay_folder(folder, why))
        return {};
    return session::newest_replays(folder, REPLAYS_LISTED, battles);
}

bool WindowFront::watch(const session::replay_item &item, const std::vector<session::battle_entry> &battles,
                        std::string &why)
{
    session::replay r;
    if (!session::read_replay(item.file, r, why))
        return false;
    // The replay's battle: the map it names, looked up in the data folder;
    // one written before replays named their maps is the battle of the
    // list whose map it was recorded on, or else the default battle, which
    // refuses it.
    session::StagedBattle staged;
    if (!session::map_for_battle_replay(r.header, item.file, "", battles, staged, map_file, why, false))
        return false;
    if (map_file.empty())
        map_file = session::replay_battle(item.file, battles);
    if (map_file.empty())
        map_file = vorn::format::MAP_FILE;
    // By now the name has come from the replay, the list of battles or the default, in that order,
    // and it is set before the viewer runs the battle.
    vorn::mapfilename = map_file.c_str();
    why = session::differing_data_message(r.header, item.file);
    // An empty message lets the replay go on; any other is the refusal the caller gets in `why`.
    if (!why.empty())
        return false;

    session::Driver driver;
    session::ReplayViewer viewer(window, driver, r, item.file);
    viewer.stats = &watchers.stats;
    viewer.report = reports_beside(item.file);
    viewer.sound = &sound.out;
    viewer.music = &sound.music;
    // The shared watchers join this driver before watch() runs it, so that the statistics handed
    // to the viewer above follow this replay.
    watchers.watch_with(driver);
    if (staged.staged())
        driver.watch(&staged.judge);
    viewer.watch();
    // The last run's count line is a line of its own, as a battle's is.
    session::end_count_line();
    window.set_title("vorn");
    // Asked once the viewing is over: a replay that went out of step has been shown by then, but
    // still counts as failed.
    if (driver.out_of_step()) {
        why = "The replay went out of step: its battle did not end after pass " + std::to_string(r.last_pass) + ".";
        return false;
    }
    return true;
}

session::report_writer WindowFront::report() const
{
    // With no replay file there is nothing to put a report beside, so the writer returned is
    // empty.
    const std::string &replay = recording.replay_file();
    return replay.empty() ? session::report_writer{} : reports_beside(replay);
}

int play_menu(SdlHost &window, Sound &sound, const session::vorn_options &o, session::settings &s,
              session::Store &settings_store, session::Store &progress_store, std::FILE *trace)
{
    // Without this, text_mode() would close the window between one battle and the next; it is
    // lifted again once the menu has ended.
    window.keep_open(true);
    session::Driver driver;
    driver.set_device(&window);
    driver.trace_to(trace);
    session::Recording recording;
    // The front end's keys and the assist come before the recorder, which
    // then records what the game reads.
    session::BattleFront front(window, s, {}, true);
    driver.watch(&front);
    driver.watch(&recording);
    session::BattleWatchers watchers(sound.bank, &sound.out, sound.music_bank, &sound.music);
    front.sound_with(&watchers.scape);
    front.alerts_from(&watchers.alerts);
    watchers.watch_with(driver);
    WindowFront host(window, sound, watchers, recording, o, s);
    session::FrontEnd menu(driver, window, host, front, s, settings_store, progress_store);
    menu.statistics_from(&watchers.stats);
    menu.replays_from(&host);
    menu.sound_with(&watchers.scape);
    if (o.seed_given)
        menu.first_seed(o.seed);
    int status = menu.run();
    window.keep_open(false);
    window.close();
    return status;
}

}
