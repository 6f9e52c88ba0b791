// The unit types' looks and the poses the frames are drawn in.
#pragma once

#include "tools/mkdata/figure.h"

namespace mk {

enum Kind : int { SWORD, BOW, STAFF };

// Templates for the three views: front, side (facing right) and back.
struct Head {
    std::vector<std::string> front, side, back;
};
using Body = Head;

struct Look {
    Kind kind = SWORD;
    bool player = true;
    Palette pal;
    const Head *head = nullptr;
    const Body *body = nullptr;
};

// The six unit types in order: player swordsman, computer swordsman, player
// archer, computer archer, player caster, computer caster.
std::vector<Look> unit_looks();

}
