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
#pragma once

#include <cstdint>
#include <vector>

namespace session {

constexpr std::uint32_t PLAYER_DOT = 0xFF40B0FFu;     // sky blue
constexpr std::uint32_t COMPUTER_DOT = 0xFFFF8020u;   // orange

class MiniMapMarks {
public:
    // After a flip: where the units stand now, for the next picture.
    void take();
    // The battle is over: nothing kept for the next one.
    void forget() { dots.clear(), taken = false; }
    // Colours the dots in a picture of the game's (320 x 240, 0xAARRGGBB).
    void draw(std::uint32_t *picture);

private:
    struct dot {
        int x, y, side;
    };
    std::vector<dot> dots;
    bool taken = false;
};

}
