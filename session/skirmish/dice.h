// The random battles' own numbers: a 64-bit generator (splitmix64) and a
// smooth integer noise drawn from it. Integers alone, so that one seed
// gives the same world on every machine, compiler and thread, and in the
// browser; the game's random generator is never touched.
#pragma once

#include <cstdint>

namespace session {

// A stream of numbers from a seed; each part of a battle takes its own.
struct dice {
    uint64_t state;

    uint64_t next();
    // 0 .. n - 1 (n > 0), by the high bits, without a division's bias.
    int below(int n);
    // lo .. hi, both included.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
};

// The bits of `value` mixed well: the generator's step, as a hash.
uint64_t mix64(uint64_t value);
// A stream for one part of a battle: the battle's seed and the part's name.
dice dice_for(uint64_t seed, uint64_t part);

// Value noise 0..255 at (x, y) >= 0 on a lattice of `cell` squares,
// smoothly between its points, the same for the same seed.
int noise(uint64_t seed, int x, int y, int cell);
// Two lattices, the finer at a quarter of the weight: rougher edges.
int rough_noise(uint64_t seed, int x, int y, int cell);

}
