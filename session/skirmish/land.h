// The random battle's world as it is planned, before it becomes tile and
// object codes: what lies on each square in kinds (grass, road, water, a
// tree, a wall), the two camps, and the pieces that lay the land and the
// armies on it.
#pragma once

#include "session/skirmish/dice.h"
#include "session/skirmish/skirmish.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace session {
namespace land {

constexpr int SIDE = 100;
constexpr int SQUARES = SIDE * SIDE;

enum floor_kind : uint8_t { GRASS, LUSH, MEADOW, EARTH, SAND, ROAD, GRAVEL, FLOOR, FORD };
// Everything but NONE blocks its square.
enum thing_kind : uint8_t {
    NONE,
    WATER,
    OAK,
    PINE,
    BIRCH,
    BUSH,
    ROCK,
    STONES,
    WALL,
    TOWER,
    HUT,
    TENT,
    WELL,
    CRATES,
    STUMP,
    DEAD
};

struct pt {
    int x, y;
};

// A camp: the squares an army is drawn up on, both corners included.
struct camp {
    int x0, y0, x1, y1;
    pt centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
    bool holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct plan {
    std::array<uint8_t, SQUARES> floor{}, thing{}, unit{}, keep{};
    uint64_t seed = 0;
    skirmish_choices choices;
    camp player{}, enemy{};
    std::vector<pt> fords;   // the river's crossings
    pt stronghold{50, 50};   // the village's square or the fort's middle

    static bool in(int x, int y) { return x >= 0 && y >= 0 && x < SIDE && y < SIDE; }
    static int at(int x, int y) { return y * SIDE + x; }
    // A thing where nothing is kept clear.
    void put(int x, int y, thing_kind t)
    {
        if (in(x, y) && !keep[at(x, y)])
            thing[at(x, y)] = t;
    }
    void lay(int x, int y, floor_kind f)
    {
        if (in(x, y))
            floor[at(x, y)] = f;
    }
    // No thing on these squares, ever.
    void clear(int x, int y)
    {
        if (in(x, y)) {
            thing[at(x, y)] = NONE;
            keep[at(x, y)] = 1;
        }
    }
    dice dice_of(uint64_t part) const { return dice_for(seed, part); }
};

inline int sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The squares of a straight line from a to b, a step at a time sideways or
// up and down, so that a way along it never squeezes between two corners.
template <class F>
void walk_line(pt a, pt b, F each)
{
    pt c = a;
    each(c);
    while (c.x != b.x || c.y != b.y) {
        int dx = b.x - c.x, dy = b.y - c.y;
        if (std::abs(dx) >= std::abs(dy))
            c.x += sign(dx);
        else
            c.y += sign(dy);
        each(c);
    }
}

// The square opposite (x, y) in a mirrored battle.
pt reflect(const plan &p, pt a);

// The camps of the choices' army size and start.
void pitch_camps(plan &p);
// The land of the choices' kind around the camps.
void lay_land(plan &p);
// The player's half of the world copied onto the enemy's, reflected.
void mirror_land(plan &p);
// The roads between the camps (after the mirror: a mirrored battle's are
// reflected as they are laid).
void lay_roads(plan &p);
// A road from a to b, winding where `part` gives its numbers (else
// straight), through any ford; never blocked.
void road(plan &p, pt a, pt b, uint64_t part);
// Both armies, drawn up in their camps.
void draw_up_armies(plan &p);
// The computer's units at each level (easy, normal, hard) for a player's
// army of `player` units.
void level_armies(const plan &p, int player, int out[3]);
// Ways cut (water forded, things taken away) until every unit can walk
// to an enemy.
void open_ways(plan &p);

}
}
