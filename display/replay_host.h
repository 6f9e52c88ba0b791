// Watching a replay in the window: the battle is played again from the
// replay's seed and events, and the player's keys drive the viewer instead
// of the game (display/viewer.h). With timedemo, the battle runs as fast as
// the machine can, every pass shown.
#pragma once

#include "playback.h"
#include "replay.h"
#include "sdl_host.h"
#include "viewer.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace display {

class ReplayHost : public Host {
public:
    ReplayHost(SdlHost &window, const sim::replay &r, const std::string &file);

    std::FILE *trace = nullptr;   // the state trace of every pass played
    bool timedemo = false;

    // Before each run of the battle: everything the game reads is put back
    // as it was when the battle was recorded.
    void begin_run();
    // The run ended because the player asked to start again.
    bool restart_requested() const { return viewer.wants_restart(); }
    // The battle did not end where the replay says it did.
    bool out_of_step() const { return out_of_step_; }
    // Passes played in the last run, and the seconds they took (timedemo).
    long passes_played() const { return played; }
    double seconds() const { return std::chrono::duration<double>(last_flip - first_flip).count(); }

    void graphics_mode() override { window.graphics_mode(); }
    void text_mode() override;
    void page_flipped() override;

private:
    void take_keys();
    void show(long pass);
    void title(long pass);

    SdlHost &window;
    const sim::replay &rp;
    std::string file;
    sim::Playback playback;
    Viewer viewer;
    long flips = 0, played = 0, shown = -1;
    bool winding_down = false, out_of_step_ = false;
    std::string title_now;
    std::chrono::steady_clock::time_point first_flip, last_flip;
};

}
