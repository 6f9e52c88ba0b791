// The battle played in the window: the window as the run's device, and when
// a side has been wiped out the last picture stays on the screen with a
// banner over it until a key or a click.
#pragma once

#include "banner.h"
#include "driver.h"
#include "outcome.h"
#include "sdl_host.h"

namespace win {

class PlayHost : public session::Device {
public:
    PlayHost(SdlHost &window, const session::Driver &driver) : window(window), driver(driver) {}

    void graphics_mode() override { window.graphics_mode(); }
    void text_mode() override;
    void flip(long pass) override { window.flip(pass); }
    bool closed() const override { return window.closed(); }

private:
    SdlHost &window;
    const session::Driver &driver;
};

// The banner over the end of a battle that a side has won.
session::banner end_banner(const session::battle_outcome &o);

}
