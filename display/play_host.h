// The battle played in the window: the window host with what the player
// sees and is told around it. It counts the passes, knows how the battle
// stands after each of them, and when a side has been wiped out keeps the
// last picture on the screen with a banner over it until a key or a click.
#pragma once

#include "outcome.h"
#include "sdl_host.h"

namespace display {

class PlayHost : public Host {
public:
    explicit PlayHost(SdlHost &window) : window(window) {}

    void graphics_mode() override { window.graphics_mode(); }
    void text_mode() override;
    void page_flipped() override;

    // How the battle ended, once it has.
    sim::ending how_it_ended() const;
    const sim::battle_outcome &outcome() const { return last; }
    // Passes played since the first frame.
    long passes() const { return flips > 0 ? flips - 1 : 0; }

private:
    SdlHost &window;
    long flips = 0;
    sim::battle_count start;
    sim::battle_outcome last;
};

// The banner over the end of a battle that a side has won.
struct banner;
banner end_banner(const sim::battle_outcome &o);

}
