// Your side on the mini-map: the game plots every unit as the same red dot
// (the selected green, the dying yellow); over the picture it composed, the
// player's dots and the computer's take colours of their own. The selected
// and the dying keep the game's colours, and so does the view's frame where
// it lies over a dot, since only a pixel that still shows the game's red is
// coloured again.
//
// A dot is where the unit stood when the game drew the pass, which is where
// it stood after the pass before; so the units are taken after each flip and
// their dots coloured in the picture of the next.
//
// An alert flashes where it called: a small square round the place,
// blinking for ALERT_FLASH passes.
#pragma once

#include "session/figures/alerts.h"

#include <cstdint>
#include <vector>

namespace session {

constexpr std::uint32_t PLAYER_DOT = 0xFF40B0FFu;     // sky blue
constexpr std::uint32_t COMPUTER_DOT = 0xFFFF8020u;   // orange
constexpr std::uint32_t ALERT_MARK = 0xFFFFF060u;     // pale yellow
constexpr long ALERT_FLASH = 2 * 60;
constexpr long ALERT_BLINK = 8;   // passes shown, then as many not

class MiniMapMarks {
public:
    // After pass `pass`: where the units stand now, and the alerts, for the
    // next picture.
    void take(long pass, const std::vector<alert> &alerts);
    // The battle is over: nothing kept for the next one.
    void forget() { dots.clear(), flashing.clear(), taken = false; }
    // Colours the dots in a picture of the game's (320 x 240, 0xAARRGGBB),
    // with `sides`, and flashes the alerts.
    void draw(std::uint32_t *picture, bool sides);

private:
    struct dot {
        int x, y, side;
    };
    void take_units();
    void colour_sides(std::uint32_t *picture) const;
    void flash(std::uint32_t *picture) const;

    std::vector<dot> dots;
    std::vector<alert> flashing;
    long now = 0;
    bool taken = false;
};

}
