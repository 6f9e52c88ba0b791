// Facing towards a square, the scan for nearby units, and the computer
// side's whole strategy.
#include "game/units/units.h"

#include "game/world/world.h"

namespace vorn {

namespace {

inline int sign(int v) { return (v > 0) - (v < 0); }

// Rings 1 to 3 whole and the near part of ring 4, nearest ring first, each
// ring from the square on the left going clockwise.
constexpr signed char points[60][2] = {
    {-1, 0}, {-1, -1}, {0, -1},  {1, -1},  {1, 0},   {1, 1},   {0, 1},  {-1, 1}, {-2, 0}, {-2, -1}, {-2, -2}, {-1, -2},
    {0, -2}, {1, -2},  {2, -2},  {2, -1},  {2, 0},   {2, 1},   {2, 2},  {1, 2},  {0, 2},  {-1, 2},  {-2, 2},  {-2, 1},
    {-3, 0}, {-3, -1}, {-3, -2}, {-3, -3}, {-2, -3}, {-1, -3}, {0, -3}, {1, -3}, {2, -3}, {3, -3},  {3, -2},  {3, -1},
    {3, 0},  {3, 1},   {3, 2},   {3, 3},   {2, 3},   {1, 3},   {0, 3},  {-1, 3}, {-2, 3}, {-3, 3},  {-3, 2},  {-3, 1},
    {-4, 0}, {-4, -1}, {-1, -4}, {0, -4},  {1, -4},  {4, -1},  {4, 0},  {4, 1},  {1, 4},  {0, 4},   {-1, 4},  {-4, 1},
};

// The same squares as steps in guymap, for a unit at least RING_REACH
// squares from every edge, all of whose squares lie on the map.
constexpr int RING_REACH = 4;
struct ring_steps {
    int at[60];
    constexpr ring_steps() : at()
    {
        for (int i = 0; i < 60; i++)
            at[i] = points[i][1] * WORLD_SIZE + points[i][0];
    }
};
constexpr ring_steps STEPS;

inline bool looked_for(const guy_type *spot, const guy_type *guy, unsigned int friends)
{
    return friends ? spot->control == guy->control : spot->control != guy->control;
}

// Facing by the signs of (unit - target): [x_direction + 1][y_direction + 1].
constexpr int facing[3][3] = {
    {5, 6, 7},    // target to the right: below, same row, above
    {4, -1, 0},   // same column
    {3, 2, 1},    // target to the left
};

}

int heading(int fromx, int fromy, int tox, int toy, int same)
{
    int dir = facing[sign(fromx - tox) + 1][sign(fromy - toy) + 1];
    return dir < 0 ? same : dir;
}

int direction(guy_type *ptr, int x, int y)
{
    ptr->x_direction = sign(ptr->x - x);
    ptr->y_direction = sign(ptr->y - y);
    // Its own square: the unit keeps facing the way it faces.
    return heading(ptr->x, ptr->y, x, y, ptr->dir);
}

guy_type *checkcircle(guy_type *guy, unsigned int friends)
{
    if (guy->x >= RING_REACH && guy->x < WORLD_SIZE - RING_REACH && guy->y >= RING_REACH &&
        guy->y < WORLD_SIZE - RING_REACH) {
        guy_type *const *here = guymap + guy->y * WORLD_SIZE + guy->x;
        for (int step : STEPS.at)
            if (guy_type *spot = here[step]; spot && looked_for(spot, guy, friends))
                return spot;
        return nullptr;
    }
    for (const auto &p : points) {
        int sx = guy->x + p[0];
        int sy = guy->y + p[1];
        if (sx < 0 || sx >= WORLD_SIZE || sy < 0 || sy >= WORLD_SIZE)
            continue;
        guy_type *spot = guymap[sy * width + sx];
        if (!spot)
            continue;
        if (looked_for(spot, guy, friends))
            return spot;
    }
    return nullptr;
}

void ai()
{
    for (guy_type *g = guys; g; g = g->next) {
        if (g->control != COMPUTER || g->foe || g->action != STAND)
            continue;
        guy_type *target = guys;
        while (target && (target->control != PLAYER || target->action == DIE))
            target = target->next;
        if (target) {
            g->foe = target;
            g->set = FIGHT;
        }
    }
}

}
