// The front end, the same in every host: the screens between battles (the
// title screen with the battles in their order, the replays, the settings:
// session/front/*_screen.h), and after each battle the banner with what
// comes next (session/front/end_banner.h). It draws its own 320 x 240
// pictures in the game's palette and runs on the host's device; the
// battles themselves are played through the pass driver as always.
//
// Keys: the arrows choose, Enter (or Space) takes, Esc goes back (on the
// title screen: quits); the mouse points and clicks. After a battle the
// banner's letters pick its choices, one of which shows the battle's
// statistics (session/figures/stats_screen.h) until a key or a click.
#pragma once

#include "session/figures/stats.h"
#include "session/front/battle_front.h"
#include "session/front/briefing_screen.h"
#include "session/front/end_banner.h"
#include "session/front/front_host.h"
#include "session/front/random_screen.h"
#include "session/front/replays_screen.h"
#include "session/front/screen.h"
#include "session/front/settings_screen.h"
#include "session/front/title_screen.h"
#include "session/run/driver.h"
#include "session/store/settings.h"
#include "session/store/store.h"

#include <memory>
#include <string>
#include <vector>

namespace session {

class FrontEnd : public Watcher {
public:
    // Watches the driver (to keep each battle's last picture, drawn again
    // without the pointer); the host
    // has given it its device, the battle front and its other watchers.
    FrontEnd(Driver &driver, Device &device, FrontHost &host, BattleFront &battle, settings &s, Store &settings_store,
             Store &progress_store);

    // The first battle's seed, instead of one from the clock.
    void first_seed(unsigned int seed);
    // A message shown on the title screen (a wrong parameter).
    void notice(const std::string &text) { world.message = text; }
    // The battles' figures, which the banner's Statistics shows; the host
    // counts them (one BattleEvents a run) with its other watchers. None:
    // the banner offers no statistics.
    void statistics_from(BattleStats *s) { stats = s; }
    // The host's replays and viewer; none: nothing to watch. Before run().
    void replays_from(FrontReplays *r);
    // What the player hears of the screens: the music of each and the
    // sounds of their choices. None: they are silent.
    void sound_with(Soundscape *s) { world.sound = s; }
    // A new random battle is measured before it is offered by the lab's
    // plans in worker processes; a host without them (the page) measures
    // in its own process, with `plans` of each family and up to `tries`
    // seeds.
    void measure_in_process(int plans, int tries)
    {
        fair_plans = plans;
        fair_tries = tries;
        in_process = true;
    }

    // Runs until the player quits (Esc on the title screen, Quit, the close
    // button): the status to exit with. Without the palette there is
    // nothing to draw with, and the first battle is played at once, to stop
    // as the game stops for a missing data file.
    int run();

    void after_flip(long pass, const std::string &typed) override;
    void ended(const battle_outcome &o, ending how) override;

    const std::vector<battle_entry> &battles() const { return world.ladder; }

private:
    Screen &on_screen();
    void show(screen_id s);
    // What the player hears of an event that left the screen's row at `row`
    // and the settings at `was`, before it, and led to `next`.
    void heard(const go &next, int row, const settings &was);
    int play_from(int index);
    // Makes battle `index` ready at the level chosen, with a seed of its
    // own; for the battle just played again, one that picks another of its
    // variants (`not_variant`) where it has more. False, with the message,
    // when it cannot be staged.
    bool prepare(int index, int not_variant = -1);
    // The battle just played as its statistics tell it: its name, level,
    // variant, and the objective that ended it.
    std::string battle_caption() const;
    // The briefing of battle `index`, staged.
    void brief(int index);
    // The level changed on the title screen or the briefing, by `by`: for
    // a random battle its screen's level, not the settings'.
    void change_level(int by);
    // Plays battle `index`, prepared first unless it is; false, with the
    // message, when it cannot be staged.
    bool play_battle(int index);
    // Battle `index` of the list, or the random battle screen's made
    // anew; false, with the message, when it cannot be.
    bool entry_of(int index, battle_entry &b, int &level);
    // The random battle screen's new code made fair at `level`.
    bool make_fair(skirmish_choices &c, int level, std::string &said);
    // The screen shown now on the device, without waiting for a tick.
    void show_now();
    std::string best_line(int index, const battle_outcome &o, ending how);
    // The statistics screen of the battle just played; false when the
    // player closed the game meanwhile.
    bool show_statistics();
    // The battles of the list read again, with the maps' summaries and the
    // records from before levels taken over.
    void load_battles(std::vector<battle_entry> battles);
    // A battle the host was handed: the list read again and, when it is
    // there among the player's own, chosen on the title screen.
    void take_battle(const std::string &id);
    // A replay handed over by the host is waiting to be watched.
    bool replay_waiting();
    void watch_handed();

    Driver &driver;
    Device &device;
    FrontHost &host;
    Store &progress_store;
    const settings &chosen;
    front_world world;
    FrontReplays *replays = nullptr;
    BattleFront &front;
    TitleScreen title;
    BriefingScreen briefing;
    SettingsScreen settings_screen;
    RandomScreen random_screen;
    std::unique_ptr<ReplaysScreen> replays_screen;
    screen_id on = screen_id::title;

    int fair_plans, fair_tries;
    bool in_process = false;
    bool seed_given = false;
    unsigned int seed = 0, last_seed = 0;
    int battles_played = 0;
    std::string map_file;
    // The battle being played (or briefed), its map made for the level,
    // and its judge; the battle of the list it is, and its seed.
    StagedBattle staged;
    // A battle of ours is being played, and the banner's picture of its
    // end.
    bool playing = false;
    int prepared = -1;
    unsigned int prepared_seed = 0;
    picture last_picture;
    BattleStats *stats = nullptr;
    bool handed = false;
    replay_item handed_item;
};

}
