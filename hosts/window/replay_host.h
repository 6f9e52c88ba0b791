// Watching a replay in the window: the pass driver plays the battle again
// from the replay's seed and events, and the player's keys drive the viewer
// (session/viewer.h) instead of the game. With timedemo, the battle runs as
// fast as the machine can, every pass shown.
#pragma once

#include "driver.h"
#include "replay.h"
#include "sdl_host.h"
#include "stats.h"
#include "sound_out.h"
#include "viewer.h"

#include <string>

namespace win {

class ReplayHost : public session::Device {
public:
    ReplayHost(SdlHost &window, session::Driver &driver, const session::replay &r, const std::string &file);

    bool timedemo = false;
    // The figures that S shows at the replay's end; none by default.
    const session::BattleStats *stats = nullptr;
    // Where the battle's sounds play: heard up to twice the speed, and
    // hushed above it and in a timedemo.
    SoundOut *sound = nullptr;

    // Before each run of the battle.
    void begin_run();
    // The run ended because the player asked to start again.
    bool restart_requested() const { return viewer.wants_restart(); }

    void graphics_mode() override { window.graphics_mode(); }
    void text_mode() override;
    void flip(long pass) override;

private:
    void take_keys();
    void show(long pass);
    void title(long pass);

    SdlHost &window;
    session::Driver &driver;
    const session::replay &rp;
    std::string file;
    session::Viewer viewer;
    long shown = -1;
    std::string title_now;
};

}
