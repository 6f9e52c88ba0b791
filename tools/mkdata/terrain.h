// The pieces every battle map is made of: the world's three layers being
// drawn, distances to lines, beaches along the water, and the check that
// every unit can walk to every other.
#pragma once

#include "tools/mkdata/art.h"

#include <string>
#include <vector>

namespace mk {

constexpr int W = vorn::format::MAP_SIDE;

struct Pt {
    int x, y;
};

struct World {
    std::vector<uint8_t> tile = std::vector<uint8_t>(W * W, tile::GRASS1);
    std::vector<uint8_t> object = std::vector<uint8_t>(W * W, 0);   // bitmap + 1, 0 none
    std::vector<uint8_t> unit = std::vector<uint8_t>(W * W, 0);
    std::vector<uint8_t> keep = std::vector<uint8_t>(W * W, 0);   // no trees or rocks here
    bool in(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < W; }
    int at(int x, int y) const { return y * W + x; }
    bool water(int x, int y) const
    {
        if (!in(x, y))
            return false;
        int o = object[at(x, y)];
        return o >= obj::WATER1 + 1 && o <= obj::WATER3 + 1;
    }
    void put(int x, int y, int bitmap)
    {
        if (in(x, y))
            object[at(x, y)] = static_cast<uint8_t>(bitmap + 1);
    }
    void clear(int x, int y)
    {
        if (in(x, y))
            object[at(x, y)] = 0;
    }
    void protect(int x, int y, int r)
    {
        for (int j = y - r; j <= y + r; j++)
            for (int i = x - r; i <= x + r; i++)
                if (in(i, j))
                    keep[at(i, j)] = 1;
    }
};

// Squared distance from (x, y) to the segment a-b, and to the nearest
// segment of a line of points, in 1/16 squares squared.
long seg_dist2(int x, int y, Pt a, Pt b);
long path_dist2(int x, int y, const std::vector<Pt> &pts);

// Land next to water gets a beach on the side where the water is.
void shores(World &w);

// Every unit stands on open ground from which it can walk to every other
// unit; the first that cannot is named in `problem`.
bool all_reachable(const World &w, std::string &problem);

// The map file of the world.
std::vector<uint8_t> map_bytes(const World &w);

// A wall of towers at the corners, with gates: the walls run on the lines
// l, r, t, b; a gate is two squares wide at (x, y) on the wall. The ground
// inside is flagged and kept clear of trees and rocks.
void walls(World &w, int l, int t, int r, int b, const std::vector<Pt> &gates);

}
