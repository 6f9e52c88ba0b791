// The front end in the window: the battles are recorded as the settings ask,
// their lines told on stderr as a battle of `vorn` tells them, the replays
// of the player's folder watched in the window's viewer, a battle's report
// written beside its replay, and the window follows the settings.
#pragma once

#include "hosts/window/sdl_host.h"
#include "hosts/window/sound_out.h"
#include "session/figures/battle_watchers.h"
#include "session/front/frontend.h"
#include "session/program/options.h"
#include "session/replay/recording.h"
#include "session/run/driver.h"

#include <cstdio>
#include <string>

namespace win {

class WindowFront : public session::FrontHost, public session::FrontReplays {
public:
    // `watchers` read the battles and the replays watched alike (one
    // BattleEvents a run: the game tells one of its blows).
    WindowFront(SdlHost &window, Sound &sound, session::BattleWatchers &watchers, session::Recording &recording,
                const session::vorn_options &o, const session::settings &s)
        : window(window), sound(sound), watchers(watchers), recording(recording), options(o), chosen(s)
    {
    }

    void before_battle(const session::StagedBattle &b, unsigned int seed) override;
    void after_battle(const session::StagedBattle &b, const session::Driver &driver) override;
    void settings_changed(const session::settings &s) override;
    // The report goes beside the battle's replay, when it was recorded.
    session::report_writer report() const override;
    std::vector<session::replay_item> replays(const std::vector<session::battle_entry> &battles) override;
    bool watch(const session::replay_item &r, const std::vector<session::battle_entry> &battles,
               std::string &why) override;

private:
    SdlHost &window;
    Sound &sound;
    session::BattleWatchers &watchers;
    session::Recording &recording;
    const session::vorn_options &options;
    session::settings chosen;
    std::string map_file;
};

// Plays the front end in the window: the status to exit with.
int play_menu(SdlHost &window, Sound &sound, const session::vorn_options &o, session::settings &s,
              session::Store &settings_store, session::Store &progress_store, std::FILE *trace);

// Where a battle is recorded: nowhere, the file given, or the replay folder.
session::Recording::to recording_for(const session::vorn_options &o, const session::settings &s);

}
