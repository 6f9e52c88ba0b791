// The battles of a range of codes, one line each: the code and a hash of
// its map. Built natively and by emscripten, the two must print the same.
#include "session/skirmish/code.h"

#include <cstdint>
#include <cstdio>

int main()
{
    using namespace session;
    for (uint32_t k = 0; k < 36; k++) {
        skirmish_choices c;
        c.land = static_cast<land_kind>(k % 6);
        c.size = static_cast<army_size>(k / 6 % 3);
        c.enemy = static_cast<enemy_start>(k % 4);
        c.mirrored = k % 5 == 1 && c.enemy != enemy_start::centre;
        c.mix = static_cast<army_mix>(k % 3);
        c.seed = k * 2654435761u;
        uint64_t h = 14695981039346656037ULL;
        for (unsigned char b : make_skirmish(c).map)
            h = (h ^ b) * 1099511628211ULL;
        std::printf("%s %016llx\n", skirmish_code(c).c_str(), static_cast<unsigned long long>(h));
    }
    return 0;
}
