/*
 * Numbers here come from mix64, in unsigned arithmetic that wraps, so a seed gives one fixed
 * result. A dice adds a constant to its state at each draw, while noise keeps no state: it hashes
 * the four lattice corners round a square and blends them in integers.
 */
#include "session/skirmish/dice.h"

namespace session {

uint64_t mix64(uint64_t z)
{
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint64_t dice::next()
{
    uint64_t z = mix64(state);
    state += 0x9E3779B97F4A7C15ULL;
    return z;
}

int dice::below(int n)
{
    uint64_t high = next() >> 32;
    return static_cast<int>((high * static_cast<uint64_t>(n)) >> 32);
}

dice dice_for(uint64_t seed, uint64_t part) { return dice{mix64(seed ^ mix64(part))}; }

namespace {

int lattice(uint64_t seed, int ix, int iy)
{
    uint64_t h = mix64(seed ^ (static_cast<uint64_t>(ix) << 32) ^ static_cast<uint64_t>(iy) ^ 0x5DEECE66DULL);
    return static_cast<int>(h >> 56);
}

// 0..256 for t in 0..cell, flat at both ends.
int ease(int t, int cell)
{
    // Halfway through a cell of 16, t = 8 gives s = 128, and 128 * 128 * 512 / 65536 = 128.
    int s = t * 256 / cell;
    return s * s * (768 - 2 * s) / 65536;
}

}

int noise(uint64_t seed, int x, int y, int cell)
{
    int ix = x / cell, iy = y / cell;
    int fx = ease(x % cell, cell), fy = ease(y % cell, cell);
    int a = lattice(seed, ix, iy), b = lattice(seed, ix + 1, iy);
    int c = lattice(seed, ix, iy + 1), d = lattice(seed, ix + 1, iy + 1);
    int top = a * 256 + (b - a) * fx, bottom = c * 256 + (d - c) * fx;
    return (top * 256 + (bottom - top) * fy) / 65536;
}

int rough_noise(uint64_t seed, int x, int y, int cell)
{
    int fine = cell / 3 > 1 ? cell / 3 : 2;
    return (noise(seed, x, y, cell) * 3 + noise(mix64(seed), x, y, fine)) / 4;
}

}
