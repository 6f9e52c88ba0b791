// The battle played in the window: the window as the run's device, and when
// a side has been wiped out the last picture stays on the screen with a
// banner over it until a key or a click; S, or a click on its line, shows
// the battle's statistics first.
#pragma once

#include "hosts/window/sdl_host.h"
#include "session/draw/banner.h"
#include "session/figures/stats.h"
#include "session/replay/recording.h"
#include "session/run/driver.h"
#include "session/run/outcome.h"

namespace win {

class PlayHost : public session::Device {
public:
    PlayHost(SdlHost &window, const session::Driver &driver) : window(window), driver(driver) {}

    // The figures the banner's S shows, and the recording the report goes
    // beside; none by default.
    void show_stats_from(const session::BattleStats *s, const session::Recording *r)
    {
        stats = s;
        recording = r;
    }

    void graphics_mode() override { window.graphics_mode(); }
    void text_mode() override;
    void flip(long pass) override { window.flip(pass); }
    bool closed() const override { return window.closed(); }

private:
    SdlHost &window;
    const session::Driver &driver;
    const session::BattleStats *stats = nullptr;
    const session::Recording *recording = nullptr;
};

// The banner over the end of a battle that a side has won; with the line
// that offers the statistics when `with_stats`.
session::banner end_banner(const session::battle_outcome &o, bool with_stats = false);

// The banner's line that offers the statistics.
constexpr const char *STATS_LINE = "press S for the statistics";

}
