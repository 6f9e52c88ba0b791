// The game's own random generator, the same on every machine: the classic
// linear congruential one, 15 bits a number.
#include "game/core/core.h"

#include <cstdint>

namespace vorn {

namespace {
std::uint32_t next = 1;
}

int rand()
{
    next = next * 1103515245u + 12345u;
    return static_cast<int>((next / 65536u) % 32768u);
}

void srand(unsigned int seed) { next = seed; }

int random_below(int n) { return static_cast<int>(static_cast<long>(rand()) * n / RAND_LIMIT); }

}
