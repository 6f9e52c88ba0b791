// The front end, the same in every host: the title screen with the battles
// in their order (each with a small picture of its map, the armies' sizes
// and the player's best result), the replays, the settings, and after each
// battle the banner with what comes next (play again, the next battle, the
// menu, ...). It draws its own 320 x 240 pictures in the game's palette and
// runs on the host's device; the battles themselves are played through the
// pass driver as always.
//
// Keys: the arrows choose, Enter (or Space) takes, Esc goes back (on the
// title screen: quits); the mouse points and clicks. After a battle the
// banner's letters pick its choices, one of which shows the battle's
// statistics (session/figures/stats_screen.h) until a key or a click.
#pragma once

#include "session/campaign/ladder.h"
#include "session/draw/artwork.h"
#include "session/draw/banner.h"
#include "session/draw/canvas.h"
#include "session/figures/stats.h"
#include "session/front/battle_front.h"
#include "session/front/replay_list.h"
#include "session/run/driver.h"
#include "session/store/progress.h"
#include "session/store/settings.h"
#include "session/store/store.h"

#include <string>
#include <vector>

namespace session {

// The rows of the settings screen.
enum class setting_row { scale, full_screen, keep_pointer, volume, assist, record };

// What a host adds to the front end.
class FrontHost {
public:
    virtual ~FrontHost() = default;
    // Before a battle of the list, with its seed (a recording starts).
    virtual void before_battle(const battle_entry &, unsigned int /*seed*/) {}
    // After it: the host tells how it went.
    virtual void after_battle(const battle_entry &, const Driver &) {}
    // The player changed a setting.
    virtual void settings_changed(const settings &) {}
    // The settings this host has.
    virtual std::vector<setting_row> setting_rows() const;
    // Replays, where the host has a viewer: the newest first.
    virtual bool has_replays() const { return false; }
    virtual std::vector<replay_item> replays(const std::vector<battle_entry> &) { return {}; }
    // Watches one in the viewer; false, with why, when it cannot.
    virtual bool watch(const replay_item &, const std::vector<battle_entry> &, std::string &why)
    {
        why = "there is no viewer here";
        return false;
    }
    // A replay the player handed over outside the list, to watch at once (a
    // file chosen or dropped onto the page): true, once, with it. Asked at
    // every frame of the front end; a battle going on has ended first, as
    // with Esc (the host's device sees to that).
    virtual bool replay_handed(replay_item &) { return false; }
    // Whether R on the statistics screen writes the battle's report here,
    // and writing it: true with where it went in `said`, false with why.
    virtual bool can_report() const { return false; }
    virtual bool write_report(const BattleStats &, std::string &said)
    {
        said = "no report can be written here";
        return false;
    }
    // Whether the player can quit from the title screen (not in a page).
    virtual bool can_quit() const { return true; }
};

class FrontEnd : public Watcher {
public:
    // Watches the driver (to keep each battle's last picture); the host
    // has given it its device, the battle front and its other watchers.
    FrontEnd(Driver &driver, Device &device, FrontHost &host, BattleFront &battle, settings &s, Store &settings_store,
             Store &progress_store);

    // The first battle's seed, instead of one from the clock.
    void first_seed(unsigned int seed);
    // A message shown on the title screen (a wrong parameter).
    void notice(const std::string &text) { message = text; }
    // The battles' figures, which the banner's Statistics shows; the host
    // counts them (one BattleEvents a run) with its other watchers. None:
    // the banner offers no statistics.
    void statistics_from(const BattleStats *s) { stats = s; }

    // Runs until the player quits (Esc on the title screen, Quit, the close
    // button): the status to exit with. Without the palette there is
    // nothing to draw with, and the first battle is played at once, to stop
    // as the game stops for a missing data file.
    int run();

    void after_flip(long, const std::string &) override {}
    void ended(const battle_outcome &o, ending how) override;

    const std::vector<battle_entry> &battles() const { return ladder; }

private:
    enum class screen { title, settings, replays };
    enum class step { stay, quit, play };

    int play_from(int index);
    bool play_battle(int index);
    // What the player takes on the banner: the battle to play next, -1 for
    // the menu, -2 to quit.
    int banner_after(int index, const battle_outcome &o, ending how, const std::string &best);
    // The statistics screen of the battle just played, until a key or a
    // click; false when the player closed the game meanwhile.
    bool show_statistics();
    // A replay handed over by the host is waiting to be watched.
    bool replay_waiting();
    void watch_handed();
    void frame(const picture &p);
    bool take_events(std::vector<ui_event> &out);

    void draw_base(canvas &c) const;
    void draw_pointer(canvas &c) const;
    void draw_title(canvas &c) const;
    void draw_settings(canvas &c) const;
    void draw_replays(canvas &c) const;
    step title_event(const ui_event &e);
    void settings_event(const ui_event &e);
    void replays_event(const ui_event &e);
    void change_setting(setting_row r, int by);
    std::string setting_value(setting_row r) const;
    int title_items() const;
    int item_at(int x, int y) const;

    Driver &driver;
    Device &device;
    FrontHost &host;
    BattleFront &battle;
    settings &chosen;
    Store &settings_store, &progress_store;
    Progress progress;
    artwork art;
    std::vector<battle_entry> ladder;
    std::vector<map_summary> maps;
    std::vector<setting_row> rows;
    std::vector<replay_item> replay_list;

    screen on = screen::title;
    int selected = 0, top = 0, last_battle = 0;
    int setting_selected = 0, replay_selected = 0;
    int pointer_x = 160, pointer_y = 120;
    std::string message;
    bool seed_given = false;
    unsigned int seed = 0, last_seed = 0;
    int battles_played = 0;
    std::string map_file;
    picture last_picture;
    const BattleStats *stats = nullptr;
    bool handed = false;
    replay_item handed_item;
};

// The choices of the banner after a battle begun from the front end, in
// their order; others add theirs here.
std::vector<banner_choice> end_choices(bool has_next, bool has_stats);

// The banner's words for how a battle ended.
banner end_banner(const battle_outcome &o, ending how);

}
