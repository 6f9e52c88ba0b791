// The ground tiles: grass of several kinds, earth, sand, road, gravel,
// flagstones, a ford and the shore pieces. Every tile is drawn from noise
// that repeats every 20 pixels, so any two tiles of one kind meet without a
// seam.
#include "tools/mkdata/art.h"

#include <algorithm>
#include <cstdlib>

namespace mk {

namespace {

// Grass: a mottled ground of three or four greens with blades standing out
// light on top and dark below. `seed` makes the variants, `base` shifts the
// whole tile lighter or darker, `tufts` adds clumps of taller blades.
Bitmap grass(uint32_t seed, int base, int tufts)
{
    Bitmap b;
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            int m = smooth(x, y, 5, 20, 7) + smooth(x, y, 10, 20, 11 + seed % 2) / 2;   // 0..382
            int shade = base + m / 96 + pick(3, x, y, seed) - 1;
            b.set(x, y, GRASS[shade]);
        }
    // Blades: a light tip over a darker root.
    for (int n = 0; n < 26 + tufts; n++) {
        int x = pick(20, n, seed, 1), y = pick(20, n, seed, 2);
        int tall = pick(3, n, seed, 3) == 0 ? 2 : 1;
        for (int k = 0; k < tall; k++)
            b.set(x, (y - k + 20) % 20, GRASS[base + 3]);
        b.set(x, (y + 1) % 20, GRASS[base - 1]);
    }
    return b;
}

Bitmap meadow()
{
    Bitmap b = grass(5, 3, 6);
    const int petals[4] = {C_YELLOW, C_WHITE, LINEN[4], MAGIC[3]};
    for (int n = 0; n < 9; n++) {
        int x = 1 + pick(18, n, 77, 1), y = 1 + pick(18, n, 77, 2);
        int c = petals[pick(4, n, 77, 3)];
        b.set(x, y, c);
        if (pick(2, n, 77, 4))
            b.set(x + 1, y, c);
        b.set(x, y + 1, GRASS[1]);
    }
    return b;
}

// Bare ground of one ramp with pebbles.
Bitmap ground(const Ramp &r, int base, uint32_t seed, int pebbles, const Ramp &stone)
{
    Bitmap b;
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            int m = smooth(x, y, 5, 20, seed) / 86;   // 0..2
            b.set(x, y, r[base + m + pick(3, x, y, seed + 1) - 1]);
        }
    for (int n = 0; n < pebbles; n++) {
        int x = pick(20, n, seed, 5), y = pick(20, n, seed, 6);
        b.set(x, y, stone[pick(2, n, seed) + stone.count / 2]);
        b.set(x, (y + 1) % 20, stone[1]);
    }
    return b;
}

Bitmap sand()
{
    Bitmap b;
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            // Faint wind ripples across the tile, repeating every 5 rows.
            int ripple = ((y * 4 + smooth(x, y, 10, 20, 31) / 40) % 20) < 3 ? 1 : 0;
            b.set(x, y, SAND[3 + ripple + pick(3, x, y, 33) - 1]);
        }
    return b;
}

Bitmap gravel()
{
    Bitmap b;
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++)
            b.set(x, y, EARTH[3 + pick(2, x, y, 41)]);
    // Small stones, each lit on its upper left.
    for (int n = 0; n < 34; n++) {
        int x = pick(20, n, 43, 1), y = pick(20, n, 43, 2);
        int tone = 3 + pick(4, n, 43, 3);
        b.set(x, y, ROCK[tone + 1]);
        b.set((x + 1) % 20, y, ROCK[tone]);
        b.set(x, (y + 1) % 20, ROCK[tone - 1]);
        b.set((x + 1) % 20, (y + 1) % 20, ROCK[tone - 2]);
    }
    return b;
}

Bitmap road()
{
    Bitmap b = ground(EARTH, 5, 51, 7, ROCK);
    // Trodden lighter spots.
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++)
            if (smooth(x, y, 4, 20, 53) > 170)
                b.set(x, y, EARTH[7 + pick(2, x, y, 54)]);
    return b;
}

// Flagstones: two rows of slabs, the second shifted by half a slab, with
// dark joints and light upper-left edges.
Bitmap flagstones()
{
    Bitmap b;
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            int row = y / 10;
            int sx = (x + row * 5) % 10, sy = y % 10;
            int slab = ((x + row * 5) / 10) % 2 + row * 2;
            int c;
            if (sx == 9 || sy == 9)
                c = ROCK[1];
            else if (sx == 0 || sy == 0)
                c = ROCK[6];
            else
                c = ROCK[4 + (slab % 2) + (pick(5, x, y, 61) == 0 ? -1 : 0)];
            b.set(x, y, c);
        }
    return b;
}

// Shallow water over sand with stepping stones: the crossing of a river.
Bitmap ford()
{
    Bitmap b;
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            int m = smooth(x, y, 5, 20, 71);
            int c = m > 150 ? SAND[2] : WATER[5 + (m / 80)];
            if ((y * 3 + x + m / 32) % 11 == 0)
                c = WATER[8];
            b.set(x, y, c);
        }
    const int stones[5][2] = {{3, 3}, {10, 2}, {15, 8}, {6, 12}, {12, 15}};
    for (const auto &s : stones) {
        for (int dy = 0; dy < 3; dy++)
            for (int dx = 0; dx < 3; dx++) {
                if ((dx == 0 || dx == 2) && (dy == 0 || dy == 2))
                    continue;
                b.set(s[0] + dx, s[1] + dy, ROCK[dx + dy >= 3 ? 3 : dx + dy == 0 ? 7 : 5]);
            }
        b.set(s[0] + 1, s[1] + 3, WATER[8]);
    }
    return b;
}

// Grass with a beach on the sides where the water lies. `sides` holds
// 1 north, 2 south, 4 west, 8 east; `inner` a corner where only the
// diagonal square is water: 1 NW, 2 NE, 4 SW, 8 SE.
Bitmap shore(int sides, int inner)
{
    Bitmap b = grass(1, 3, 0);
    for (int y = 0; y < SIDE; y++)
        for (int x = 0; x < SIDE; x++) {
            int d = 99;
            if (sides & 1)
                d = std::min(d, y);
            if (sides & 2)
                d = std::min(d, 19 - y);
            if (sides & 4)
                d = std::min(d, x);
            if (sides & 8)
                d = std::min(d, 19 - x);
            auto corner = [&](int cx, int cy) {
                int dx = x - cx, dy = y - cy;
                int r2 = dx * dx + dy * dy;
                int r = 0;
                while ((r + 1) * (r + 1) <= r2)
                    r++;
                return r;
            };
            if (inner & 1)
                d = std::min(d, corner(-1, -1));
            if (inner & 2)
                d = std::min(d, corner(20, -1));
            if (inner & 4)
                d = std::min(d, corner(-1, 20));
            if (inner & 8)
                d = std::min(d, corner(20, 20));
            // The edge of the beach wanders a little, the same way on every
            // tile so that beaches join.
            int along = (sides & 3) ? x : y;
            int wobble = (smooth(along, 0, 5, 20, 81) / 64);
            if (d <= 0)
                b.set(x, y, pick(3, x, y, 83) ? WATER[4] : WATER[8]);   // foam where it laps
            else if (d <= 2)
                b.set(x, y, SAND[1 + pick(2, x, y, 84)]);   // wet sand
            else if (d <= 5 + wobble)
                b.set(x, y, SAND[4 + pick(3, x, y, 85) - 1]);
            else if (d == 6 + wobble)
                b.set(x, y, pick(2, x, y, 86) ? SAND[3] : GRASS[2]);
        }
    return b;
}

}

Set make_tiles()
{
    Set t(tile::COUNT);
    t[tile::GRASS1] = grass(1, 3, 0);
    t[tile::GRASS2] = grass(2, 3, 4);
    t[tile::GRASS3] = grass(3, 3, 10);
    t[tile::GRASS4] = grass(4, 3, 2);
    t[tile::MEADOW] = meadow();
    t[tile::LUSH] = grass(6, 2, 8);
    t[tile::EARTH] = ground(EARTH, 3, 21, 5, ROCK);
    t[tile::SAND] = sand();
    t[tile::ROAD] = road();
    t[tile::GRAVEL] = gravel();
    t[tile::FLAGS] = flagstones();
    t[tile::FORD] = ford();
    t[tile::SHORE_N] = shore(1, 0);
    t[tile::SHORE_S] = shore(2, 0);
    t[tile::SHORE_W] = shore(4, 0);
    t[tile::SHORE_E] = shore(8, 0);
    t[tile::SHORE_NW] = shore(1 | 4, 0);
    t[tile::SHORE_NE] = shore(1 | 8, 0);
    t[tile::SHORE_SW] = shore(2 | 4, 0);
    t[tile::SHORE_SE] = shore(2 | 8, 0);
    t[tile::SHORE_INNER_NW] = shore(0, 1);
    t[tile::SHORE_INNER_NE] = shore(0, 2);
    t[tile::SHORE_INNER_SW] = shore(0, 4);
    t[tile::SHORE_INNER_SE] = shore(0, 8);
    return t;
}

}
