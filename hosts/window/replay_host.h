// Watching a replay in the window: the viewer (session/replay/replay_view.h) on
// the window's screen, clock and hand. The player's keys and clicks drive
// the viewer instead of the game, and the system's pointer shows, to click
// the time bar with.
#pragma once

#include "hosts/window/sdl_host.h"
#include "hosts/window/sound_out.h"
#include "session/figures/stats.h"
#include "session/replay/replay_view.h"

#include <vector>

namespace win {

class ReplayHost : public session::ViewerScreen {
public:
    explicit ReplayHost(SdlHost &window, const std::string &file = "") : window(window), file(file) {}

    // The figures that S shows at the replay's end; none by default.
    session::BattleStats *stats = nullptr;
    // Where the battle's sounds play; none by default.
    SoundOut *sound = nullptr;

    void graphics_mode() override { window.graphics_mode(); }
    void text_mode() override { window.text_mode(); }
    bool closed() const override { return window.closed(); }
    void show(const std::uint32_t *picture, long pass) override;
    void start_tick() override { window.start_tick(); }
    void wait_tick() override { window.wait_tick(); }
    std::vector<session::viewer_input> take_input() override;
    void breathe() override {}
    void title(const std::string &t) override { window.set_title(t); }
    void hush(bool on) override
    {
        if (sound)
            sound->set_hushed(on);
    }
    bool statistics(const session::battle_outcome &o, session::ending how) override;

private:
    SdlHost &window;
    std::string file;
};

// What a key does in the viewer.
session::viewer_key viewer_key_for(const press &p);

}
