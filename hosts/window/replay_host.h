// Watching a replay in the window: the viewer (session/replay_view.h) on
// the window's screen, clock and hand. The player's keys and clicks drive
// the viewer instead of the game, and the system's pointer shows, to click
// the time bar with.
#pragma once

#include "replay_view.h"
#include "sdl_host.h"

#include <vector>

namespace win {

class ReplayHost : public session::ViewerScreen {
public:
    explicit ReplayHost(SdlHost &window) : window(window) {}

    void graphics_mode() override { window.graphics_mode(); }
    void text_mode() override { window.text_mode(); }
    bool closed() const override { return window.closed(); }
    void show(const std::uint32_t *picture, long pass) override;
    void start_tick() override { window.start_tick(); }
    void wait_tick() override { window.wait_tick(); }
    std::vector<session::viewer_input> take_input() override;
    void breathe() override {}
    void title(const std::string &t) override { window.set_title(t); }

private:
    SdlHost &window;
};

// What a key does in the viewer.
session::viewer_key viewer_key_for(const press &p);

}
